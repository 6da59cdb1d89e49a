#include "core/ShopOpen_Close.h"

namespace sg {

void ShopOpen_Close::describe(ClassBuilder<ShopOpen_Close>& b) {
    b.method("IntractWith_", &ShopOpen_Close::IntractWith_);
}

// Answers the tap dispatch; what it does comes with its system.
void ShopOpen_Close::IntractWith_() {}

}  // namespace sg
