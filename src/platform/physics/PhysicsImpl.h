#pragma once
// Inside of PhysicsWorld: the records that tie colliders and rigid bodies to Bullet objects.
// Only the physics sources include this (it pulls in Bullet's headers).
//
// Every collider known to the world has a ColliderEntry. Static solids and all triggers get a
// Bullet collision object of their own (in Bullet's world, except a trigger on a body: nothing
// in the simulation pairs with a trigger, so one that moves with a body every frame keeps only
// its shape, transform and box); a solid collider with a body is a child shape of its body's
// compound shape. Entries and bodies are found from a component through the index the
// component keeps, checked against the record's reference to the component, and from a Bullet
// shape through the shape's user index. Records never hold raw component pointers.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sg {

namespace phys {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    bool operator==(const Pose&) const = default;
};

/// World position, rotation and lossy scale, composed in one walk up the parents.
Pose worldPose(const GameObject& o);
/// Pose of `o` in the rigid frame of its ancestor `body` (the body's scale applied); the scale
/// is the world scale of `o`.
Pose poseInBody(const GameObject& o, const GameObject& body);
/// Bullet transform of a shape with the given local centre on an object with pose `p`.
btTransform shapeTransform(const Pose& p, Vec3 center);
std::unique_ptr<btCollisionShape> makeShape(const ColliderGeometry& g);

constexpr uint32_t kNone = ~0u;

// Bullet broadphase groups. Triggers take part in no simulation pair; queries do their own
// filtering.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;

struct ColliderEntry {
    // What every sync reads comes first.
    bool alive = false;
    bool trigger = false;
    uint32_t body = kNone;  ///< index into bodies; kNone for a static collider
    Ref<GameObject> object;
    const GameObject* parentSeen = nullptr;  ///< only compared, never dereferenced
    /// Own Bullet object: the object's world pose. Child of a body: the pose in the body.
    Pose pose;
    std::unique_ptr<btCollisionObject> standalone;  ///< static solids and all triggers
    Ref<Collider> collider;
    uint32_t stamp = 0;             ///< last scene walk that saw it
    uint32_t nextOnObject = kNone;  ///< next entry of the same object
    ColliderGeometry geometry;
    Vec3 center;
    /// The collider's own size fields as `geometry` was made from them (shapeFields): while
    /// they and the scale stay, so does the geometry.
    Vec3 fields;
    std::unique_ptr<btCollisionShape> shape;
    /// A trigger on a body ("carried", see isCarried) is kept out of Bullet's world: nothing in
    /// the simulation pairs with a trigger, and it moves with its body every frame. Its box
    /// (the shape's at its transform) is kept here instead, for the trigger pass and rays.
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    /// A trigger on a body, once `nearKnown`: the broadphase proxies of every static collider
    /// whose leaf meets the box nearMin-nearMax around the trigger's own (with room to move).
    /// Kept as static colliders come, go and move (PhysicsWorld::Impl::staticPlaced).
    bool nearKnown = false;
    std::vector<const btDbvtProxy*> nearStatics;
    btVector3 nearMin{0, 0, 0}, nearMax{0, 0, 0};
};

/// A trigger on a body: kept out of Bullet's world (ColliderEntry::boxMin).
inline bool isCarried(const ColliderEntry& e) {
    return e.standalone && e.body != kNone;
}

struct BodySlot {
    bool alive = false;
    bool dirty = false;  ///< shape or settings changed: re-add to the dynamics world
    bool inWorld = false;
    uint32_t colliderCount = 0;     ///< entries of this body, triggers included
    uint32_t solidCount = 0;        ///< child shapes of the compound
    uint32_t nextOnObject = kNone;  ///< next body of the same object
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> object;
    Pose pose;              ///< the object's pose as last pushed to or read from Bullet
    uint32_t posePass = 0;  ///< the pass of syncMoved / a full sync that composed `pose`
    // Settings as applied to Bullet.
    bool kinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
};

inline uint64_t packSlot(SlotId s) {
    return (static_cast<uint64_t>(s.index) << 32) | s.generation;
}

