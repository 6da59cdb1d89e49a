// Keeping Bullet's objects in step with the scene: which colliders and bodies exist, their
// shapes, poses and settings.

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

namespace {

// Kinematic bodies that jump further than this in one sync are placed, not swept: they do not
// hit what lies between with the speed of the jump.
constexpr float kTeleportDistance = 2.0f;
// wakeAround grows the box by this much on every side, so a body resting against it with a small
// gap is woken as well as one that overlaps.
constexpr float kWakeMargin = 0.05f;
constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Damping that slows a body by about `drag` per second, as Bullet applies it.
float dampingOf(float drag) {
    // Bullet scales velocity by (1 - damping)^dt, so this form gives exp(-drag * dt). A drag of 1
    // becomes about 0.632, and after one second about 0.368 of the speed is left. Zero or negative
    // drag means no damping.
    return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag);
}

/// The size fields of a collider of the given shape (its class): a box's size, a sphere's
/// radius, a capsule's radius and height.
Vec3 shapeFields(const Collider& c, ColliderShape shape) {
    // The casts are unchecked, so `shape` must come from this collider's own geometry. Unused
    // components stay zero, which lets checkColliderFields compare the whole vector.
    switch (shape) {
        case ColliderShape::Sphere:
            return {static_cast<const SphereCollider&>(c).radius, 0, 0};
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            return {capsule.radius, capsule.height, 0};
        }
        case ColliderShape::Box:
        default:
            return static_cast<const BoxCollider&>(c).size;
    }
}

/// What checkBodySettings compares with.
void takeSettings(BodySlot& s, const Rigidbody& rb) {
    // Each value checkBodySettings compares has to be copied here; one left out would mark the
    // body dirty again on every full sync.
    s.kinematic = rb.isKinematic;
    s.useGravity = rb.useGravity;
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
}

// Takes `p` from the space of `parent` into the space `parent` itself lies in: scale first, then
// rotate, then move. With the parent at x = 10, scale 2 and no rotation, a point at x = 1 lands at
// x = 12. Scales multiply axis by axis, so shear is not represented.
Pose compose(const GameObject& parent, const Pose& p) {
    Pose r;
    r.position =
        parent.localPosition() + parent.localRotation().rotate(parent.localScale().mul(p.position));
    r.rotation = parent.localRotation() * p.rotation;
    r.scale = parent.localScale().mul(p.scale);
    return r;
}

Pose localPose(const GameObject& o) {
    return {o.localPosition(), o.localRotation(), o.localScale()};
}

}  // namespace

namespace phys {

Pose worldPose(const GameObject& o) {
    Pose p = localPose(o);
    for (const GameObject* a = o.parent(); a; a = a->parent()) p = compose(*a, p);
    return p;
}

// Pose of `o` relative to the body, but with the body's world scale multiplied in, because a
// Bullet body transform holds only rotation and position. A child at local x = 1 below a body of
// world scale 2 gets x = 2.
Pose poseInBody(const GameObject& o, const GameObject& body) {
    Vec3 bodyScale = worldPose(body).scale;
    if (&o == &body) return {Vec3{}, Quat{}, bodyScale};
    Pose p = localPose(o);
    // Stops before the body itself: its position and rotation are in the Bullet body's transform
    // and would count twice here.
    for (const GameObject* a = o.parent(); a && a != &body; a = a->parent()) p = compose(*a, p);
    p.position = bodyScale.mul(p.position);
    p.scale = bodyScale.mul(p.scale);
    return p;
}

// The centre is scaled and rotated with the object before it is added. Scale does not go into the
// transform; it has to be in the shape's geometry already.
btTransform shapeTransform(const Pose& p, Vec3 center) {
    Vec3 origin = p.position + p.rotation.rotate(p.scale.mul(center));
    return btTransform(toBt(p.rotation.normalized()), toBt(origin));
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderGeometry& g) {
    constexpr float kMin = 1e-3f;
    switch (g.shape) {
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMin));
        case ColliderShape::Capsule: {
            float r = std::max(g.radius, kMin);
            // Bullet's capsule height is the distance between the centres of the end spheres, so
            // both radii come off: height 2 with radius 0.5 gives 1. A height below twice the
            // radius gives 0, which is a sphere.
            return std::make_unique<btCapsuleShape>(r, std::max(g.height - 2 * r, 0.0f));
        }
        case ColliderShape::Box:
        default: {
            Vec3 h{std::max(g.halfExtents.x, kMin), std::max(g.halfExtents.y, kMin),
                   std::max(g.halfExtents.z, kMin)};
            // btBoxShape takes half extents. A smallest half extent of 0.02 gets a margin of 0.01;
            // from 0.08 upwards the margin stays at 0.04.
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
    }
}

}  // namespace phys

