#pragma once
// The payment a customer holds out at the counter: a tap takes it.

#include "platform/object/Component.h"

namespace sg {

class CashReceive_Cloth : public Behaviour<CashReceive_Cloth> {
public:
    SG_COMPONENT(CashReceive_Cloth);
    static void describe(ClassBuilder<CashReceive_Cloth>& b);

    void PickUp_Item();
};

}  // namespace sg
