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

    std::vector<Ref<GameObject>> Vege_Positions;   ///< item slots; item n stands at slot n
    Ref<GameObject> PriceTag;                      ///< shown exactly while items stand here
    Ref<WorldText> SellPrice_;                     ///< the price tag's label
    int32_t saveobjects = 0;                       ///< items on the shelf
    int32_t totalsave_cap = 0;                     ///< most items the shelf takes
    int32_t shelfno = 0;                           ///< 0 to 3, as the aim ray numbers the shelves
    std::string Shelfitem_name;                    ///< the product kind this shelf takes
    std::vector<Ref<GameObject>> Storeitem_shelf;  ///< the items, in slot order
    Ref<ProductBoxManager_Cloth> vegs_current;     ///< the box last used here
    bool ransform = false;           ///< slides the last item of `vegs_current` to the next slot
    std::string PlayerPref_Name;     ///< stored key of the item count
    std::string Product_Name;        ///< stored key of the kind
    std::string Productnumber;       ///< stored key of the variant
    int32_t currentbox_product = 0;  ///< the variant on the shelf
    int32_t values = 0;              ///< 1 once this filling has started the customers
    /// The item templates of all 16 products, by product number (the stock store's list):
    /// what the shelf rebuilds its stored items from.
    std::vector<Ref<GameObject>> products_sell_prefebs;

    void PlaceFruit();
    /// Why the items of `box` cannot go onto this shelf, as the player is told ("" when they
    /// may): another kind of product, or another colour while this one still stands here.
    std::string refusalFor(const ProductBoxManager_Cloth& box) const;
    void Backtobox();
    void updateprice();
    void checkstatics();
    void checkcustomeOn();
    Routine oncustomers();
    void moveto();
    void wait_off();
    /// Sets `newLayer` on `trans` and everything under it.
    static void ChangeLayerRecursively(GameObject* trans, int32_t newLayer);

    void start() override;
    void update() override;

private:
    void restoreStoredItems();
};

}  // namespace sg
