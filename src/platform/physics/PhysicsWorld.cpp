/*
 * Drives the physics of each World from outside its Impl. Creating a PhysicsWorld adds it to a
 * shared list, through which components find the one that simulates their scene. Each frame,
 * preUpdate syncs Bullet with the scene, then spends the stored time in fixed steps. Removals drop
 * the colliders' entries first, then finalize the bodies, and only then flush the queued trigger
 * calls, so callbacks run on consistent records.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

namespace {
// Kept in order of creation, so the last element is the newest world still alive.
std::vector<PhysicsWorld*>& liveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : m_world(world), m_impl(std::make_unique<Impl>(world)) {
    liveWorlds().push_back(this);
}

// Uses the World to unregister, so the World must still exist here. The list entry is found by
// value, so physics worlds may be destroyed in any order.
PhysicsWorld::~PhysicsWorld() {
    m_world.removeSystem(this);
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

// Needs at least one live world, since back() on an empty vector is undefined; currentOrNull
// covers that case.
PhysicsWorld& PhysicsWorld::current() {
    return *liveWorlds().back();
}

PhysicsWorld* PhysicsWorld::currentOrNull() {
    auto& worlds = liveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

PhysicsWorld* PhysicsWorld::worldOf(const Component& c) {
    const GameObject* o = c.gameObject();
    const Scene* scene = o ? o->scene() : nullptr;
    if (!scene) return currentOrNull();
    for (PhysicsWorld* pw : liveWorlds())
        if (&pw->m_world == &scene->world()) return pw;
    // The scene's World has no physics: null rather than a world that simulates something else.
    return nullptr;
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(m_impl->dynamics->getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    m_impl->dynamics->setGravity(toBt(g));
    for (BodySlot& s : m_impl->bodies)
        if (s.alive && s.body && s.inWorld && !s.kinematic && s.useGravity) {
            s.body->setGravity(toBt(g));
            // A sleeping body would not react to the new gravity until something woke it.
            s.body->activate(true);
        }
}

const PhysicsStats& PhysicsWorld::stats() const {
    return m_impl->stats;
}

void PhysicsWorld::syncNow() {
    m_impl->sync(true);
}

void PhysicsWorld::preUpdate(float dt) {
    Impl& impl = *m_impl;
    // Runs even when dt is 0, so a paused frame still brings Bullet up to date without stepping.
    impl.sync(true);
    if (dt > 0) impl.accumulator += dt;
    // Frame times are sums of float steps; a hair short of a full step still counts as one.
    constexpr double kSlack = 1e-5;
    int steps = 0;
    while (impl.accumulator + kSlack >= kFixedStep && steps < kMaxStepsPerFrame) {
        if (steps > 0) impl.sync(false);  // callbacks of the previous step may have changed things
        impl.step();
        impl.accumulator -= kFixedStep;
        ++steps;
    }
    // A long frame (loading, a debugger stop) drops what the catch-up cap cannot cover.
    if (impl.accumulator + kSlack >= kFixedStep || impl.accumulator < 0) impl.accumulator = 0;
}

void PhysicsWorld::onObjectDestroyed(GameObject& object) {
    Impl& impl = *m_impl;
    {
        // The inner block ends this guard before flushEvents, which returns at once while busy is
        // above zero.
        Impl::Busy guard(impl);
        // The object's colliders and bodies are found through the indexes by object, without
        // looking at its components.
        const SlotId id = object.slot();
        if (id.index < impl.objectEntries.size()) {
            for (uint32_t i = impl.objectEntries[id.index]; i != kNone;) {
                // Read before the removal, so the walk does not depend on a removed entry's link.
                uint32_t next = impl.entries[i].nextOnObject;
                // The slot index only picks the chain; the full id decides whether the entry
                // belongs to this object.
                if (impl.entries[i].object.id() == id) impl.removeEntry(i, true);
                i = next;
            }
        }
        if (id.index < impl.objectBodies.size()) {
            for (uint32_t b = impl.objectBodies[id.index]; b != kNone;
                 b = impl.bodies[b].nextOnObject) {
                if (impl.bodies[b].object.id() != id) continue;
                // Every collider of the body is in the tree going away with it.
                for (uint32_t i = 0; i < impl.entries.size(); ++i)
                    if (impl.entries[i].alive && impl.entries[i].body == b)
                        impl.removeEntry(i, true);
            }
        }
        impl.finalizeBodies();
    }
    impl.flushEvents();
}

void PhysicsWorld::colliderStarted(Collider& c) {
    m_impl->noteStarted(c);
}

void PhysicsWorld::bodySwitched(Rigidbody& rb) {
    m_impl->noteSwitched(rb);
}

void PhysicsWorld::colliderStopped(Collider& c) {
    Impl& impl = *m_impl;
    uint32_t idx = impl.findEntry(c);
    if (idx == kNone) return;
    {
        Impl::Busy guard(impl);
        impl.removeEntry(idx, true);
        impl.finalizeBodies();
    }
    impl.flushEvents();
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Gives colliders started earlier in the frame their Bullet objects before the pair is looked
    // up.
    syncNow();
    Impl& impl = *m_impl;
    auto& list = impl.ignored;
    auto it = std::find_if(list.begin(), list.end(), [&](const IgnoredPair& p) {
        return (p.a == a.slot() && p.b == b.slot()) || (p.a == b.slot() && p.b == a.slot());
    });
    if (ignore) {
        // A pair is stored once, whichever way round it is given. Trigger detection skips listed
        // pairs, so one that overlaps now gets its exit after the next step.
        if (it == list.end()) list.push_back({a.slot(), b.slot()});
    } else if (it != list.end()) {
        list.erase(it);
        btCollisionObject* oa = impl.bulletObjectOf(impl.findEntry(a));
        btCollisionObject* ob = impl.bulletObjectOf(impl.findEntry(b));
        if (oa && ob) {
            // The flag belongs to whole Bullet objects. If two colliders of one body both ignore
            // b, ending one pair clears the flag for both, and applyIgnores restores it from the
            // pair still listed.
            oa->setIgnoreCollisionCheck(ob, false);
            ob->setIgnoreCollisionCheck(oa, false);
            oa->activate(true);
            ob->activate(true);
        }
    }
    // Other ignored pairs may share these Bullet objects; put theirs back.
    impl.applyIgnores();
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return m_impl->isIgnored(a.slot(), b.slot());
}

// Leaves the outputs untouched when there is no Bullet body, so callers must set them beforehand.
void PhysicsWorld::readBodyVelocity(const Rigidbody& rb, Vec3* linear, Vec3* angular) const {
    uint32_t i = m_impl->findBody(rb);
    if (i == kNone) return;
    const BodySlot& s = m_impl->bodies[i];
    if (!s.body) return;
    if (linear) *linear = fromBt(s.body->getLinearVelocity());
    if (angular) *angular = fromBt(s.body->getAngularVelocity());
}

void PhysicsWorld::writeBodyVelocity(Rigidbody& rb, const Vec3* linear, const Vec3* angular) {
    uint32_t i = m_impl->findBody(rb);
    if (i == kNone) return;
    BodySlot& s = m_impl->bodies[i];
    if (!s.body || s.kinematic) return;
    if (linear) s.body->setLinearVelocity(toBt(*linear));
    if (angular) s.body->setAngularVelocity(toBt(*angular));
    // Setting a velocity does not wake a sleeping body in Bullet.
    s.body->activate(true);
}

void PhysicsWorld::wakeBody(Rigidbody& rb) {
    uint32_t i = m_impl->findBody(rb);
    if (i != kNone && m_impl->bodies[i].body) m_impl->bodies[i].body->activate(true);
}

}  // namespace sg
