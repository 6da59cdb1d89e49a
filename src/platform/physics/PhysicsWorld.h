#pragma once
// The physics of one World, on Bullet: gravity, boxes landing and stacking, ray casts for what
// the player looks at, trigger volumes and the walking player's collide-and-slide movement.
//
// The app creates one per World and registers it with `world.addSystem`; game code reaches it
// with PhysicsWorld::current(). It keeps Bullet's objects in step with the scene lazily:
//  - a collider that starts (enabled, its object activated) is noted by its onEnable and built
//    at the next sync; one that stops (disabled, object deactivated or destroyed) is removed at
//    once. A rigid body switched on or off, or an object moved to another parent, has the
//    colliders below it looked at again for the body they belong to. The whole scene is walked
//    only at the first sync;
//  - poses follow GameObject::MoveLog: a sync composes and compares with what Bullet has only
//    the poses of colliders and bodies whose object or one of its parents moved;
//  - each frame's sync also compares every collider's size, centre and trigger flag and every
//    body's settings with what Bullet was given, and rebuilds what changed (no allocation when
//    nothing did);
//  - each preUpdate then steps the simulation in fixed steps and writes dynamic bodies' poses
//    back to their objects.
// Queries sync first, so they see objects created, moved, scaled, re-parented, activated or
// deactivated earlier in the frame. To stay cheap they re-read a collider's own fields (size,
// centre, trigger flag) only when its object moved; an edit of those fields alone shows at the
// next frame's update, or at once after syncNow().
//
// Trigger volumes: after each step every trigger collider is tested against the colliders whose
// boxes meet its own (exactly for boxes, spheres and capsules, which meet at their true surface,
// sharp box edges included; no ghost objects); touching counts as overlapping. Triggers on
// bodies are kept out of Bullet's simulation (rays that ask for triggers still meet them). A pair
// counts when at least one side has a Rigidbody and the two do not belong to the same body.
// onTriggerEnter/onTriggerExit go to every active component of each side's object and, when the
// collider sits on a child of its body, of the body's object too. A collider that stops while
// inside gives the other side an exit at once. Pairs only change when the simulation steps, so a
// frame that does not step (a paused game) keeps them.
//
// Destroy the PhysicsWorld before its World.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

namespace sg {

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> object;  ///< the collider's object
    Ref<GameObject> body;    ///< object of the owning Rigidbody, or the collider's own object
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

/// Counters for tests and the frame profiler.
struct PhysicsStats {
    uint64_t collidersBuilt = 0;  ///< Bullet shapes made for colliders, ever
    uint64_t bodiesBuilt = 0;     ///< Bullet rigid bodies made, ever
    uint64_t sceneWalks = 0;      ///< scans of the whole scene for colliders (the first sync)
    uint64_t steps = 0;           ///< fixed steps simulated
    uint64_t quietSteps = 0;      ///< of those, steps with nothing dynamic awake (no solver)
    uint32_t colliders = 0;       ///< colliders known now
    uint32_t bodies = 0;          ///< rigid bodies simulated now
};

class PhysicsWorld final : public WorldSystem {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 4;
    /// Rays longer than this are cut to it.
    static constexpr float kMaxRayDistance = 10000.0f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The most recently created physics world that still exists.
    static PhysicsWorld& current();
    static PhysicsWorld* currentOrNull();

    World& world() const { return m_world; }
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // WorldSystem
    void preUpdate(float dt) override;
    void onObjectDestroyed(GameObject& object) override;

    /// Brings Bullet up to date with the scene now, collider fields included (queries do a
    /// lighter sync of their own).
    void syncNow();

    /// Closest hit along the ray within maxDistance, on colliders whose object's layer is in the
    /// mask; triggers only when asked. A ray starting inside a collider does not hit it.
    std::optional<RaycastHit> raycast(Ray ray, float maxDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers,
                                      bool hitTriggers = false);
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Ray ray, float maxDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       bool hitTriggers = false);

    /// Stops (or resumes) collisions and trigger reports between two colliders. For the
    /// simulation it applies to their Bullet objects: a body with several colliders ignores the
    /// other collider with all of them.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    /// How a character move treats what it meets.
    enum class CharacterMove {
        Free,   ///< slides and pushes go any way (up a slope, up out of something)
        Level,  ///< slides and pushes stay horizontal: walking never lifts the capsule
    };
    /// Moves a vertical capsule centred at `position` (full height `height`, caps included) by
    /// `delta`, sliding along static and kinematic colliders of the masked layers (up to three
    /// slides), and returns the new centre, never inside such a collider. Triggers and dynamic
    /// bodies do not block. `self`: colliders of this object or with this body, and of the
    /// objects below it (what the walker carries), are ignored.
    Vec3 moveCharacter(Vec3 position, Vec3 delta, float radius, float height,
                       uint32_t layerMask = kDefaultRaycastLayers, const GameObject* self = nullptr,
                       CharacterMove how = CharacterMove::Free);

    const PhysicsStats& stats() const;

    /// The Bullet side, defined in PhysicsImpl.h for the physics sources only.
    class Impl;

private:
    friend class Collider;
    friend class Rigidbody;

    /// The physics world of the World that `c`'s object lives in; the current one for a
    /// component without a scene.
    static PhysicsWorld* worldOf(const Component& c);
    void colliderStarted(Collider& c);
    void colliderStopped(Collider& c);
    /// A rigid body switched on or off: the colliders below it may change bodies.
    void bodySwitched(Rigidbody& rb);
    // The implementation reaches the components' physics handles through these.
    static uint32_t& entryHandle(Collider& c) { return c.m_physicsEntry; }
    static uint32_t entryHandle(const Collider& c) { return c.m_physicsEntry; }
    static uint32_t& bodyHandle(Rigidbody& rb) { return rb.m_physicsBody; }
    static uint32_t bodyHandle(const Rigidbody& rb) { return rb.m_physicsBody; }
    static Vec3& pendingForce(Rigidbody& rb) { return rb.m_pendingForce; }
    static Vec3& storedVelocity(Rigidbody& rb) { return rb.m_velocity; }
    static Vec3& storedAngularVelocity(Rigidbody& rb) { return rb.m_angularVelocity; }
    void readBodyVelocity(const Rigidbody& rb, Vec3* linear, Vec3* angular) const;
    void writeBodyVelocity(Rigidbody& rb, const Vec3* linear, const Vec3* angular);
    void wakeBody(Rigidbody& rb);

    World& m_world;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sg
