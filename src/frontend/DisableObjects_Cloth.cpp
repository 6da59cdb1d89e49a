/*
 * Waits in a routine started at each enabling, then deactivates the chosen object.
 */
#include "frontend/DisableObjects_Cloth.h"

#include "platform/object/GameObject.h"

namespace sg {

void DisableObjects_Cloth::describe(ClassBuilder<DisableObjects_Cloth>& b) {
    b.field("offobject", &DisableObjects_Cloth::offobject)
        .required()
        .field("time_", &DisableObjects_Cloth::time_);
}

void DisableObjects_Cloth::onEnable() {
    startRoutine(hideLater());
}

Routine DisableObjects_Cloth::hideLater() {
    co_await WaitSeconds{time_};
    // Looked up only after the wait, so a reference that is empty by then is skipped.
    if (GameObject* o = offobject.get()) o->setActive(false);
}

}  // namespace sg
