#include "checkout/CashReceive_Cloth.h"

namespace sg {

void CashReceive_Cloth::describe(ClassBuilder<CashReceive_Cloth>& b) {
    b.method("PickUp_Item", &CashReceive_Cloth::PickUp_Item);
}

// Answers the tap dispatch; what it does comes with its system.
void CashReceive_Cloth::PickUp_Item() {}

}  // namespace sg
