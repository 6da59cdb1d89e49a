// Trigger volumes: which trigger pairs overlap after each step, and the enter and exit calls.
//
// Each trigger's Bullet object is tested against the world with contactTest (a broadphase box
// query and the narrow phase for each candidate); no ghost objects are kept. The overlapping
// pairs are a sorted list keyed by the two colliders' slots, so a collider whose Bullet object
// is rebuilt (new size, new body) keeps its pairs. Calls are queued and made only once the
// records are consistent again; calls made by a callback (a collider stopping) join the queue.

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

namespace {

struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    TriggerContacts(const PhysicsWorld::Impl& i, const btCollisionObject& s, uint32_t e,
                    std::vector<uint32_t>& o)
        : impl(i), self(s), selfEntry(e), selfBody(i.entries[e].body), out(o) {}
    // Other triggers too: their own filter mask takes them out of the simulation only. What the
    // pair test below drops anyway is left out before the narrow phase: for a static trigger,
    // other static colliders and static triggers; for a trigger on a body, that body's parts.
    // Two triggers are tested once, by the one tested first (the lower entry).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!other) return true;
        // Standalone objects carry their entry; a body's compound carries none.
        uint32_t o = impl.entryOfShape(other->getCollisionShape(), -1);
        if (o == kNone) return selfBody == kNone || other != impl.bodies[selfBody].body.get();
        const ColliderEntry& e = impl.entries[o];
        if (e.trigger && o < selfEntry) return false;
        return selfBody == kNone ? e.body != kNone : e.body != selfBody;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool selfFirst = w0->getCollisionObject() == &self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        uint32_t e = impl.entryOfShape(other->getCollisionShape(), selfFirst ? index1 : index0);
        if (e != kNone) out.push_back(e);
        return 0;
    }
    const PhysicsWorld::Impl& impl;
    const btCollisionObject& self;
    uint32_t selfEntry;
    uint32_t selfBody;
    std::vector<uint32_t>& out;
};

SlotId bodyObjectSlot(const PhysicsWorld::Impl& impl, const ColliderEntry& e) {
    return e.body == kNone ? SlotId{} : impl.bodies[e.body].object.id();
}

void callOn(GameObject* target, const Ref<Collider>& other, bool enter) {
    if (!target || target->isDestroyed()) return;
    Ref<GameObject> ref(target);
    // Callbacks may add components; walk by index and re-read everything each time.
    for (size_t i = 0;; ++i) {
        GameObject* o = ref.get();
        Collider* oc = other.get();
        if (!o || !oc || i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (enter)
            c->onTriggerEnter(*oc);
        else
            c->onTriggerExit(*oc);
    }
}

Ref<Collider> colliderRef(SlotId id) {
    Ref<Collider> r;
    r.setId(id);
    return r;
}

Ref<GameObject> objectRef(SlotId id) {
    Ref<GameObject> r;
    r.setId(id);
    return r;
}

}  // namespace

bool PhysicsWorld::Impl::isIgnored(SlotId a, SlotId b) const {
    for (const IgnoredPair& p : ignored)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return true;
    return false;
}

void PhysicsWorld::Impl::detectTriggers() {
    newPairs.clear();
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const ColliderEntry& e = entries[i];
        if (!e.alive || !e.trigger || !e.standalone) continue;
        scratch.clear();
        TriggerContacts found(*this, *e.standalone, i, scratch);
        dynamics->contactTest(e.standalone.get(), found);
        for (uint32_t j : scratch) {
            const ColliderEntry& o = entries[j];
            if (j == i || !o.alive) continue;
            if (e.body == kNone && o.body == kNone) continue;   // nothing that moves on purpose
            if (e.body != kNone && e.body == o.body) continue;  // parts of one body
            if (isIgnored(e.collider.id(), o.collider.id())) continue;
            TriggerPair p;
            p.colliderA = e.collider.id();
            p.colliderB = o.collider.id();
            p.bodyObjectA = bodyObjectSlot(*this, e);
            p.bodyObjectB = bodyObjectSlot(*this, o);
            p.keyA = packSlot(p.colliderA);
            p.keyB = packSlot(p.colliderB);
            if (p.keyB < p.keyA) {
                std::swap(p.keyA, p.keyB);
                std::swap(p.colliderA, p.colliderB);
                std::swap(p.bodyObjectA, p.bodyObjectB);
            }
            newPairs.push_back(p);
        }
    }
    std::sort(newPairs.begin(), newPairs.end());
    newPairs.erase(
        std::unique(newPairs.begin(), newPairs.end(),
                    [](const TriggerPair& a, const TriggerPair& b) { return a.sameKey(b); }),
        newPairs.end());

    // Both lists are sorted: walk them side by side.
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < newPairs.size()) {
        if (j == newPairs.size() || (i < pairs.size() && pairs[i] < newPairs[j])) {
            events.push_back({false, pairs[i++]});
        } else if (i == pairs.size() || newPairs[j] < pairs[i]) {
            events.push_back({true, newPairs[j++]});
        } else {
            ++i;
            ++j;
        }
    }
    pairs.swap(newPairs);
}

void PhysicsWorld::Impl::queueExitsFor(SlotId collider) {
    if (collider.isNull()) return;
    size_t out = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].colliderA == collider || pairs[i].colliderB == collider)
            events.push_back({false, pairs[i]});
        else
            pairs[out++] = pairs[i];
    }
    pairs.resize(out);
}

void PhysicsWorld::Impl::flushEvents() {
    if (busy > 0 || dispatching || events.empty()) return;
    dispatching = true;
    // Callbacks may queue more (a collider they switch off leaves its pairs); they run here too.
    for (size_t i = 0; i < events.size(); ++i) {
        TriggerEvent e = events[i];
        dispatch(e);
    }
    events.clear();
    dispatching = false;
}

void PhysicsWorld::Impl::dispatch(const TriggerEvent& e) {
    Ref<Collider> a = colliderRef(e.pair.colliderA);
    Ref<Collider> b = colliderRef(e.pair.colliderB);
    if (!a || !b) return;
    // Each side hears about the other: on the collider's object, and on its body's object when
    // the collider sits on a child of the body.
    auto tell = [&](const Ref<Collider>& self, SlotId bodyObject, const Ref<Collider>& other) {
        Collider* c = self.get();
        if (!c) return;
        Ref<GameObject> own(c->gameObject());
        callOn(own.get(), other, e.enter);
        GameObject* bodyObj = objectRef(bodyObject).get();
        if (bodyObj && bodyObj != own.get()) callOn(bodyObj, other, e.enter);
    };
    tell(a, e.pair.bodyObjectA, b);
    tell(b, e.pair.bodyObjectB, a);
}

}  // namespace sg
