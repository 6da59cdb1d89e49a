#pragma once
// Collision shapes of scene objects: boxes (shelves, walls, the counter, clothes boxes), spheres
// and vertical capsules (the player, customers).
//
// Sizes are in the object's own space and follow its world scale. A collider belongs to the
// nearest enabled Rigidbody on its object or its parents (its "body"); without one it is static.
// Colliders take part in physics while they are enabled and their object is active; the physics
// world picks up changes to the fields below on its next sync (each frame, and before queries).

#include <cstdint>
#include <memory>

#include "platform/object/Component.h"

namespace sg {

class Rigidbody;

enum class ColliderShape : int32_t { Box = 0, Sphere = 1, Capsule = 2 };

/// A collider's shape in world units, after its object's scale.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    Vec3 halfExtents;     ///< boxes
    float radius = 0.0f;  ///< spheres and capsules
    float height = 0.0f;  ///< capsules: full height, caps included
    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
public:
    Collider() = default;
    /// A copy has the same settings but is not known to any physics world yet.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

    /// Triggers report overlaps (onTriggerEnter/Exit) instead of blocking.
    bool isTrigger = false;
    /// Shape centre in the object's own space.
    Vec3 center;

    virtual ColliderShape shape() const = 0;
    /// The shape's size once the object's world scale is applied.
    virtual ColliderGeometry geometry(Vec3 lossyScale) const = 0;

    /// Nearest enabled Rigidbody on this object or its parents; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

protected:
    template <class T>
    static void describeCommon(ClassBuilder<T>& b) {
        b.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("center", static_cast<Vec3 T::*>(&Collider::center));
    }

private:
    friend class PhysicsWorld;
    static constexpr uint32_t kNoEntry = ~0u;
    /// Index of this collider's record in the current physics world; checked against the
    /// record's own reference before use, so a stale value is harmless.
    uint32_t m_physicsEntry = kNoEntry;
};

/// A collider type: its class description and copying, as for other components.
template <class T>
using ColliderBehaviour = Behaviour<T, Collider>;

class BoxCollider : public ColliderBehaviour<BoxCollider> {
public:
    SG_COMPONENT(BoxCollider);
    static void describe(ClassBuilder<BoxCollider>& b);
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size_, Vec3 center_ = {}) : size(size_) { center = center_; }

    Vec3 size = Vec3::one();

    ColliderShape shape() const override { return ColliderShape::Box; }
    ColliderGeometry geometry(Vec3 lossyScale) const override;
};

class SphereCollider : public ColliderBehaviour<SphereCollider> {
public:
    SG_COMPONENT(SphereCollider);
    static void describe(ClassBuilder<SphereCollider>& b);
    SphereCollider() = default;
    explicit SphereCollider(float radius_, Vec3 center_ = {}) : radius(radius_) {
        center = center_;
    }

    float radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    /// The radius scales with the largest axis of the object's scale.
    ColliderGeometry geometry(Vec3 lossyScale) const override;
};

/// A capsule standing along the object's y axis.
class CapsuleCollider : public ColliderBehaviour<CapsuleCollider> {
public:
    SG_COMPONENT(CapsuleCollider);
    static void describe(ClassBuilder<CapsuleCollider>& b);
    CapsuleCollider() = default;
    CapsuleCollider(float radius_, float height_, Vec3 center_ = {})
        : radius(radius_), height(height_) {
        center = center_;
    }

    float radius = 0.5f;
    float height = 2.0f;  ///< full height, caps included

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    /// The radius scales with the larger of the x and z scales, the height with y.
    ColliderGeometry geometry(Vec3 lossyScale) const override;
};

}  // namespace sg
