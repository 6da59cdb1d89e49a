#pragma once
// A shelf's tappable price tag: opens the price panel for the product on that shelf, once the tap
// dispatch has armed it (the tag the player looks at).

#include "platform/object/Component.h"

namespace sg {

class ItemPriceManager_Cloth : public Behaviour<ItemPriceManager_Cloth> {
public:
    SG_COMPONENT(ItemPriceManager_Cloth);
    static void describe(ClassBuilder<ItemPriceManager_Cloth>& b);

    bool intract_ = false;

    void IntractWith_();
};

}  // namespace sg
