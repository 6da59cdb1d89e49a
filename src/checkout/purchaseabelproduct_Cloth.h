#pragma once
// An item a customer put on the counter: a tap scans it into the bill.

#include "platform/object/Component.h"

namespace sg {

class purchaseabelproduct_Cloth : public Behaviour<purchaseabelproduct_Cloth> {
public:
    SG_COMPONENT(purchaseabelproduct_Cloth);
    static void describe(ClassBuilder<purchaseabelproduct_Cloth>& b);

    void PickUp_Item();
};

}  // namespace sg
