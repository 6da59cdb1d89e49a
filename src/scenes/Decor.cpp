#include "scenes/Decor.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

void Bob::describe(ClassBuilder<Bob>& b) {
    b.field("amplitude", &Bob::amplitude).field("speed", &Bob::speed).field("spin", &Bob::spin);
}

void Bob::awake() {
    m_base = gameObject()->localPosition();
}

void Bob::update() {
    m_phase += speed * Time::deltaTime();
    GameObject* o = gameObject();
    o->setLocalPosition(m_base + Vec3{0, amplitude * std::sin(m_phase), 0});
    o->rotateLocal(Vec3::up(), spin * Time::deltaTime());
}

}  // namespace sg
