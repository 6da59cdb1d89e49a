#include "store/ShelfHandler_Cloth.h"

#include "platform/object/GameObject.h"
#include "platform/scene/Renderables.h"
#include "store/ProductBoxManager_Cloth.h"

namespace sg {

void ShelfHandler_Cloth::describe(ClassBuilder<ShelfHandler_Cloth>& b) {
    using S = ShelfHandler_Cloth;
    b.field("Vege_Positions", &S::Vege_Positions)
        .field("PriceTag", &S::PriceTag)
        .field("SellPrice_", &S::SellPrice_)
        .field("saveobjects", &S::saveobjects)
        .field("totalsave_cap", &S::totalsave_cap)
        .field("shelfno", &S::shelfno)
        .field("Shelfitem_name", &S::Shelfitem_name)
        .field("Storeitem_shelf", &S::Storeitem_shelf)
        .field("vegs_current", &S::vegs_current)
        .field("ransform", &S::ransform)
        .field("PlayerPref_Name", &S::PlayerPref_Name)
        .field("Product_Name", &S::Product_Name)
        .field("Productnumber", &S::Productnumber)
        .field("currentbox_product", &S::currentbox_product)
        .field("values", &S::values)
        .method("PlaceFruit", &S::PlaceFruit)
        .method("Backtobox", &S::Backtobox)
        .method("updateprice", &S::updateprice)
        .method("checkstatics", &S::checkstatics)
        .method("checkcustomeOn", &S::checkcustomeOn)
        .method("moveto", &S::moveto)
        .method("wait_off", &S::wait_off);
}

// Stocking arrives with the boxes; until then a shelf has nothing to move.
void ShelfHandler_Cloth::PlaceFruit() {}
void ShelfHandler_Cloth::Backtobox() {}
void ShelfHandler_Cloth::updateprice() {}
void ShelfHandler_Cloth::checkstatics() {}
void ShelfHandler_Cloth::checkcustomeOn() {}
Routine ShelfHandler_Cloth::oncustomers() {
    co_return;
}
void ShelfHandler_Cloth::moveto() {}
void ShelfHandler_Cloth::wait_off() {}

}  // namespace sg
