/*
 * Registers the price record's fields by name; the record has no logic, and shelves read
 * SetOwn_Price from it for their labels.
 */
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {

void ProductPriceHandler_Cloth::describe(ClassBuilder<ProductPriceHandler_Cloth>& b) {
    using P = ProductPriceHandler_Cloth;
    b.field("costitem", &P::costitem)
        .field("marketprice", &P::marketprice)
        .field("SetOwn_Price", &P::SetOwn_Price)
        .field("pricenew", &P::pricenew)
        .field("ItemImage", &P::ItemImage)
        .field("ItemName", &P::ItemName);
}

}  // namespace sg
