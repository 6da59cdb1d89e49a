#include "platform/input/FirstPersonController.h"

#include <cmath>

#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {

void FirstPersonController::describe(ClassBuilder<FirstPersonController>& b) {
    b.field("head", &FirstPersonController::head)
        .field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("radius", &FirstPersonController::radius)
        .field("height", &FirstPersonController::height)
        .field("yaw", &FirstPersonController::m_yaw)
        .field("pitch", &FirstPersonController::m_pitch);
}

void FirstPersonController::awake() {
    // Take the yaw the scene gave the player's root.
    if (GameObject* o = gameObject()) {
        Vec3 f = o->forward();
        m_yaw = std::atan2(f.x, f.z) * kRad2Deg;
    }
    applyLook();
}

void FirstPersonController::setLook(float yawDegrees, float pitchDegrees) {
    m_yaw = std::fmod(yawDegrees, 360.0f);
    m_pitch = clampf(pitchDegrees, minPitch, maxPitch);
    applyLook();
}

void FirstPersonController::lookAt(Vec3 target) {
    GameObject* eye = head.get() ? head.get() : gameObject();
    if (!eye) return;
    Vec3 d = target - eye->position();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float yawDeg = std::atan2(d.x, d.z) * kRad2Deg;
    // Positive pitch looks down (a rotation about +x turns +z towards -y).
    float pitchDeg = std::atan2(-d.y, flat) * kRad2Deg;
    setLook(yawDeg, pitchDeg);
}

void FirstPersonController::applyLook() {
    if (GameObject* o = gameObject()) o->setLocalRotation(Quat::axisAngle(Vec3::up(), m_yaw));
    if (GameObject* h = head.get()) h->setLocalRotation(Quat::axisAngle(Vec3::right(), m_pitch));
}

void FirstPersonController::update() {
    const InputState& in = Input::state();
    if (in.lookDelta.x != 0 || in.lookDelta.y != 0)
        setLook(m_yaw + in.lookDelta.x, m_pitch + in.lookDelta.y);

    Vec2 move = in.moveAxis;
    if (in.held(Key::W)) move.y += 1;
    if (in.held(Key::S)) move.y -= 1;
    if (in.held(Key::D)) move.x += 1;
    if (in.held(Key::A)) move.x -= 1;
    float len = std::sqrt(move.x * move.x + move.y * move.y);
    if (len < 1e-4f) return;
    if (len > 1) move = move * (1.0f / len);

    GameObject* o = gameObject();
    Quat yawRot = Quat::axisAngle(Vec3::up(), m_yaw);
    Vec3 delta = (yawRot.rotate(Vec3::forward()) * move.y + yawRot.rotate(Vec3::right()) * move.x) *
                 (walkSpeed * Time::deltaTime());
    Vec3 pos = o->position();
    if (PhysicsWorld* physics = PhysicsWorld::currentOrNull()) {
        // The capsule floats a little above the feet so that the floor never blocks a step.
        const float lift = 0.1f;
        Vec3 centre = pos + Vec3{0, height * 0.5f + lift, 0};
        // Every layer blocks, including the one rays ignore (the doorway's invisible stop).
        Vec3 moved = physics->moveCharacter(centre, delta, radius, height - 2 * lift, ~0u, o);
        pos = moved - Vec3{0, height * 0.5f + lift, 0};
    } else {
        pos += delta;
    }
    o->setPosition(pos);
}

}  // namespace sg