// ---------------------------------------------------------------------------------------------
// Set-up

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    // Bullet's pools of contact manifolds and collision algorithms are filled in full when they
    // are made; its default of 4,096 of each is 4.4 MB. The store uses a handful (a few boxes
    // touching the floor and each other); past the pools Bullet takes memory from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 64;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to the four parts made above, so they must exist first and
    // outlive it.
    dynamics = std::make_unique<QuietDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), config.get());
    dynamics->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are many and rarely move; their boxes are refreshed when they do.
    dynamics->setForceUpdateAllAabbs(false);
    // Only starting capacity. `entries` and `bodies` can grow past it, and growth invalidates
    // references into them, so take a reference after the slot has been added.
    entries.reserve(256);
    bodies.reserve(64);
    pairs.reserve(32);
    newPairs.reserve(32);
    events.reserve(32);
    scratch.reserve(32);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& s : bodies)
        if (s.body && s.inWorld) dynamics->removeRigidBody(s.body.get());
    // Carried triggers were never added to the Bullet world, so there is nothing to remove for
    // them.
    for (auto& e : entries)
        if (e.standalone && !isCarried(e)) dynamics->removeCollisionObject(e.standalone.get());
    // The compounds in `bodies` point at shapes owned by `entries`, so the bodies have to go
    // first.
    bodies.clear();
    entries.clear();
}

// ---------------------------------------------------------------------------------------------
// Lookup

uint32_t PhysicsWorld::Impl::findEntry(const Collider& c) const {
    // The handle stored on the collider is only a hint: the slot may have been freed or given to
    // another collider since. It counts only if the slot is alive and holds this collider's id.
    uint32_t i = PhysicsWorld::entryHandle(c);
    if (i < entries.size() && entries[i].alive && entries[i].collider.id() == c.slot()) return i;
    return kNone;
}

uint32_t PhysicsWorld::Impl::findBody(const Rigidbody& rb) const {
    uint32_t i = PhysicsWorld::bodyHandle(rb);
    if (i < bodies.size() && bodies[i].alive && bodies[i].rigidbody.id() == rb.slot()) return i;
    return kNone;
}

Rigidbody* PhysicsWorld::Impl::ownerOf(const ColliderEntry& e) const {
    // Null has two meanings here: the entry belongs to no body, or the rigid body component it
    // belonged to is gone.
    return e.body == kNone ? nullptr : bodies[e.body].rigidbody.get();
}

// Solid colliders of one body all give the same btRigidBody, so an ignore set through it acts on
// the whole body. The result is null while finalizeBodies has not built that body yet.
btCollisionObject* PhysicsWorld::Impl::bulletObjectOf(uint32_t entry) const {
    if (entry >= entries.size() || !entries[entry].alive) return nullptr;
    const ColliderEntry& e = entries[entry];
    if (e.standalone) return e.standalone.get();
    return e.body != kNone ? bodies[e.body].body.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sync

void PhysicsWorld::Impl::sync(bool full) {
    {
        // The guard's scope closes before flushEvents, so events go out only after the guard is
        // released and the structures are up to date.
        Busy guard(*this);
        if (walkNeeded)
            walkScene();
        else
            applyNoted();
        // Poses follow the move log; only the first sync compares every pose.
        if (full) checkBodySettings();
        // When syncMoved returns false, every live body and entry is compared instead. Bodies go
        // first under a new posePass, because syncEntry reuses a body pose that was composed in
        // the same pass.
        if (!syncMoved(full)) {
            ++posePass;
            syncBodies();
            syncEntries(full);
            finishedFullSync();
        }
        // Has to follow the collider changes, which only mark bodies dirty, and precede
        // applyIgnores, which needs the Bullet bodies built here.
        finalizeBodies();
        if (ignoredMayBeGone) {
            // Forget ignored pairs whose colliders are gone.
            ignoredMayBeGone = false;
            std::erase_if(ignored, [](const IgnoredPair& p) {
                return !ObjectRegistry::get(p.a) || !ObjectRegistry::get(p.b);
            });
        }
        if (ignoresStale) applyIgnores();
    }
    flushEvents();
}

void PhysicsWorld::Impl::syncBodies() {
    for (uint32_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].alive) syncBodyPose(i);
}

