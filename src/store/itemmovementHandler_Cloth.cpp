/*
 * Flies an item to a slot in small steps. movement and movementback set a direction flag, the
 * target and a one-second timer, then start the sound and clip; update steps towards the target
 * while a flag is up, and the timer's method lowers it. Each step covers a fraction of the
 * remaining way, so the time limit, not arrival, ends the flight.
 */
#include "store/itemmovementHandler_Cloth.h"

#include <algorithm>
#include <cmath>

#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

void itemmovementHandler_Cloth::describe(ClassBuilder<itemmovementHandler_Cloth>& b) {
    using M = itemmovementHandler_Cloth;
    b.field("transform_", &M::transform_)
        .field("transformback", &M::transformback)
        .field("movepos", &M::movepos)
        .field("object_anim", &M::object_anim)
        .required()
        .field("changescale", &M::changescale)
        .method("waiedd", &M::waiedd)
        .method("waiedd1", &M::waiedd1);
}

void itemmovementHandler_Cloth::movement(bool valuess, GameObject* saved) {
    transform_ = valuess;
    movepos = saved;
    // The string matches the method name registered in describe.
    invoke("waiedd", 1.0f);
    startFlight(saved, "Armature|floded 0");
}

void itemmovementHandler_Cloth::movementback(bool valuess, GameObject* saved) {
    transformback = valuess;
    movepos = saved;
    invoke("waiedd1", 1.0f);
    startFlight(saved, "Armature|floded");
}

void itemmovementHandler_Cloth::startFlight(GameObject* saved, const char* clip) {
    AudioManager::play(&AudioManager::PlaceFruit);
    if (Animator* anim = object_anim.get()) anim->Play(clip);
    if (changescale && saved) {
        gameObject()->setLocalScale(saved->localScale());
        gameObject()->setRotation(saved->rotation());
    }
}

void itemmovementHandler_Cloth::waiedd() {
    transform_ = false;
}

void itemmovementHandler_Cloth::waiedd1() {
    transformback = false;
}

void itemmovementHandler_Cloth::update() {
    if (transform_) {
        moveto(movepos.get());
    } else if (transformback) {
        transform_ = false;
        moveback(movepos.get());
    }
}

void itemmovementHandler_Cloth::moveto(GameObject* item) {
    step(item);
}

void itemmovementHandler_Cloth::moveback(GameObject* item) {
    step(item);
}

void itemmovementHandler_Cloth::step(GameObject* item) {
    if (!item) return;  // the slot is gone: the item stays where it is
    // At 60 frames a second t is about 0.117; from 1/7 s a frame upwards it is capped at 1, which
    // lands on the slot without overshooting.
    float t = std::min(1.0f, 7.0f * Time::deltaTime());
    gameObject()->setPosition(slerpAboutOrigin(gameObject()->position(), item->position(), t));
}

// Direction and distance from the origin are interpolated separately: from (2, 0, 0) to (0, 4, 0),
// t = 0.5 gives distance 3 at 45 degrees, about (2.12, 2.12, 0).
Vec3 itemmovementHandler_Cloth::slerpAboutOrigin(Vec3 from, Vec3 to, float t) {
    float la = from.length(), lb = to.length();
    // A point at the origin has no direction to turn, so the step is a straight line.
    if (la < 1e-6f || lb < 1e-6f) return lerp(from, to, t);
    Vec3 a = from / la, b = to / lb;
    float cosAngle = std::clamp(dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float length = la + (lb - la) * t;
    Vec3 dir;
    // The general formula divides by sin(angle), which nears zero both here and at opposite
    // directions.
    if (angle < 1e-4f) {
        dir = lerp(a, b, t).normalized();
    } else if (kPi - angle < 1e-4f) {
        // Opposite directions: turn through any axis across them.
        Vec3 axis = cross(a, std::fabs(a.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
        dir = Quat::axisAngle(axis, angle * t * kRad2Deg).rotate(a);
    } else {
        float s = std::sin(angle);
        dir = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
    }
    return dir * length;
}

}  // namespace sg
