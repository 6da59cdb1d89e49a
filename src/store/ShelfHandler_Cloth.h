#pragma once
// One of the store's four shelves. For now it holds what the hub needs to find it; stocking,
// its stored keys and price tag come with the shelf work.

#include <string>

#include "platform/object/Component.h"

namespace sg {

class ShelfHandler_Cloth : public Behaviour<ShelfHandler_Cloth> {
public:
    SG_COMPONENT(ShelfHandler_Cloth);
    static void describe(ClassBuilder<ShelfHandler_Cloth>& b);

    std::string Shelfitem_name;  ///< the product kind this shelf takes
    int32_t saveobjects = 0;     ///< items standing on the shelf
};

}  // namespace sg