void PhysicsWorld::Impl::checkBodySettings() {
    // Only marks the change. finalizeBodies takes the body out of the world, applies the settings
    // and adds it again.
    for (BodySlot& s : bodies) {
        if (!s.alive) continue;
        const Rigidbody* rb = s.rigidbody.get();
        if (!rb || !s.object) continue;  // its colliders are leaving (onDisable, destroy)
        if (rb->isKinematic != s.kinematic || rb->useGravity != s.useGravity ||
            rb->mass != s.mass || rb->drag != s.drag || rb->angularDrag != s.angularDrag) {
            s.dirty = true;
        }
    }
}

void PhysicsWorld::Impl::checkColliderFields(uint32_t index) {
    // The fields are plain members a script may have set: each is compared with what Bullet
    // was given.
    ColliderEntry& e = entries[index];
    const Collider* c = e.collider.get();
    if (!c) {
        removeEntry(index, true);
        return;
    }
    // A trigger switch needs another kind of Bullet object and a new centre another placement, so
    // the entry is built anew. `e` must not be used as the old entry after that.
    if (c->isTrigger != e.trigger || c->center != e.center) {
        rebuildEntry(index, ownerOf(e));
        return;
    }
    // The same size fields at the same scale make the same geometry.
    const Vec3 fields = shapeFields(*c, e.geometry.shape);
    if (fields == e.fields) return;
    // If the fields differ but the geometry comes out equal, the Bullet shape stays and only the
    // fields are remembered, so the next check ends early.
    if (c->geometry(e.pose.scale) != e.geometry)
        rebuildEntry(index, ownerOf(e));
    else
        e.fields = fields;
}

void PhysicsWorld::Impl::syncBodyPose(uint32_t index) {
    BodySlot& s = bodies[index];
    const GameObject* o = s.object.get();
    if (!o) return;
    Pose p = worldPose(*o);
    // Set even if nothing moved: it tells syncEntry that `s.pose` is current for this pass.
    s.posePass = posePass;
    // Scale is left out because the Bullet transform has none; a scale change reaches the shapes
    // through the pose syncEntry computes for each collider.
    if (s.body && s.inWorld && (p.position != s.pose.position || p.rotation != s.pose.rotation)) {
        btTransform t(toBt(p.rotation.normalized()), toBt(p.position));
        s.body->setWorldTransform(t);
        // Bullet derives a kinematic body's speed from the gap between its interpolation and world
        // transforms. A move of 0.5 leaves the old interpolation transform, so the body sweeps and
        // pushes; a move of 3 sets both, so no speed arises.
        bool jump = distance(p.position, s.pose.position) > kTeleportDistance;
        if (!s.kinematic || jump) s.body->setInterpolationWorldTransform(t);
        if (!s.kinematic) s.body->activate(true);
        dynamics->updateSingleAabb(s.body.get());
    }
    s.pose = p;
}

void PhysicsWorld::Impl::syncEntries(bool full) {
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].alive) syncEntry(i, full);
}

