/*
 * Keeps a body's settings and velocities in the component and passes them on to the current
 * PhysicsWorld when there is one. The velocity getters start from the stored member and let the
 * world overwrite it; the setters write the member first and then the world. Forces just add up
 * here, and enabling or disabling tells the world that the body was switched.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace sg {

// Velocities come through the other body's getters, so the copy starts with what the world reports
// for it. The physics index is left at its default; copied, it would point at the other body's
// record.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      m_velocity(o.velocity()),
      m_angularVelocity(o.angularVelocity()) {}

void Rigidbody::describe(ClassBuilder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic);
}

void Rigidbody::addForce(Vec3 force) {
    m_pendingForce += force;
}

Vec3 Rigidbody::velocity() const {
    Vec3 v = m_velocity;
    if (PhysicsWorld* pw = PhysicsWorld::currentOrNull()) pw->readBodyVelocity(*this, &v, nullptr);
    return v;
}

void Rigidbody::setVelocity(Vec3 v) {
    m_velocity = v;
    if (PhysicsWorld* pw = PhysicsWorld::currentOrNull()) pw->writeBodyVelocity(*this, &v, nullptr);
}

Vec3 Rigidbody::angularVelocity() const {
    Vec3 w = m_angularVelocity;
    if (PhysicsWorld* pw = PhysicsWorld::currentOrNull()) pw->readBodyVelocity(*this, nullptr, &w);
    return w;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    m_angularVelocity = w;
    if (PhysicsWorld* pw = PhysicsWorld::currentOrNull()) pw->writeBodyVelocity(*this, nullptr, &w);
}

void Rigidbody::wakeUp() {
    if (PhysicsWorld* pw = PhysicsWorld::currentOrNull()) pw->wakeBody(*this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::worldOf(*this)) pw->bodySwitched(*this);
}
void Rigidbody::onDisable() {
    if (PhysicsWorld* pw = PhysicsWorld::worldOf(*this)) pw->bodySwitched(*this);
}

}  // namespace sg
