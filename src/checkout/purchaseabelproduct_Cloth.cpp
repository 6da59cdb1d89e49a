#include "checkout/purchaseabelproduct_Cloth.h"

namespace sg {

void purchaseabelproduct_Cloth::describe(ClassBuilder<purchaseabelproduct_Cloth>& b) {
    b.method("PickUp_Item", &purchaseabelproduct_Cloth::PickUp_Item);
}

// Answers the tap dispatch; what it does comes with its system.
void purchaseabelproduct_Cloth::PickUp_Item() {}

}  // namespace sg
