/*
 * Turns the object each frame along the line from it to the chosen camera, with world up keeping
 * it from rolling.
 */
#include "input/lookobject.h"

#include "core/GpManager_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Camera.h"

namespace sg {

void lookobject::describe(ClassBuilder<lookobject>&) {}

void lookobject::update() {
    GpManager_Cloth* hub = GpManager_Cloth::instance.get();
    if (!hub) return;
    Camera* camera =
        keys::counterTaken.get() == 1 ? hub->cashcountercamera.get() : hub->MainPlayer_Camera.get();
    GameObject* self = gameObject();
    if (!camera || !self) return;
    Vec3 toCamera = camera->gameObject()->position() - self->position();
    // At almost zero distance there is no direction to look along, so the last rotation stays.
    if (toCamera.length() < 1e-5f) return;
    self->setRotation(Quat::lookRotation(toCamera, Vec3::up()));
}

}  // namespace sg
