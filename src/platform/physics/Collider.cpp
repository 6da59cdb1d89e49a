/*
 * Works out a collider's world-size geometry, finds the body it belongs to, and tells the physics
 * world when it starts or stops. Geometry depends only on the collider's size fields and the scale
 * passed in. Signs are dropped, so a mirrored object gets no negative size.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sg {

namespace {
Vec3 absVec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            // A disabled Rigidbody is passed over, so the collider can belong to an enabled one
            // further up.
            if (rb && rb->enabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::worldOf(*this)) pw->colliderStarted(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* pw = PhysicsWorld::worldOf(*this)) pw->colliderStopped(*this);
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& b) {
    describeCommon(b);
    b.field("size", &BoxCollider::size);
}

ColliderGeometry BoxCollider::geometry(Vec3 lossyScale) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    // Size 2 at scale -3 gives half extent 3.
    g.halfExtents = absVec(size.mul(lossyScale)) * 0.5f;
    return g;
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& b) {
    describeCommon(b);
    b.field("radius", &SphereCollider::radius);
}

ColliderGeometry SphereCollider::geometry(Vec3 lossyScale) const {
    Vec3 s = absVec(lossyScale);
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    // The sphere stays round: radius 0.5 at scale (1, 2, 3) gives 1.5.
    g.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return g;
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& b) {
    describeCommon(b);
    b.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

ColliderGeometry CapsuleCollider::geometry(Vec3 lossyScale) const {
    Vec3 s = absVec(lossyScale);
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    // Radius 0.5 and height 2 at scale (2, 3, 1) give radius 1 and height 6.
    g.radius = std::fabs(radius) * std::max(s.x, s.z);
    g.height = std::fabs(height) * s.y;
    return g;
}

}  // namespace sg
