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

// Where a ray (in a shape's own space, from `from` along `d`, fraction 0..1) enters a box,
// sphere or capsule, with the outward normal there. A ray that starts inside does not hit, as
// with Bullet's own test.
struct Entry {
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};

Entry rayIntoBox(const btVector3& from, const btVector3& d, const btVector3& half) {
    float enter = -1e30f, exit = 1e30f;
    int axis = -1;
    float side = 0;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (from[a] < -half[a] || from[a] > half[a]) return {};
            continue;
        }
        float t1 = (-half[a] - from[a]) / d[a];
        float t2 = (half[a] - from[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = a;
            side = d[a] > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t2);
    }
    if (axis < 0 || enter > exit || enter < 0 || enter > 1) return {};
    Entry e{true, enter, btVector3(0, 0, 0)};
    e.normal[axis] = side;
    return e;
}

Entry rayIntoSphere(const btVector3& from, const btVector3& d, const btVector3& center, float r) {
    btVector3 o = from - center;
    float a = d.length2();
    float b = o.dot(d);
    float c = o.length2() - r * r;
    if (c < 0 || a < 1e-24f) return {};
    float disc = b * b - a * c;
    if (disc < 0) return {};
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return {};
    return {true, t, (o + d * t) / r};
}

Entry rayIntoCapsule(const btVector3& from, const btVector3& d, int up, float r, float half) {
    // Inside: no hit.
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = std::clamp(from[up], -half, half);
    if ((from - onAxis).length2() < r * r) return {};
    Entry best;
    // The side: the ray against the infinite cylinder, kept where it meets the straight part.
    btVector3 fo = from, fd = d;
    fo[up] = 0;
    fd[up] = 0;
    float a = fd.length2();
    if (a > 1e-24f) {
        float b = fo.dot(fd);
        float c = fo.length2() - r * r;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float y = from[up] + d[up] * t;
            if (t >= 0 && t <= 1 && y >= -half && y <= half) best = {true, t, (fo + fd * t) / r};
        }
    }
    // The two caps.
    for (float end : {-half, half}) {
        btVector3 center(0, 0, 0);
        center[up] = end;
        Entry e = rayIntoSphere(from, d, center, r);
        if (e.hit && (!best.hit || e.fraction < best.fraction)) best = e;
    }
    return best;
}

bool isPrimitive(const btCollisionShape* s) {
    int t = s->getShapeType();
    return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
}

/// The ray from `from` to `to` (world) against a primitive shape placed at `t`.
Entry rayIntoPrimitive(const btCollisionShape* s, const btTransform& t, const btVector3& from,
                       const btVector3& to) {
    btVector3 lf = t.invXform(from);
    btVector3 d = t.invXform(to) - lf;
    Entry e;
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            e = rayIntoBox(lf, d, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            e = rayIntoSphere(lf, d, btVector3(0, 0, 0),
                              static_cast<const btSphereShape*>(s)->getRadius());
            break;
        default: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            e = rayIntoCapsule(lf, d, c->getUpAxis(), c->getRadius(), c->getHalfHeight());
            break;
        }
    }
    if (e.hit) e.normal = t.getBasis() * e.normal;
    return e;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld::Impl& i, uint32_t mask, bool triggers, bool every, btVector3 f,
                 btVector3 t)
        : impl(i), layerMask(mask), hitTriggers(triggers), all(every), from(f), to(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!hitTriggers && proxy->m_collisionFilterGroup == kGroupTrigger) return false;
        // Boxes, spheres and capsules, alone or as the parts of a body, are tested here
        // exactly: Bullet's general convex cast costs several times as much per shape.
        // Bullet tests whatever else there is.
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = co->getCollisionShape();
        auto& self = const_cast<RayCollector&>(*this);  // Bullet asks through a const method
        if (isPrimitive(shape)) {
            self.report(co, -1, rayIntoPrimitive(shape, co->getWorldTransform(), from, to));
            return false;
        }
        if (!shape->isCompound()) return true;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int k = 0; k < compound->getNumChildShapes(); ++k)
            if (!isPrimitive(compound->getChildShape(k))) return true;
        for (int k = 0; k < compound->getNumChildShapes(); ++k) {
            btTransform t = co->getWorldTransform() * compound->getChildTransform(k);
            self.report(co, k, rayIntoPrimitive(compound->getChildShape(k), t, from, to));
        }
        return false;
    }

    void report(const btCollisionObject* co, int child, const Entry& e) {
        if (!e.hit || e.fraction >= m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btCollisionWorld::LocalRayResult r(co, child >= 0 ? &info : nullptr, e.normal, e.fraction);
        addSingleResult(r, true);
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
    btVector3 from, to;
    Hit best;
    std::vector<Hit> hits;
};

/// The triggers on bodies are kept out of Bullet's world: a ray that may hit triggers meets
/// them here, after what Bullet found (an exact tie goes to what Bullet found). They are few
/// (a customer carries two) and such rays rare, so each is tested as it is.
void rayCarried(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to,
                RayCollector& cb) {
    if (impl.listsStale) impl.listTriggersAndMovers();
    for (uint32_t i : impl.carriedTriggers) {
        const ColliderEntry& e = impl.entries[i];
        if (!e.alive || !e.standalone) continue;
        const btCollisionObject& co = *e.standalone;
        const btCollisionShape* shape = co.getCollisionShape();
        if (isPrimitive(shape)) {
            cb.report(&co, -1, rayIntoPrimitive(shape, co.getWorldTransform(), from, to));
        } else {
            btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
            fromT.setOrigin(from);
            toT.setOrigin(to);
            btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(&co), shape,
                                            co.getWorldTransform(), cb);
        }
    }
}

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld::Impl& i, uint32_t mask, const GameObject* s, btVector3 d)
        : impl(i), layerMask(mask), self(s), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_collisionFilterGroup != kGroupTrigger &&
               impl.mayBlockCharacter(*static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      layerMask, self);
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
        return proxy->m_collisionFilterGroup != kGroupTrigger &&
               impl.mayBlockCharacter(*static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      layerMask, self);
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
    if (!self) return true;
    // The walker's own colliders and what it carries (a box held in its hands) never block it.
    for (const GameObject* up = o; up; up = up->parent())
        if (up == self) return false;
    return bodyObject != self;
}

