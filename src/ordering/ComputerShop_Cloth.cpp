#include "ordering/ComputerShop_Cloth.h"

namespace sg {

void ComputerShop_Cloth::describe(ClassBuilder<ComputerShop_Cloth>& b) {
    b.method("IntractWith_", &ComputerShop_Cloth::IntractWith_);
}

// Answers the tap dispatch; what it does comes with its system.
void ComputerShop_Cloth::IntractWith_() {}

}  // namespace sg
