#pragma once
// The price record of one product: what a unit costs the store and what the player sells it for.

#include <string>

#include "platform/object/Component.h"

namespace sg {

class ProductPriceHandler_Cloth : public Behaviour<ProductPriceHandler_Cloth> {
public:
    SG_COMPONENT(ProductPriceHandler_Cloth);
    static void describe(ClassBuilder<ProductPriceHandler_Cloth>& b);

    float costitem = 0.0f;      ///< cost of one item in dollars, the lowest selling price
    float marketprice = 0.0f;   ///< kept with the record; the price panel works its own out
    float SetOwn_Price = 0.0f;  ///< the selling price the player set
    float pricenew = 0.0f;
    std::string ItemImage;  ///< picture name of the product (an icon the renderer knows)
    std::string ItemName;
};

}  // namespace sg