void PhysicsWorld::Impl::syncEntry(uint32_t index, bool full) {
    ColliderEntry& e = entries[index];
    // Colliders and objects leave through onDisable / onObjectDestroyed; these checks are the
    // safety net.
    const GameObject* o = e.object.get();
    if (!o) {
        removeEntry(index, true);
        return;
    }
    // A new parent can mean a different rigid body, so the owner is looked up again. If the
    // collider is gone, rebuildEntry just removes the entry.
    if (o->parent() != e.parentSeen) {
        Collider* c = e.collider.get();
        rebuildEntry(index, c ? c->attachedRigidbody() : nullptr);
        return;
    }
    const BodySlot* s = e.body != kNone ? &bodies[e.body] : nullptr;
    // An entry without a Bullet object of its own is a solid part of a body's compound, so
    // `e.body` is set and `s` is not null in the branches for `child`.
    bool child = !e.standalone;
    Pose p;
    if (child) {
        const GameObject* bodyObject = s->object.get();
        if (!bodyObject) return;  // leaving with its body (onObjectDestroyed)
        p = poseInBody(*o, *bodyObject);
    } else if (s && s->posePass == posePass && s->object.id() == e.object.id()) {
        p = s->pose;  // composed a moment ago, in this pass
    } else {
        p = worldPose(*o);
    }
    bool moved = p != e.pose;
    if (full || moved) {
        // Reading the collider itself costs a cache miss per collider: only when needed.
        const Collider* c = e.collider.get();
        if (!c) {
            removeEntry(index, true);
            return;
        }
        // Geometry is compared at the new scale, so a scale change that alters the shape leads to
        // a rebuild. Only a change of placement goes on to the code below.
        if (c->isTrigger != e.trigger || c->geometry(p.scale) != e.geometry ||
            c->center != e.center) {
            rebuildEntry(index, ownerOf(e));
            return;
        }
    }
    if (!moved) return;
    e.pose = p;
    if (child) {
        btCompoundShape& compound = *s->compound;
        // The child is searched by its shape because Bullet reorders the children when one is
        // removed, so a stored index would go stale.
        for (int k = 0; k < compound.getNumChildShapes(); ++k) {
            if (compound.getChildShape(k) != e.shape.get()) continue;
            compound.updateChildTransform(k, shapeTransform(p, e.center));
            break;
        }
        if (s->body && s->inWorld) {
            dynamics->updateSingleAabb(s->body.get());
            s->body->activate(true);
        }
    } else if (isCarried(e)) {
        placeCarried(e);
    } else {
        // Bodies are woken at the old place, where they may lose their support, and again at the
        // new one, where they may now touch. staticLeaving must run while the old transform is
        // still set, staticPlaced once the new one is. Triggers push nothing, so they wake nobody.
        if (!e.trigger) wakeAround(*e.standalone);
        staticLeaving(index);
        e.standalone->setWorldTransform(shapeTransform(p, e.center));
        // The world is set not to refresh all boxes on each step, so a moved static object needs
        // its broadphase box updated here.
        dynamics->updateSingleAabb(e.standalone.get());
        staticPlaced(index);
        if (!e.trigger) wakeAround(*e.standalone);
    }
}

// ---------------------------------------------------------------------------------------------
// Colliders

uint32_t PhysicsWorld::Impl::addEntry(Collider& c, Rigidbody* owner) {
    uint32_t idx;
    if (!freeEntries.empty()) {
        idx = freeEntries.back();
        freeEntries.pop_back();
    } else {
        idx = static_cast<uint32_t>(entries.size());
        entries.emplace_back();
    }
    GameObject& o = *c.gameObject();
    // This reference stays valid through acquireBody below, which can grow `bodies` but not
    // `entries`.
    ColliderEntry& e = entries[idx];
    e.alive = true;
    e.trigger = c.isTrigger;
    // The current stamp keeps walkScene from removing an entry that was made during its own walk.
    e.stamp = walkStamp;
    e.collider = Ref<Collider>(&c);
    e.object = Ref<GameObject>(&o);
    e.parentSeen = o.parent();
    e.center = c.center;
    PhysicsWorld::entryHandle(c) = idx;
    link(objectEntries, e.object.id(), idx, e.nextOnObject);
    ++stats.collidersBuilt;
    ++stats.colliders;

    if (owner) {
        e.body = acquireBody(*owner);
        // Counts triggers as well as solids, while `solidCount` counts only shapes in the
        // compound. A body with a single trigger has 1 and 0: its record stays, but it gets no
        // Bullet body.
        ++bodies[e.body].colliderCount;
    }
    // Triggers get their own Bullet object even below a rigid body; solids do so only without one.
    // This also decides the space of `e.pose`: world space for standalone entries, the body's
    // space for compound children.
    bool standalone = e.trigger || e.body == kNone;
    e.pose = standalone ? worldPose(o) : poseInBody(o, *bodies[e.body].object.get());
    e.geometry = c.geometry(e.pose.scale);
    e.fields = shapeFields(c, e.geometry.shape);
    e.shape = makeShape(e.geometry);
    e.shape->setUserIndex(static_cast<int>(idx));

    if (standalone) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.get());
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        obj->setFriction(kFriction);
        e.standalone = std::move(obj);
        if (isCarried(e)) {
            placeCarried(e);
        } else {
            btCollisionObject& object = *e.standalone;
            object.setWorldTransform(shapeTransform(e.pose, e.center));
            // A trigger's mask of 0 makes Bullet form no pairs for it, though box queries on the
            // broadphase still meet it. Solid statics pair only with dynamic bodies.
            dynamics->addCollisionObject(&object, e.trigger ? kGroupTrigger : kGroupStatic,
                                         e.trigger ? 0 : kGroupDynamic);
            // QuietDynamicsWorld::nothingToSolve refuses a quiet step while a static object in a
            // contact is not asleep, so statics start out asleep.
            object.setActivationState(ISLAND_SLEEPING);
            if (!e.trigger) wakeAround(object);
        }
    } else {
        BodySlot& s = bodies[e.body];
        s.compound->addChildShape(shapeTransform(e.pose, e.center), e.shape.get());
        ++s.solidCount;
        // Mass distribution depends on all shapes in the compound, so finalizeBodies must compute
        // the inertia again.
        s.dirty = true;
    }
    // A newly made Bullet object has an empty ignore list, so the ignored pairs have to be applied
    // again.
    ignoresStale = true;
    listsStale = true;
    if (standalone && e.body == kNone) staticPlaced(idx);
    return idx;
}

