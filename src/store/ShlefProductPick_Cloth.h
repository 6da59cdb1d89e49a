#pragma once
// The shelves in the order in which customers try them for something to buy.

#include <array>

#include "platform/object/Component.h"

namespace sg {

class ShelfHandler_Cloth;

class ShlefProductPick_Cloth : public Behaviour<ShlefProductPick_Cloth> {
public:
    SG_COMPONENT(ShlefProductPick_Cloth);
    static void describe(ClassBuilder<ShlefProductPick_Cloth>& b);

    std::array<Ref<ShelfHandler_Cloth>, 4> shelfs;
};

}  // namespace sg
