#include "store/ShelfHandler_Cloth.h"

namespace sg {

void ShelfHandler_Cloth::describe(ClassBuilder<ShelfHandler_Cloth>& b) {
    b.field("Shelfitem_name", &ShelfHandler_Cloth::Shelfitem_name)
        .field("saveobjects", &ShelfHandler_Cloth::saveobjects);
}

}  // namespace sg
