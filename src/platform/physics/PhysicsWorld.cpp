#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

namespace {
// Bumped whenever a collider or rigid body is enabled or disabled anywhere; each physics world
// walks its scenes when the number differs from the one it last saw.
uint64_t g_structureVersion = 1;
std::vector<PhysicsWorld*>& liveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : m_world(world), m_impl(std::make_unique<Impl>(world)) {
    liveWorlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    m_world.removeSystem(this);
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

PhysicsWorld& PhysicsWorld::current() {
    return *liveWorlds().back();
}

PhysicsWorld* PhysicsWorld::currentOrNull() {
    auto& worlds = liveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

void PhysicsWorld::noteStructureChanged() {
    ++g_structureVersion;
}
uint64_t PhysicsWorld::structureVersion() {
    return g_structureVersion;
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(m_impl->dynamics->getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    m_impl->dynamics->setGravity(toBt(g));
    for (BodySlot& s : m_impl->bodies)
        if (s.alive && s.body && s.inWorld && !s.kinematic && s.useGravity) {
            s.body->setGravity(toBt(g));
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
        Impl::Busy guard(impl);
        for (const auto& comp : object.components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get())) {
                uint32_t idx = impl.findEntry(*c);
                if (idx != kNone) impl.removeEntry(idx, true);
            } else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                // Every collider of the body is in the tree going away with it.
                uint32_t b = impl.findBody(*rb);
                for (uint32_t i = 0; b != kNone && i < impl.entries.size(); ++i)
                    if (impl.entries[i].alive && impl.entries[i].body == b)
                        impl.removeEntry(i, true);
            }
        }
        impl.finalizeBodies();
    }
    impl.flushEvents();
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
    syncNow();
    Impl& impl = *m_impl;
    auto& list = impl.ignored;
    auto it = std::find_if(list.begin(), list.end(), [&](const IgnoredPair& p) {
        return (p.a == a.slot() && p.b == b.slot()) || (p.a == b.slot() && p.b == a.slot());
    });
    if (ignore) {
        if (it == list.end()) list.push_back({a.slot(), b.slot()});
    } else if (it != list.end()) {
        list.erase(it);
        btCollisionObject* oa = impl.bulletObjectOf(impl.findEntry(a));
        btCollisionObject* ob = impl.bulletObjectOf(impl.findEntry(b));
        if (oa && ob) {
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
    s.body->activate(true);
}

void PhysicsWorld::wakeBody(Rigidbody& rb) {
    uint32_t i = m_impl->findBody(rb);
    if (i != kNone && m_impl->bodies[i].body) m_impl->bodies[i].body->activate(true);
}

}  // namespace sg
