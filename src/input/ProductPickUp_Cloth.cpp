#include "input/ProductPickUp_Cloth.h"

namespace sg {

void ProductPickUp_Cloth::describe(ClassBuilder<ProductPickUp_Cloth>& b) {
    b.field("pickUpRange", &ProductPickUp_Cloth::pickUpRange);
}

}  // namespace sg