// Carried triggers have no broadphase box, so their world box is kept in the entry. `e.pose` must
// already hold the new world pose.
void PhysicsWorld::Impl::placeCarried(ColliderEntry& e) {
    e.standalone->setWorldTransform(shapeTransform(e.pose, e.center));
    e.shape->getAabb(e.standalone->getWorldTransform(), e.boxMin, e.boxMax);
}

// `forGood` is true when the collider leaves and false when rebuildEntry puts it straight back. A
// rebuild therefore queues no exits here and does not put the ignored pairs up for clearing.
void PhysicsWorld::Impl::removeEntry(uint32_t index, bool forGood) {
    ColliderEntry& e = entries[index];
    if (forGood) {
        queueExitsFor(e.collider.id());
        if (!ignored.empty()) ignoredMayBeGone = true;
    }
    listsStale = true;
    if (e.standalone && e.body == kNone) staticLeaving(index);
    if (e.nearKnown) forgetNear(index);
    if (e.standalone) {
        // Other objects hold plain pointers to this one in their ignore lists, so those are cut
        // before it is destroyed. Waking also comes first, as it needs the shape and transform.
        unlinkIgnores(*e.standalone);
        if (!e.trigger) wakeAround(*e.standalone);
        if (!isCarried(e)) dynamics->removeCollisionObject(e.standalone.get());
        e.standalone.reset();
    } else if (e.body != kNone) {
        BodySlot& s = bodies[e.body];
        // The compound only points at the shape, so it has to let go before the entry is reset and
        // the shape destroyed.
        s.compound->removeChildShape(e.shape.get());
        --s.solidCount;
    }
    if (e.body != kNone) {
        --bodies[e.body].colliderCount;
        bodies[e.body].dirty = true;
    }
    if (Collider* c = e.collider.get())
        if (PhysicsWorld::entryHandle(*c) == index)
            PhysicsWorld::entryHandle(*c) = Collider::kNoEntry;
    // Needs the object's id and the list link still in the entry, so it comes before the reset.
    unlink(objectEntries, entries, e.object.id(), index);
    e = ColliderEntry{};
    freeEntries.push_back(index);
    --stats.colliders;
}

void PhysicsWorld::Impl::rebuildEntry(uint32_t index, Rigidbody* owner) {
    // Collider and stamp are read first because removeEntry clears the slot. That slot is then the
    // last one in `freeEntries`, so addEntry takes it again and the index does not change.
    Collider* c = entries[index].collider.get();
    uint32_t stamp = entries[index].stamp;
    removeEntry(index, false);
    if (!c) return;
    uint32_t n = addEntry(*c, owner);
    entries[n].stamp = stamp;
}

