#include "store/ProductPriceHandler_Cloth.h"

namespace sg {

void ProductPriceHandler_Cloth::describe(ClassBuilder<ProductPriceHandler_Cloth>& b) {
    b.field("costitem", &ProductPriceHandler_Cloth::costitem)
        .field("SetOwn_Price", &ProductPriceHandler_Cloth::SetOwn_Price);
}

}  // namespace sg
