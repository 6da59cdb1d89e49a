#pragma once
// The cash counter: the player steps behind it to serve customers.

#include "platform/object/Component.h"

namespace sg {

class CashCounterHandler_Cloth : public Behaviour<CashCounterHandler_Cloth> {
public:
    SG_COMPONENT(CashCounterHandler_Cloth);
    static void describe(ClassBuilder<CashCounterHandler_Cloth>& b);

    void IntractWith_();
};

}  // namespace sg