// ---------------------------------------------------------------------------------------------
// Bodies

uint32_t PhysicsWorld::Impl::acquireBody(Rigidbody& rb) {
    // Finds or makes only the record and its empty compound. The btRigidBody follows in
    // finalizeBodies, once the colliders have been added.
    uint32_t idx = findBody(rb);
    if (idx != kNone) return idx;
    if (!freeBodies.empty()) {
        idx = freeBodies.back();
        freeBodies.pop_back();
    } else {
        idx = static_cast<uint32_t>(bodies.size());
        bodies.emplace_back();
    }
    BodySlot& s = bodies[idx];
    s.alive = true;
    s.dirty = true;
    s.rigidbody = Ref<Rigidbody>(&rb);
    s.object = Ref<GameObject>(rb.gameObject());
    s.pose = worldPose(*rb.gameObject());
    s.compound = std::make_unique<btCompoundShape>(true, 1);
    PhysicsWorld::bodyHandle(rb) = idx;
    link(objectBodies, s.object.id(), idx, s.nextOnObject);
    return idx;
}

// Called while the body is out of the world: Bullet sorts a body into its lists by these flags
// when it is added.
void PhysicsWorld::Impl::configureBody(BodySlot& s, const Rigidbody& rb) {
    takeSettings(s, rb);
    btRigidBody& b = *s.body;
    // Read before setMassProps, which marks a body of mass 0 as static. Writing these flags back
    // afterwards leaves a kinematic body with the kinematic flag alone.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A mass of 0 would turn a dynamic body into a static one in Bullet, so it is kept at
        // 0.001 or more.
        float mass = std::max(rb.mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        s.compound->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.setCollisionFlags(flags);
        b.updateInertiaTensor();
    }
    int bodyFlags = b.getFlags();
    if (s.useGravity && !s.kinematic) {
        b.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(dynamics->getGravity());
    } else {
        // Without this flag addRigidBody would give a dynamic body the world's gravity again,
        // undoing the zero set below.
        b.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
    b.setFriction(kFriction);
    b.setRestitution(0);
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

void PhysicsWorld::Impl::finalizeBodies() {
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        BodySlot& s = bodies[i];
        if (!s.alive || !s.dirty) continue;
        s.dirty = false;
        if (s.body && s.inWorld) {
            // Must come before the removal: neighbours resting on this body have to notice if it
            // changes or goes away.
            wakeAround(*s.body);
            dynamics->removeRigidBody(s.body.get());
            s.inWorld = false;
            --stats.bodies;
            listsStale = true;
        }
        Rigidbody* rb = s.rigidbody.get();
        GameObject* o = s.object.get();
        // Not even a trigger is left, so the record goes too and its slot becomes free.
        if (s.colliderCount == 0) {
            destroyBody(i);
            continue;
        }
        if (!rb || !o || s.solidCount == 0) {
            // Nothing to simulate: keep the record for its triggers, drop the Bullet body. The
            // settings are taken all the same, so that the next frame finds nothing changed.
            if (rb) takeSettings(s, *rb);
            if (s.body) {
                if (rb) {
                    // The velocity is kept on the component, from where a Bullet body built later
                    // takes it up again.
                    PhysicsWorld::storedVelocity(*rb) = fromBt(s.body->getLinearVelocity());
                    PhysicsWorld::storedAngularVelocity(*rb) = fromBt(s.body->getAngularVelocity());
                }
                unlinkIgnores(*s.body);
                s.body.reset();
            }
            continue;
        }
        s.pose = worldPose(*o);
        btTransform t(toBt(s.pose.rotation.normalized()), toBt(s.pose.position));
        if (!s.body) {
            // The mass of 1 is only a start value; configureBody sets the real one. There is no
            // motion state, so writeBack reads the transform from the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, s.compound.get());
            s.body = std::make_unique<btRigidBody>(info);
            s.body->setLinearVelocity(toBt(PhysicsWorld::storedVelocity(*rb)));
            s.body->setAngularVelocity(toBt(PhysicsWorld::storedAngularVelocity(*rb)));
            ++stats.bodiesBuilt;
            ignoresStale = true;
        }
        s.body->setWorldTransform(t);
        // Setting both transforms alike keeps Bullet from reading the placement as motion.
        s.body->setInterpolationWorldTransform(t);
        configureBody(s, *rb);
        // Bullet needs both sides' masks to agree. Kinematic bodies therefore meet only dynamic
        // ones, while dynamic bodies meet dynamic, static and kinematic ones.
        dynamics->addRigidBody(
            s.body.get(), s.kinematic ? kGroupKinematic : kGroupDynamic,
            s.kinematic ? kGroupDynamic : (kGroupDynamic | kGroupStatic | kGroupKinematic));
        if (s.kinematic) {
            s.body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Forced because the plain setter does not leave DISABLE_DEACTIVATION; a body that was
            // kinematic before would otherwise never sleep.
            s.body->forceActivationState(ACTIVE_TAG);
            s.body->activate(true);
        }
        s.inWorld = true;
        ++stats.bodies;
        listsStale = true;
    }
}

void PhysicsWorld::Impl::destroyBody(uint32_t index) {
    BodySlot& s = bodies[index];
    if (s.body) {
        if (s.inWorld) {
            listsStale = true;
            dynamics->removeRigidBody(s.body.get());
            --stats.bodies;
        }
        if (Rigidbody* rb = s.rigidbody.get()) {
            PhysicsWorld::storedVelocity(*rb) = fromBt(s.body->getLinearVelocity());
            PhysicsWorld::storedAngularVelocity(*rb) = fromBt(s.body->getAngularVelocity());
        }
        unlinkIgnores(*s.body);
    }
    // The handle is cleared only if it still names this slot, so that one pointing to a newer
    // record survives.
    if (Rigidbody* rb = s.rigidbody.get())
        if (PhysicsWorld::bodyHandle(*rb) == index)
            PhysicsWorld::bodyHandle(*rb) = Rigidbody::kNoBody;
    unlink(objectBodies, bodies, s.object.id(), index);
    s = BodySlot{};
    freeBodies.push_back(index);
}

// ---------------------------------------------------------------------------------------------
// Ignored pairs and waking

void PhysicsWorld::Impl::applyIgnores() {
    ignoresStale = false;
    for (const IgnoredPair& p : ignored) {
        auto* ca = static_cast<Collider*>(ObjectRegistry::get(p.a));
        auto* cb = static_cast<Collider*>(ObjectRegistry::get(p.b));
        if (!ca || !cb) continue;
        btCollisionObject* oa = bulletObjectOf(findEntry(*ca));
        btCollisionObject* ob = bulletObjectOf(findEntry(*cb));
        // Two colliders of one body share a Bullet object and need no ignore. A pair that already
        // fails checkCollideWith is skipped, which keeps it from being listed twice.
        if (!oa || !ob || oa == ob || !oa->checkCollideWith(ob)) continue;
        // Set on both sides so that unlinkIgnores finds the partner whichever of the two is
        // destroyed first.
        oa->setIgnoreCollisionCheck(ob, true);
        ob->setIgnoreCollisionCheck(oa, true);
        // Drop contacts the two already have.
        if (oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
            dynamics->getPairCache()->removeOverlappingPair(
                oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), dispatcher.get());
    }
}

void PhysicsWorld::Impl::unlinkIgnores(btCollisionObject& o) {
    // Each pass takes the first partner out of the list, so index 0 is a new one every time and
    // the loop ends when the list is empty.
    while (o.getNumObjectsWithoutCollision() > 0) {
        auto* other = const_cast<btCollisionObject*>(o.getObjectWithoutCollision(0));
        other->setIgnoreCollisionCheck(&o, false);
        o.setIgnoreCollisionCheck(other, false);
    }
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    btVector3 m(kWakeMargin, kWakeMargin, kWakeMargin);
    wakeInBox(mn - m, mx + m);
}

void PhysicsWorld::Impl::wakeInBox(btVector3 aabbMin, btVector3 aabbMax) {
    struct Waker : btBroadphaseAabbCallback {
        // Returning true keeps the query going through all boxes hit. Static and kinematic objects
        // are passed over, since only dynamic bodies need waking.
        bool process(const btBroadphaseProxy* proxy) override {
            auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(co); rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } waker;
    broadphase->aabbTest(aabbMin, aabbMax, waker);
}

}  // namespace sg
