#include "store/ItemPriceManager_Cloth.h"

namespace sg {

void ItemPriceManager_Cloth::describe(ClassBuilder<ItemPriceManager_Cloth>& b) {
    b.field("intract_", &ItemPriceManager_Cloth::intract_)
        .method("IntractWith_", &ItemPriceManager_Cloth::IntractWith_);
}

// Opening the price panel comes with price setting.
void ItemPriceManager_Cloth::IntractWith_() {}

}  // namespace sg
