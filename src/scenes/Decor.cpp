/*
 * Drives two small per-frame effects: one component floats and spins its object around a
 * remembered rest position, the other pins a child object to the floor below its parent and fades
 * it with height.
 */
#include "scenes/Decor.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/Renderables.h"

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
    // The offset is added to the stored base, not the current position, so it cannot build up; a
    // move made elsewhere after awake is overwritten here.
    o->setLocalPosition(m_base + Vec3{0, amplitude * std::sin(m_phase), 0});
    o->rotateLocal(Vec3::up(), spin * Time::deltaTime());
}

void FloorShadow::describe(ClassBuilder<FloorShadow>& b) {
    b.field("floorY", &FloorShadow::floorY)
        .field("restHeight", &FloorShadow::restHeight)
        .field("fadeHeight", &FloorShadow::fadeHeight)
        .field("alpha", &FloorShadow::alpha);
}

void FloorShadow::lateUpdate() {
    GameObject* self = gameObject();
    GameObject* parent = self ? self->parent() : nullptr;
    if (!parent) return;
    const Vec3 at = parent->position();
    const Vec3 ahead = parent->rotation().rotate(Vec3::forward());
    const float yaw = std::atan2(ahead.x, ahead.z) * kRad2Deg;
    // A box at rest stays put: nothing to move, and nothing logged as moved.
    if (std::fabs(at.x - m_last.x) + std::fabs(at.y - m_last.y) + std::fabs(at.z - m_last.z) <
            1e-4f &&
        std::fabs(yaw - m_lastYaw) < 0.05f)
        return;
    // Stored only when the shadow is placed anew, so slow drift adds up until it passes the
    // threshold.
    m_last = at;
    m_lastYaw = yaw;
    self->setPosition({at.x, floorY, at.z});
    self->setRotation(Quat::axisAngle(Vec3::up(), yaw));
    const float rise = std::max(0.0f, at.y - floorY - restHeight);
    // With the default fields, a parent at y = 1.164 has risen 0.9, which gives fade 0.5 and alpha
    // 0.08.
    const float fade = std::clamp(1.0f - rise / std::max(fadeHeight, 1e-3f), 0.0f, 1.0f);
    if (auto* mesh = self->getComponent<MeshRenderer>()) mesh->color.a = alpha * fade;
}

}  // namespace sg