bool PhysicsWorld::Impl::mayBlockCharacter(const btCollisionObject& co, uint32_t layerMask,
                                           const GameObject* self) const {
    const btCollisionShape* shape = co.getCollisionShape();
    if (!shape) return false;
    if (!shape->isCompound()) return blocksCharacter(entryOfShape(shape, -1), layerMask, self);
    // A body's compound: its parts share the body, so a dynamic body (pushed, never blocking),
    // the walker's own body and a body it carries block with none of them. Bullet's sweep and
    // contact tests cost most against these (the walker's capsule inside its own body's).
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() == 0) return false;
    const uint32_t part = entryOfShape(compound->getChildShape(0), -1);
    if (part == kNone || entries[part].body == kNone) return true;
    const BodySlot& s = bodies[entries[part].body];
    if (!s.kinematic) return false;
    if (!self) return true;
    for (const GameObject* up = s.object.get(); up; up = up->parent())
        if (up == self) return false;
    return true;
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
    btVector3 from = phys::toBt(r.from), to = phys::toBt(r.from + r.dir * r.length);
    RayCollector cb(*m_impl, layerMask, hitTriggers, false, from, to);
    m_impl->dynamics->rayTest(from, to, cb);
    if (hitTriggers) rayCarried(*m_impl, from, to, cb);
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
    btVector3 from = phys::toBt(r.from), to = phys::toBt(r.from + r.dir * r.length);
    RayCollector cb(*m_impl, layerMask, hitTriggers, true, from, to);
    m_impl->dynamics->rayTest(from, to, cb);
    if (hitTriggers) rayCarried(*m_impl, from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits)
        out.push_back(m_impl->makeHit(h.entry, h.fraction, h.normal, r.from, r.dir, r.length));
    return out;
}

namespace {
/// The horizontal part of `v`, or zero when there is next to none.
Vec3 levelled(Vec3 v) {
    v.y = 0;
    return v.length() < 1e-4f ? Vec3{} : v;
}
}  // namespace

Vec3 PhysicsWorld::moveCharacter(Vec3 position, Vec3 delta, float radius, float height,
                                 uint32_t layerMask, const GameObject* self, CharacterMove how) {
    const bool level = how == CharacterMove::Level;
    if (level) delta = levelled(delta);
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
        // What is left of the move, with the part into the surface taken out. A level move
        // slides along the upright part of the surface only: the edge of a box or a body it
        // runs into does not lift it.
        Vec3 n = phys::fromBt(cb.normal).normalized();
        if (level) {
            n = levelled(n);
            if (n == Vec3{}) break;
            n = n.normalized();
        }
        Vec3 left = dir * (len - travel);
        remaining = left - n * dot(left, n);
        if (level) remaining = levelled(remaining);
    }

    // Push out of anything the capsule still overlaps (a shelf moved into the walker, a corner).
    for (int iter = 0; iter < kDepenetrationIterations; ++iter) {
        impl.characterProbe.setWorldTransform(btTransform(upright, phys::toBt(pos)));
        PenetrationCollector cb(impl, layerMask, self, impl.characterProbe);
        impl.dynamics->contactTest(&impl.characterProbe, cb);
        if (cb.push.isZero()) break;
        Vec3 push = phys::fromBt(cb.push).normalized();
        if (level) {
            push = levelled(push);
            if (push == Vec3{}) break;
            push = push.normalized();
        }
        pos += push * (cb.deepest + kSkin * 0.5f);
    }
    return pos;
}

}  // namespace sg
