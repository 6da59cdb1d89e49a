#include "store/ProductBoxManager_Cloth.h"

#include "platform/object/GameObject.h"
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {

void ProductBoxManager_Cloth::describe(ClassBuilder<ProductBoxManager_Cloth>& b) {
    using P = ProductBoxManager_Cloth;
    b.field("Vege_prefebs", &P::Vege_prefebs)
        .field("positions_box", &P::positions_box)
        .field("Vege_", &P::Vege_)
        .field("vege_nam", &P::vege_nam, true)
        .field("totalvege_left", &P::totalvege_left, true)
        .field("ProductNumber", &P::ProductNumber, true)
        .field("StoreItems", &P::StoreItems)
        .field("itemvalues", &P::itemvalues)
        .field("savestring_name", &P::savestring_name)
        .field("boxopen", &P::boxopen, true)
        .method("wait", &P::wait)
        .method("Inti", &P::Inti)
        .method("MinusObjects", &P::MinusObjects);
}

// Building the items comes with the box templates.
void ProductBoxManager_Cloth::wait() {}
void ProductBoxManager_Cloth::Inti() {}
void ProductBoxManager_Cloth::MinusObjects() {
    ++totalvege_left;
}

}  // namespace sg
