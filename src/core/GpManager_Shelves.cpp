// The hub's operations for the shelves and the price panel.

#include "core/GpManager_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/persist/SettingsStore.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

void GpManager_Cloth::tagShelves() {
    static const char* const kTags[] = {"Shelf2", "Shelf3", "Shelf4"};
    for (size_t i = 1; i < ShelfManagers.size(); ++i)
        if (ShelfHandler_Cloth* shelf = ShelfManagers[i].get())
            shelf->gameObject()->setTag(kTags[i - 1]);
}

void GpManager_Cloth::getallshelfs() {
    if (Settings::GetInt("guideplayer") == 1) tagShelves();
}

// Stocking the shelves and the price panel arrive with the store's stock; until then these
// operations have nothing to act on.
void GpManager_Cloth::CurrentShefl_() {}
void GpManager_Cloth::SaveShelf_() {}
void GpManager_Cloth::UpdatePricess(int32_t itemno) {
    itemnos_ = itemno;
}
void GpManager_Cloth::UpdatePrice_Slider() {}

}  // namespace sg
