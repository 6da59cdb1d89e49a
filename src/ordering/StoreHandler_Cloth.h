#pragma once
// The online stock store on the shop computer: its window and category pages, the cart (the
// order list of box templates and its total), and the purchase that sends the delivery on its
// way. One lives in the gameplay scene.

#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Text;
class Button;
class productStoreManager_Cloth;

class StoreHandler_Cloth : public Behaviour<StoreHandler_Cloth> {
public:
    SG_COMPONENT(StoreHandler_Cloth);
    static void describe(ClassBuilder<StoreHandler_Cloth>& b);

    Ref<Text> totalpurchase_txt;
    std::vector<Ref<GameObject>> StorePanels;
    std::vector<Ref<GameObject>> LockButtons_products;
    /// The one store of the loaded gameplay scene (set when it is created).
    static Ref<StoreHandler_Cloth> Instance;
    std::vector<Ref<GameObject>> totalPurchased_Produtcs;  ///< one box template per ordered box
    float totalchart_productsprice = 0.0f;
    Ref<GameObject> NextDelivery_time;
    Ref<GameObject> StorePanel;
    Ref<GameObject> InstPos;
    Ref<GameObject> Errormsg;
    Ref<GameObject> Errormsg1;
    Ref<GameObject> Errormsg2;
    std::vector<Ref<GameObject>> products_sell_prefebs;
    std::vector<Ref<productStoreManager_Cloth>> totalproducts_scripts;
    Ref<GameObject> storepanel;
    Ref<GameObject> totutrail1;
    Ref<GameObject> totutrail2;
    Ref<GameObject> waitpanel;
    Ref<Button> pricebar;
    Ref<Button> closebutton;
    bool ordercoming = false;

    void storeopen();
    void SelectStore_panels(int32_t panelno);
    void BuyProduct();
    void clear();
    void checkpurchased();

    /// Writes the cart total into its text.
    void showTotal();
    /// A row of the cart other than `row` holds at least one box.
    bool otherLineInCart(const productStoreManager_Cloth& row) const;
    /// An order paid after the tutorial and kept in the settings store comes back: its boxes
    /// into the order list and its countdown running again with the time it had left.
    bool resumeKeptOrder();

    void awake() override;
    void start() override;

private:
    void resetRows();
    void keepPaidOrder() const;
};

/// The cart total as the store writes it: the shortest plain form of the number ("12.5", "40",
/// "0"), never with a fixed number of decimals.
std::string formatCartTotal(float value);

}  // namespace sg
