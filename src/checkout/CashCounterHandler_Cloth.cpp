#include "checkout/CashCounterHandler_Cloth.h"

namespace sg {

void CashCounterHandler_Cloth::describe(ClassBuilder<CashCounterHandler_Cloth>& b) {
    b.method("IntractWith_", &CashCounterHandler_Cloth::IntractWith_);
}

// Answers the tap dispatch; what it does comes with its system.
void CashCounterHandler_Cloth::IntractWith_() {}

}  // namespace sg
