#pragma once
// One product line row of the stock store: the box price, the quantity in the cart and the box
// template that each unit delivers, with its add-to-cart, plus and minus controls.

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Text;

class productStoreManager_Cloth : public Behaviour<productStoreManager_Cloth> {
public:
    SG_COMPONENT(productStoreManager_Cloth);
    static void describe(ClassBuilder<productStoreManager_Cloth>& b);

    Ref<Text> BuyProduct_Amounttxt;
    float costproduct = 0.0f;  ///< price of one box of this line
    int32_t numberofProducts = 0;
    Ref<GameObject> ProductPrefeb;  ///< the box template one unit delivers

    void Addto_chart();
    void AddProduct_();
    void RemoveProduct_();
    void clearproduc();

private:
    /// Adds one box when the row holds fewer than `limit` and the cart may change; in the
    /// tutorial only while no other line is in the cart (its delivery brings one box).
    void addUnit(int32_t limit);
    /// An order is on its way (or there is no store): no row may change.
    bool locked() const;
    void refuse() const;
    void tutorialCartChanged() const;
    void showAmount();
};

}  // namespace sg
