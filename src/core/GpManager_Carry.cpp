// The hub's operations for carrying boxes: pick-up, the box buttons and highlights.

#include "core/GpManager_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Renderables.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

namespace {
void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}
}  // namespace

// Carrying arrives with the boxes; until then there is nothing to pick up or open.
void GpManager_Cloth::pickedddd() {}
void GpManager_Cloth::pickbasket() {}
void GpManager_Cloth::PickUpBox_check() {}
void GpManager_Cloth::OPenBox() {}
void GpManager_Cloth::CloseBox() {}

void GpManager_Cloth::offoutline() {
    for (const auto& s : ShelfManagers)
        if (ShelfHandler_Cloth* shelf = s.get())
            if (Outline* o = shelf->getComponent<Outline>()) o->OutlineWidth = 0;
    setActive(PickUpButton, false);
    setActive(placebutton, false);
    setActive(putbackbutton, false);
    setActive(OpenBox_, false);
    setActive(CloseBox_, false);
    Watchobjects = false;
}

}  // namespace sg
