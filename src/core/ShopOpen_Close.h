#pragma once
// The open/closed sign at the door: opening and closing the store.

#include "platform/object/Component.h"

namespace sg {

class ShopOpen_Close : public Behaviour<ShopOpen_Close> {
public:
    SG_COMPONENT(ShopOpen_Close);
    static void describe(ClassBuilder<ShopOpen_Close>& b);

    void IntractWith_();
};

}  // namespace sg
