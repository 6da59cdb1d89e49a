#pragma once
// The price record of one product: what a unit costs the store and what the player sells it for.

#include "platform/object/Component.h"

namespace sg {

class ProductPriceHandler_Cloth : public Behaviour<ProductPriceHandler_Cloth> {
public:
    SG_COMPONENT(ProductPriceHandler_Cloth);
    static void describe(ClassBuilder<ProductPriceHandler_Cloth>& b);

    float costitem = 0.0f;
    float SetOwn_Price = 0.0f;
};

}  // namespace sg
