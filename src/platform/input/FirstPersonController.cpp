#include "platform/input/FirstPersonController.h"

#include <cmath>

#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"

namespace sg {

void FirstPersonController::describe(ClassBuilder<FirstPersonController>& b) {
    b.field("head", &FirstPersonController::head)
        .field("controls", &FirstPersonController::controls)
        .field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("radius", &FirstPersonController::radius)
        .field("height", &FirstPersonController::height)
        .field("yaw", &FirstPersonController::m_yaw)
        .field("pitch", &FirstPersonController::m_pitch);
}

FirstPersonController::Comfort& FirstPersonController::comfort() {
    static Comfort c;
    return c;
}

void FirstPersonController::awake() {
    // Take the yaw the scene gave the player's root.
    if (GameObject* o = gameObject()) {
        Vec3 f = o->forward();
        m_yaw = std::atan2(f.x, f.z) * kRad2Deg;
    }
    if (GameObject* h = head.get()) m_headRest = h->localPosition();
    applyLook();
}

void FirstPersonController::applyComfort(float walked) {
    GameObject* h = head.get();
    if (!h) return;
    const Comfort& c = comfort();
    if (c.fieldOfView > 0)
        if (Camera* cam = h->getComponent<Camera>()) cam->fieldOfView = c.fieldOfView;
    if (c.bob <= 0 && m_bobShown == 0.0f) return;
    float lift = 0.0f;
    if (walked > 1e-5f && c.bob > 0) {
        m_bobPhase = std::fmod(m_bobPhase + walked / kStride * kPi, 2.0f * kPi);
        lift = c.bob * std::fabs(std::sin(m_bobPhase));
    } else {
        // Standing still (or the bob turned off): the head settles back to rest.
        m_bobPhase = 0.0f;
        lift = m_bobShown * std::max(0.0f, 1.0f - 10.0f * Time::deltaTime());
        if (lift < 1e-3f) lift = 0.0f;  // within a millimetre: at rest
    }
    m_bobShown = lift;
    h->setLocalPosition(m_headRest + Vec3{0, lift, 0});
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
    if (controls && !controls->activeInHierarchy()) move = {};
    float len = std::sqrt(move.x * move.x + move.y * move.y);
    if (len > 1) move = move * (1.0f / len);

    GameObject* o = gameObject();
    Quat yawRot = Quat::axisAngle(Vec3::up(), m_yaw);
    Vec3 delta = (yawRot.rotate(Vec3::forward()) * move.y + yawRot.rotate(Vec3::right()) * move.x) *
                 (walkSpeed * Time::deltaTime());
    Vec3 pos = o->position();
    PhysicsWorld* physics = PhysicsWorld::currentOrNull();
    if (!physics) {
        if (len >= 1e-4f) o->setPosition(pos + delta);
        applyComfort(len >= 1e-4f ? delta.length() : 0.0f);
        return;
    }
    // Every layer blocks, including the one rays ignore (the doorway's invisible stop).
    constexpr uint32_t kAll = ~0u;
    if (len >= 1e-4f) {
        // The capsule floats a little above the feet so that the floor never blocks a step,
        // and the walk stays level: nothing it runs into (a box, a shelf, a customer) lifts it.
        Vec3 centre = pos + Vec3{0, height * 0.5f + kLift, 0};
        Vec3 moved = physics->moveCharacter(centre, delta, radius, height - 2 * kLift, kAll, o,
                                            PhysicsWorld::CharacterMove::Level);
        pos = {moved.x, pos.y, moved.z};
    }
    pos.y = fall(*physics, pos);
    const Vec3 was = o->position();
    if (pos != was) o->setPosition(pos);
    applyComfort(Vec3{pos.x - was.x, 0, pos.z - was.z}.length());
}

// The feet come down onto what is below them (a step up of the floating gap at most), falling
// faster the longer they fall, and stay there.
float FirstPersonController::fall(PhysicsWorld& physics, Vec3 feet) {
    const float drop = (m_fallSpeed + kGravity * Time::deltaTime()) * Time::deltaTime();
    // The capsule's lowest part, swept down from where the lifted capsule ends.
    const float gap = 2 * kLift;
    Vec3 from = feet + Vec3{0, gap + radius, 0};
    Vec3 to =
        physics.moveCharacter(from, {0, -(gap + drop), 0}, radius, 2 * radius, ~0u, gameObject());
    const float landed = to.y - radius;
    if (landed > feet.y - drop + 1e-4f) {
        // On the ground; a landing within the sweep's skin of the feet leaves them be.
        m_fallSpeed = 0.0f;
        const float y = std::fabs(landed - feet.y) < kRest ? feet.y : landed;
        m_lastGround = {feet.x, y, feet.z};
        return y;
    }
    m_fallSpeed = std::min(m_fallSpeed + kGravity * Time::deltaTime(), kFastestFall);
    if (landed < m_lastGround.y - kLostBelow) {
        // Nothing below at all (a hole in the world): back where it last stood.
        m_fallSpeed = 0.0f;
        if (GameObject* o = gameObject()) o->setPosition(m_lastGround);
        return m_lastGround.y;
    }
    return landed;
}

}  // namespace sg
