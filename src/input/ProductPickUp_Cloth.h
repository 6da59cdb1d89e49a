#pragma once
// The player's carry controller: the aim ray and carrying boxes. Until carrying arrives it
// knows how far the player can reach.

#include "platform/object/Component.h"

namespace sg {

class ProductPickUp_Cloth : public Behaviour<ProductPickUp_Cloth> {
public:
    SG_COMPONENT(ProductPickUp_Cloth);
    static void describe(ClassBuilder<ProductPickUp_Cloth>& b);

    float pickUpRange = 5.0f;
};

}  // namespace sg
