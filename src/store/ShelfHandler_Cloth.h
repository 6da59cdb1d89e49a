#pragma once
// One of the store's four shelves: its item slots, price tag and label, its stored keys, and
// moving items between it and the carried box.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class WorldText;
class ProductBoxManager_Cloth;

class ShelfHandler_Cloth : public Behaviour<ShelfHandler_Cloth> {
public:
    SG_COMPONENT(ShelfHandler_Cloth);
    static void describe(ClassBuilder<ShelfHandler_Cloth>& b);

    std::vector<Ref<GameObject>> Vege_Positions;  ///< item slots
    Ref<GameObject> PriceTag;
    Ref<WorldText> SellPrice_;
    int32_t saveobjects = 0;
    int32_t totalsave_cap = 0;
    int32_t shelfno = 0;
    std::string Shelfitem_name;  ///< the product kind this shelf takes
    std::vector<Ref<GameObject>> Storeitem_shelf;
    Ref<ProductBoxManager_Cloth> vegs_current;
    bool ransform = false;
    std::string PlayerPref_Name;
    std::string Product_Name;
    std::string Productnumber;
    int32_t currentbox_product = 0;
    int32_t values = 0;

    void PlaceFruit();
    void Backtobox();
    void updateprice();
    void checkstatics();
    void checkcustomeOn();
    Routine oncustomers();
    void moveto();
    void wait_off();
};

}  // namespace sg