/// Two overlapping colliders, at least one a trigger; ordered by the packed collider slots.
struct TriggerPair {
    uint64_t keyA = 0, keyB = 0;
    SlotId colliderA, colliderB;
    SlotId bodyObjectA, bodyObjectB;  ///< objects of the owning bodies; null when static
    bool operator<(const TriggerPair& o) const {
        return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB;
    }
    bool sameKey(const TriggerPair& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

struct TriggerEvent {
    bool enter = false;
    TriggerPair pair;
};

struct IgnoredPair {
    SlotId a, b;
};

/// Bullet's dynamics world, with one shortcut: a step in which nothing dynamic is awake and
/// nothing would wake it (no contact of a kinematic or woken static object, no constraint)
/// leaves out the simulation islands and the solver, whose work would change nothing then. The
/// rest of the step (the broadphase, the narrowphase, the sleep bookkeeping) runs as always.
class QuietDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override;
    uint64_t quietSteps() const { return m_quietSteps; }

protected:
    void calculateSimulationIslands() override;

private:
    bool nothingToSolve() const;
    bool m_quiet = false;  ///< this step's islands were left out: so is the solver
    uint64_t m_quietSteps = 0;
};

}  // namespace phys

class PhysicsWorld::Impl {
public:
    explicit Impl(World& w);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Sync (PhysicsSync.cpp).
    /// `full`: also look at every collider's own fields (size, centre, trigger flag); queries
    /// skip that and look only at poses, which is what scripts change between frames.
    void sync(bool full);
    // Which colliders exist (PhysicsStructure.cpp).
    void walkScene();
    /// Builds (or moves to its body) a started collider.
    void placeCollider(Collider& c);
    // What the components report between syncs (Collider::onEnable, Rigidbody switches).
    void noteStarted(Collider& c);
    void noteSwitched(Rigidbody& rb);
    /// Builds the colliders started and looks again at the bodies below switched rigid bodies.
    void applyNoted();
    /// Gives every known collider in the subtree the body it belongs to now.
    void checkOwners(const GameObject& root);
    // Poses, shapes and settings (PhysicsSync.cpp).
    void syncBodies();
    /// Marks bodies whose Rigidbody settings changed (built again at finalizeBodies).
    void checkBodySettings();
    /// Rebuilds the collider if its size, centre or trigger flag changed; its pose must be
    /// current.
    void checkColliderFields(uint32_t entry);
    void syncBodyPose(uint32_t index);
    void syncEntries(bool full);
    void syncEntry(uint32_t index, bool full);
    // Following moves (PhysicsMoves.cpp).
    /// Brings the poses of what moved since the last sync into Bullet; with `fields`, also
    /// rebuilds the colliders whose own fields changed (checkColliderFields). False at the first
    /// sync, when every pose must be compared.
    bool syncMoved(bool fields);
    /// Syncs the colliders and bodies in the subtrees of the objects logged between `since` and
    /// `end`; false when the log lost some of them or the subtrees hold more objects than the
    /// world has records (then each record is asked instead).
    bool followLogged(uint64_t since, uint64_t end, bool owners);
    /// A collider whose object or a parent moved: its pose synced, or, when `owners` (something
    /// was re-parented) and it now belongs to another body, rebuilt.
    void syncMovedEntry(uint32_t index, bool owners, bool full);
    /// `owners`: some object changed parents, so the colliders found also get the body they
    /// belong to now. False when `budget` (objects to look at) ran out.
    bool syncMovedTree(const GameObject& root, bool owners, size_t& budget);
    /// Keep the lists of entries and bodies by object (see objectEntries).
    static void link(std::vector<uint32_t>& heads, SlotId object, uint32_t index, uint32_t& next);
    template <class Record>
    static void unlink(std::vector<uint32_t>& heads, std::vector<Record>& records, SlotId object,
                       uint32_t index);
    /// After every pose was compared: the moves logged so far are all seen.
    void finishedFullSync();
    uint32_t findEntry(const Collider& c) const;
    uint32_t findBody(const Rigidbody& rb) const;
    uint32_t addEntry(Collider& c, Rigidbody* owner);
    void removeEntry(uint32_t index, bool forGood);
    void rebuildEntry(uint32_t index, Rigidbody* owner);
    uint32_t acquireBody(Rigidbody& rb);
    void finalizeBodies();
    void configureBody(phys::BodySlot& s, const Rigidbody& rb);
    void destroyBody(uint32_t index);
    Rigidbody* ownerOf(const phys::ColliderEntry& e) const;
    btCollisionObject* bulletObjectOf(uint32_t entry) const;
    void applyIgnores();
    void unlinkIgnores(btCollisionObject& o);
    void wakeAround(const btCollisionObject& o);
    void wakeInBox(btVector3 aabbMin, btVector3 aabbMax);

    // Stepping (PhysicsStep.cpp).
    void step();
    void writeBack();
    void followBodies();

