// Ray casts and the walking player's capsule movement.

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

namespace {

// Distance the walker keeps from what it slides along, so the next sweep starts clear of it.
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 3;
constexpr int kDepenetrationIterations = 4;

struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld::Impl& i, uint32_t mask, bool triggers, bool every)
        : impl(i), layerMask(mask), hitTriggers(triggers), all(every) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return hitTriggers || proxy->m_collisionFilterGroup != kGroupTrigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        uint32_t e = impl.entryOfShape(r.m_collisionObject->getCollisionShape(), child);
        if (!impl.rayAccepts(e, layerMask, hitTriggers)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (all) {
            hits.push_back({e, r.m_hitFraction, n});
            return m_closestHitFraction;  // stays 1: keep looking
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = {e, r.m_hitFraction, n};
        return r.m_hitFraction;
    }

    struct Hit {
        uint32_t entry = kNone;
        float fraction = 1.0f;
        btVector3 normal{0, 0, 0};
    };
    const PhysicsWorld::Impl& impl;
    uint32_t layerMask;
    bool hitTriggers;
    bool all;
    Hit best;
    std::vector<Hit> hits;
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld::Impl& i, uint32_t mask, const GameObject* s, btVector3 d)
        : impl(i), layerMask(mask), self(s), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_collisionFilterGroup != kGroupTrigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        uint32_t e = impl.entryOfShape(r.m_hitCollisionObject->getCollisionShape(), child);
        if (!impl.blocksCharacter(e, layerMask, self)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Surfaces the move runs along or away from do not stop it.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        return r.m_hitFraction;
    }

    const PhysicsWorld::Impl& impl;
    uint32_t layerMask;
    const GameObject* self;
    btVector3 dir;
    btVector3 normal{0, 0, 0};
};

struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
    PenetrationCollector(const PhysicsWorld::Impl& i, uint32_t mask, const GameObject* s,
                         const btCollisionObject& p)
        : impl(i), layerMask(mask), self(s), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_collisionFilterGroup != kGroupTrigger;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        uint32_t e = impl.entryOfShape(other->getCollisionShape(), probeFirst ? index1 : index0);
        if (!impl.blocksCharacter(e, layerMask, self)) return 0;
        // The normal points from the second object towards the first.
        deepest = depth;
        push = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }

    const PhysicsWorld::Impl& impl;
    uint32_t layerMask;
    const GameObject* self;
    const btCollisionObject& probe;
    float deepest = 1e-4f;
    btVector3 push{0, 0, 0};
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Filters

uint32_t PhysicsWorld::Impl::entryOfShape(const btCollisionShape* shape, int childIndex) const {
    if (!shape) return kNone;
    int u = shape->getUserIndex();
    if (u >= 0) {
        auto i = static_cast<uint32_t>(u);
        return i < entries.size() && entries[i].alive ? i : kNone;
    }
    if (shape->isCompound() && childIndex >= 0) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < compound->getNumChildShapes())
            return entryOfShape(compound->getChildShape(childIndex), -1);
    }
    return kNone;
}

bool PhysicsWorld::Impl::rayAccepts(uint32_t entry, uint32_t layerMask, bool hitTriggers) const {
    if (entry == kNone) return false;
    const ColliderEntry& e = entries[entry];
    if (e.trigger && !hitTriggers) return false;
    const GameObject* o = e.object.get();
    return o && (Layers::maskOf(o->layer()) & layerMask) != 0;
}

bool PhysicsWorld::Impl::blocksCharacter(uint32_t entry, uint32_t layerMask,
                                         const GameObject* self) const {
    if (entry == kNone) return false;
    const ColliderEntry& e = entries[entry];
    if (e.trigger) return false;
    const GameObject* bodyObject = nullptr;
    if (e.body != kNone) {
        const BodySlot& s = bodies[e.body];
        if (!s.kinematic) return false;  // boxes on the floor get pushed, they do not block
        bodyObject = s.object.get();
    }
    const GameObject* o = e.object.get();
    if (!o || (Layers::maskOf(o->layer()) & layerMask) == 0) return false;
    return !self || (o != self && bodyObject != self);
}

