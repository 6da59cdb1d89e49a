#pragma once
// A simulated body: the clothes boxes fall, stack and get pushed; the player and the customers
// carry kinematic ones so that trigger volumes (doors, the checkout zone) notice them.
//
// Dynamic bodies drive their object's transform; kinematic ones follow it. Every field can be
// changed at any time; the physics world applies changes on its next sync. A body is simulated
// while it has at least one enabled, non-trigger collider on its object or its children.

#include <cstdint>

#include "platform/object/Component.h"

namespace sg {

class Rigidbody : public Behaviour<Rigidbody> {
public:
    SG_COMPONENT(Rigidbody);
    static void describe(ClassBuilder<Rigidbody>& b);
    Rigidbody() = default;
    /// A copy has the same settings and velocity but no forces pending and no simulated body.
    Rigidbody(const Rigidbody& o);

    float mass = 1.0f;
    /// Linear damping per second (0: none); speed falls by about drag * speed per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Kinematic bodies follow their object's transform and push dynamic ones out of the way.
    bool isKinematic = false;

    /// Adds a force for the next physics step (impulse = force * fixed step); ignored while
    /// kinematic.
    void addForce(Vec3 force);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);
    /// Wakes the body if it has gone to sleep.
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    static constexpr uint32_t kNoBody = ~0u;
    Vec3 m_pendingForce;
    Vec3 m_velocity;         ///< used while no simulated body exists, refreshed each step
    Vec3 m_angularVelocity;  ///< likewise
    /// Index of this body's record in the current physics world; checked before use.
    uint32_t m_physicsBody = kNoBody;
};

}  // namespace sg