    // Triggers (PhysicsTriggers.cpp).
    void detectTriggers();
    /// The trigger entries and the Bullet objects on bodies, listed again after colliders or
    /// bodies came or went.
    void listTriggersAndMovers();
    /// Puts a trigger on a body where its pose says and works out its box.
    void placeCarried(phys::ColliderEntry& e);
    /// The static colliders near a trigger on a body (its nearStatics), found again in the
    /// broadphase's trees once it left its box.
    const std::vector<const btDbvtProxy*>& staticsNear(uint32_t entry, const btVector3& aabbMin,
                                                       const btVector3& aabbMax);
    /// A static collider's Bullet object was placed in the broadphase (added or moved): it joins
    /// the lists of the triggers near it. `staticLeaving`: it goes or moves, so it leaves them.
    void staticPlaced(uint32_t entry);
    void staticLeaving(uint32_t entry);
    /// A trigger on a body goes: its list is no longer kept.
    void forgetNear(uint32_t entry);
    void queueExitsFor(SlotId collider);
    void flushEvents();
    void dispatch(const phys::TriggerEvent& e);
    bool isIgnored(SlotId a, SlotId b) const;

    // Queries (PhysicsQueries.cpp).
    uint32_t entryOfShape(const btCollisionShape* shape, int childIndex) const;
    bool rayAccepts(uint32_t entry, uint32_t layerMask, bool hitTriggers) const;
    bool blocksCharacter(uint32_t entry, uint32_t layerMask, const GameObject* self) const;
    /// False when no part of `co` can block the walker (blocksCharacter is false for each), so
    /// that Bullet need not test it at all.
    bool mayBlockCharacter(const btCollisionObject& co, uint32_t layerMask,
                           const GameObject* self) const;
    RaycastHit makeHit(uint32_t entry, float fraction, const btVector3& normal, Vec3 from, Vec3 dir,
                       float length) const;
    void prepareCharacterShape(float radius, float height);

    /// Keeps trigger callbacks from running while the records are being changed.
    struct Busy {
        explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
        ~Busy() { --impl.busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        Impl& impl;
    };

    World& world;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<phys::QuietDynamicsWorld> dynamics;

    std::vector<phys::ColliderEntry> entries;
    std::vector<uint32_t> freeEntries;
    std::vector<phys::BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    /// By object slot index: the first entry / body on that object (kNone), chained through
    /// nextOnObject, so that a moved object finds its colliders without looking at components.
    std::vector<uint32_t> objectEntries;
    std::vector<uint32_t> objectBodies;
    std::vector<phys::IgnoredPair> ignored;
    bool ignoresStale = false;

    std::vector<phys::TriggerPair> pairs;  ///< overlapping now, sorted
    std::vector<phys::TriggerPair> newPairs;
    std::vector<phys::TriggerEvent> events;
    std::vector<uint32_t> scratch;
    /// Kept until a collider or body comes or goes (listsStale): the trigger entries and the
    /// Bullet objects that move with bodies (triggers on bodies and the bodies' compounds).
    std::vector<uint32_t> triggerEntries;
    std::vector<const btDbvtProxy*> moverBodies;  ///< the bodies' compounds
    std::vector<uint32_t> carriedTriggers;        ///< the triggers on bodies
    bool listsStale = true;
    std::vector<uint32_t> nearTriggers;  ///< the triggers whose nearStatics are known
    btNodeStack dbvtStack;               ///< kept between trigger passes
    int busy = 0;
    bool dispatching = false;

    /// Started colliders and switched bodies' objects, since the last sync. Past kMaxNoted
    /// the next sync walks the scene instead.
    static constexpr size_t kMaxNoted = 4096;
    std::vector<Ref<Collider>> startedColliders;
    std::vector<Ref<GameObject>> switchedTrees;
    bool walkNeeded = true;  ///< the first sync walks the scene
    bool ignoredMayBeGone = false;
    uint64_t seenHierarchy = ~0ull;
    uint64_t movesRead = ~0ull;  ///< move log position read up to; ~0: never
    uint32_t walkStamp = 0;
    /// Counts the passes over moved poses; within one no game code runs, so a body's pose
    /// composed in it serves the colliders on the body's own object too.
    uint32_t posePass = 0;
    double accumulator = 0.0;
    PhysicsStats stats;

    std::unique_ptr<btCapsuleShape> characterShape;
    float characterRadius = -1.0f;
    float characterHeight = -1.0f;
    btCollisionObject characterProbe;
};

}  // namespace sg