RaycastHit PhysicsWorld::Impl::makeHit(uint32_t entry, float fraction, const btVector3& normal,
                                       Vec3 from, Vec3 dir, float length) const {
    const ColliderEntry& e = entries[entry];
    RaycastHit h;
    h.collider = e.collider;
    h.object = e.object;
    h.body = e.body != kNone ? bodies[e.body].object : e.object;
    h.distance = fraction * length;
    h.point = from + dir * h.distance;
    h.normal = fromBt(normal).normalized();
    return h;
}

void PhysicsWorld::Impl::prepareCharacterShape(float radius, float height) {
    if (characterShape && radius == characterRadius && height == characterHeight) return;
    characterRadius = radius;
    characterHeight = height;
    float r = std::max(radius, 1e-3f);
    characterShape = std::make_unique<btCapsuleShape>(r, std::max(height - 2 * r, 0.0f));
    characterProbe.setCollisionShape(characterShape.get());
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

struct RaySetup {
    bool ok = false;
    Vec3 from, dir;
    float length = 0;
};

RaySetup setUpRay(const Ray& ray, float maxDistance) {
    RaySetup s;
    s.dir = ray.direction.normalized();
    s.from = ray.origin;
    s.length = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    s.ok = s.dir != Vec3{} && s.length > 0 && std::isfinite(s.length);
    return s;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Ray ray, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
    m_impl->sync(false);
    RaySetup r = setUpRay(ray, maxDistance);
    if (!r.ok) return std::nullopt;
    RayCollector cb(*m_impl, layerMask, hitTriggers, false);
    m_impl->dynamics->rayTest(phys::toBt(r.from), phys::toBt(r.from + r.dir * r.length), cb);
    if (cb.best.entry == phys::kNone) return std::nullopt;
    return m_impl->makeHit(cb.best.entry, cb.best.fraction, cb.best.normal, r.from, r.dir,
                           r.length);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Ray ray, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
    m_impl->sync(false);
    std::vector<RaycastHit> out;
    RaySetup r = setUpRay(ray, maxDistance);
    if (!r.ok) return out;
    RayCollector cb(*m_impl, layerMask, hitTriggers, true);
    m_impl->dynamics->rayTest(phys::toBt(r.from), phys::toBt(r.from + r.dir * r.length), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits)
        out.push_back(m_impl->makeHit(h.entry, h.fraction, h.normal, r.from, r.dir, r.length));
    return out;
}

Vec3 PhysicsWorld::moveCharacter(Vec3 position, Vec3 delta, float radius, float height,
                                 uint32_t layerMask, const GameObject* self) {
    m_impl->sync(false);
    Impl& impl = *m_impl;
    impl.prepareCharacterShape(radius, height);
    const btConvexShape* shape = impl.characterShape.get();
    btQuaternion upright = btQuaternion::getIdentity();

    Vec3 pos = position;
    Vec3 remaining = delta;
    for (int iter = 0; iter < kSlideIterations; ++iter) {
        float len = remaining.length();
        if (len < 1e-6f) break;
        Vec3 dir = remaining / len;
        SweepCollector cb(impl, layerMask, self, phys::toBt(dir));
        impl.dynamics->convexSweepTest(shape, btTransform(upright, phys::toBt(pos)),
                                       btTransform(upright, phys::toBt(pos + remaining)), cb);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        float travel = std::max(0.0f, cb.m_closestHitFraction * len - kSkin);
        pos += dir * travel;
        // What is left of the move, with the part into the surface taken out.
        Vec3 n = phys::fromBt(cb.normal).normalized();
        Vec3 left = dir * (len - travel);
        remaining = left - n * dot(left, n);
    }

    // Push out of anything the capsule still overlaps (a shelf moved into the walker, a corner).
    for (int iter = 0; iter < kDepenetrationIterations; ++iter) {
        impl.characterProbe.setWorldTransform(btTransform(upright, phys::toBt(pos)));
        PenetrationCollector cb(impl, layerMask, self, impl.characterProbe);
        impl.dynamics->contactTest(&impl.characterProbe, cb);
        if (cb.push.isZero()) break;
        pos += phys::fromBt(cb.push).normalized() * (cb.deepest + kSkin * 0.5f);
    }
    return pos;
}

}  // namespace sg
