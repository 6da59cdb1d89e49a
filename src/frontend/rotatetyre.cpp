/*
 * Exposes speed as a field and turns the object by it in each update.
 */
#include "frontend/rotatetyre.h"

#include "platform/object/GameObject.h"

namespace sg {

void rotatetyre::describe(ClassBuilder<rotatetyre>& b) {
    b.field("speed", &rotatetyre::speed);
}

void rotatetyre::update() {
    if (GameObject* o = gameObject()) o->rotateLocal(Vec3::up(), speed);
}

}  // namespace sg
