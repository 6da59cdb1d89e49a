#pragma once
// An item a customer put on the counter: a tap scans it into the bill and drops it into the
// counter's bag, which opens and closes, before the item goes.

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class ProductPriceHandler_Cloth;

class purchaseabelproduct_Cloth : public Behaviour<purchaseabelproduct_Cloth> {
public:
    SG_COMPONENT(purchaseabelproduct_Cloth);
    static void describe(ClassBuilder<purchaseabelproduct_Cloth>& b);

    Ref<ProductPriceHandler_Cloth> itemprices;  ///< the product's price record
    bool transform_ = false;                    ///< removal armed by `movement`
    Ref<GameObject> movepos;

    /// The tap: scans the item.
    void PickUp_Item();
    /// Into the bag: the bag opens, closes, and the item is gone.
    Routine desobj();
    /// Arms the removal: the item goes 1 second later.
    void movement(bool valuess, GameObject* saved);
    void moveto(GameObject* item);
    void waiedd();

    void update() override;

    /// How long the bag stays open, and how long after closing the item goes.
    static constexpr float kBagOpenSeconds = 0.8f;
    static constexpr float kBagCloseSeconds = 0.2f;

private:
    bool m_scanned = false;  ///< scanned once already: it is on its way into the bag
};

}  // namespace sg
