#include "input/InputManager.h"

#include "core/GpManager_Cloth.h"
#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"

namespace sg {

void InputManager::describe(ClassBuilder<InputManager>& b) {
    b.field("_maincamera", &InputManager::_maincamera).method("EndTouch", &InputManager::EndTouch);
}

void InputManager::update() {
    const InputState& in = Input::state();
    for (const PointerEvent& e : in.pointerEvents)
        if (e.type == PointerEvent::Press && !e.overUi) StartTouch(e.position);
}

void InputManager::StartTouch(Vec2 screenPoint) {
    Camera* cam = _maincamera.get();
    PhysicsWorld* physics = PhysicsWorld::currentOrNull();
    if (!cam || !physics) return;
    Ray ray = cam->screenPointToRay(screenPoint, Input::state().screenSize);
    auto hit = physics->raycast(ray, 1e6f);
    if (!hit) return;
    GameObject* body = hit->body.get();
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    // The name board answers whatever the player looks at.
    if (body && body->compareTag("boardname")) gm->TapBoard();
}

}  // namespace sg
