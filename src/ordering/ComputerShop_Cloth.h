#pragma once
// The shop computer: a tap opens the online stock store (in the tutorial only once its
// customers are served).

#include "platform/object/Component.h"

namespace sg {

class ComputerShop_Cloth : public Behaviour<ComputerShop_Cloth> {
public:
    SG_COMPONENT(ComputerShop_Cloth);
    static void describe(ClassBuilder<ComputerShop_Cloth>& b);

    void IntractWith_();
};

}  // namespace sg
