// Trigger volumes: which trigger pairs overlap after each step, and the enter and exit calls.
//
// After each step every trigger is compared with the colliders whose broadphase boxes meet its
// own: a static trigger with the few Bullet objects on bodies, a trigger on a body with what
// Bullet's broadphase trees hold there. Each candidate is then tested shape by shape: exactly
// for boxes, spheres and capsules (a yes or no is all a trigger needs, no depths or contact
// points), by Bullet's contact test for anything else. No ghost objects are kept. The
// overlapping pairs are a sorted list keyed by the two colliders' slots, so a collider whose
// Bullet object is rebuilt (new size, new body) keeps its pairs. Calls are queued and made only
// once the records are consistent again; calls made by a callback (a collider stopping) join the
// queue.

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsOverlap.h"

namespace sg {

using namespace phys;

namespace {

// The colliders whose Bullet objects' boxes meet a trigger's box, and of those the ones that
// really overlap it. Other triggers count too: their own filter mask takes them out of the
// simulation only. What the pair test below drops anyway is left out before the shapes are
// compared: for a static trigger, other static colliders and static triggers; for a trigger on
// a body, that body's parts. Two triggers are tested once: a static trigger and a trigger on a
// body by the one on the body (it lists the static colliders near it), two triggers on bodies
// by the lower entry. The shapes are always compared with the lower entry's first.
struct TriggerCandidates {
    TriggerCandidates(PhysicsWorld::Impl& i, btCollisionObject& s, uint32_t e,
                      std::vector<uint32_t>& o)
        : impl(i), self(s), selfEntry(e), selfBody(i.entries[e].body), out(o) {}

    bool process(const btBroadphaseProxy* proxy) {
        return process(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    bool process(btCollisionObject* other) {
        if (!other || other == &self || !wanted(*other)) return true;
        const btCollisionShape* selfShape = self.getCollisionShape();
        const btCollisionShape* shape = other->getCollisionShape();
        const size_t before = out.size();
        if (!shape->isCompound()) {
            const uint32_t o = impl.entryOfShape(shape, -1);
            // A static trigger listed before this one compared the two with its own shape
            // first; so does this test.
            const bool otherFirst = o != kNone && o < selfEntry && impl.entries[o].trigger;
            std::optional<bool> hit = otherFirst
                                          ? primitivesOverlap(*shape, other->getWorldTransform(),
                                                              *selfShape, self.getWorldTransform())
                                          : primitivesOverlap(*selfShape, self.getWorldTransform(),
                                                              *shape, other->getWorldTransform());
            if (!hit) return askBullet(*other, otherFirst);
            if (*hit) push(o);
            return true;
        }
        // A body's solid colliders are the parts of its compound shape.
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int k = 0; k < compound->getNumChildShapes(); ++k) {
            const btCollisionShape* part = compound->getChildShape(k);
            std::optional<bool> hit =
                primitivesOverlap(*selfShape, self.getWorldTransform(), *part,
                                  other->getWorldTransform() * compound->getChildTransform(k));
            if (!hit) {
                out.resize(before);
                return askBullet(*other, false);
            }
            if (*hit) push(impl.entryOfShape(part, -1));
        }
        return true;
    }

    bool wanted(const btCollisionObject& other) const {
        // Standalone objects carry their entry; a body's compound carries none.
        uint32_t o = impl.entryOfShape(other.getCollisionShape(), -1);
        if (o == kNone) return selfBody == kNone || &other != impl.bodies[selfBody].body.get();
        const ColliderEntry& e = impl.entries[o];
        if (selfBody == kNone) return e.body != kNone && !e.trigger;  // a body's trigger asks
        if (e.trigger && e.body != kNone && o < selfEntry) return false;
        return e.body != selfBody;
    }

    void push(uint32_t entry) {
        if (entry != kNone) out.push_back(entry);
    }

    // A shape the exact tests do not know: Bullet's contact test for the whole object, each
    // contact naming the part it touched.
    bool askBullet(btCollisionObject& other, bool otherFirst) {
        struct Contacts : btCollisionWorld::ContactResultCallback {
            explicit Contacts(TriggerCandidates& f) : found(f) {}
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int index0, const btCollisionObjectWrapper* w1, int,
                                     int index1) override {
                if (cp.getDistance() > 0) return 0;
                bool selfFirst = w0->getCollisionObject() == &found.self;
                const btCollisionObjectWrapper* o = selfFirst ? w1 : w0;
                found.push(
                    found.impl.entryOfShape(o->getCollisionShape(), selfFirst ? index1 : index0));
                return 0;
            }
            TriggerCandidates& found;
        } contacts(*this);
        if (otherFirst)
            impl.dynamics->contactPairTest(&other, &self, contacts);
        else
            impl.dynamics->contactPairTest(&self, &other, contacts);
        return true;
    }

    PhysicsWorld::Impl& impl;
    btCollisionObject& self;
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

void PhysicsWorld::Impl::listTriggersAndMovers() {
    listsStale = false;
    triggerEntries.clear();
    moverBodies.clear();
    carriedTriggers.clear();
    for (const BodySlot& s : bodies)
        if (s.alive && s.body && s.inWorld && s.body->getBroadphaseHandle())
            moverBodies.push_back(static_cast<const btDbvtProxy*>(s.body->getBroadphaseHandle()));
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const ColliderEntry& e = entries[i];
        if (!e.alive || !e.standalone) continue;
        if (e.trigger) triggerEntries.push_back(i);
        if (isCarried(e)) carriedTriggers.push_back(i);
    }
}

namespace {

const btDbvtProxy* proxyOf(const btCollisionObject& o) {
    return static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
}

}  // namespace

const std::vector<const btDbvtProxy*>& PhysicsWorld::Impl::staticsNear(uint32_t index,
                                                                       const btVector3& lo,
                                                                       const btVector3& hi) {
    // Room to move: a customer walks out of it in about ten frames.
    constexpr btScalar kRoom = 0.25f;
    ColliderEntry& e = entries[index];
    if (e.nearKnown && e.nearMin.x() <= lo.x() && e.nearMin.y() <= lo.y() &&
        e.nearMin.z() <= lo.z() && hi.x() <= e.nearMax.x() && hi.y() <= e.nearMax.y() &&
        hi.z() <= e.nearMax.z())
        return e.nearStatics;
    // A static collider's leaf only shrinks until it moves (Bullet moves it to the tree of
    // fixed objects with its exact box), and a move places it again (staticPlaced): what meets
    // the trigger's box later meets this larger one now.
    if (!e.nearKnown) nearTriggers.push_back(index);
    e.nearKnown = true;
    e.nearMin = lo - btVector3(kRoom, kRoom, kRoom);
    e.nearMax = hi + btVector3(kRoom, kRoom, kRoom);
    e.nearStatics.clear();
    struct Collect : btDbvt::ICollide {
        Collect(const PhysicsWorld::Impl& i, std::vector<const btDbvtProxy*>& o)
            : impl(i), out(o) {}
        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            uint32_t u = co ? impl.entryOfShape(co->getCollisionShape(), -1) : kNone;
            if (u != kNone && impl.entries[u].body == kNone) out.push_back(proxy);
        }
        const PhysicsWorld::Impl& impl;
        std::vector<const btDbvtProxy*>& out;
    } collect(*this, e.nearStatics);
    const btDbvtVolume near = btDbvtVolume::FromMM(e.nearMin, e.nearMax);
    for (const btDbvt& set : broadphase->m_sets)
        set.collideTVNoStackAlloc(set.m_root, near, dbvtStack, collect);
    return e.nearStatics;
}

void PhysicsWorld::Impl::staticPlaced(uint32_t index) {
    const btDbvtProxy* proxy = proxyOf(*entries[index].standalone);
    if (!proxy || !proxy->leaf) return;
    for (uint32_t t : nearTriggers) {
        ColliderEntry& e = entries[t];
        if (Intersect(proxy->leaf->volume, btDbvtVolume::FromMM(e.nearMin, e.nearMax)))
            e.nearStatics.push_back(proxy);
    }
}

void PhysicsWorld::Impl::staticLeaving(uint32_t index) {
    const btDbvtProxy* proxy = proxyOf(*entries[index].standalone);
    for (uint32_t t : nearTriggers) std::erase(entries[t].nearStatics, proxy);
}

void PhysicsWorld::Impl::forgetNear(uint32_t index) {
    std::erase(nearTriggers, index);
}

void PhysicsWorld::Impl::detectTriggers() {
    newPairs.clear();
    if (listsStale) listTriggersAndMovers();
    // A static trigger can only meet colliders on bodies: the bodies' compounds, compared by
    // their boxes in the broadphase (the triggers carried by bodies come to it). A trigger on a
    // body can meet anything: the static colliders near it (found in the broadphase's trees
    // now and then), the bodies' compounds by their leaves' boxes, the other triggers on
    // bodies by their own boxes.
    for (uint32_t i : triggerEntries) {
        const ColliderEntry& e = entries[i];
        scratch.clear();
        TriggerCandidates found(*this, *e.standalone, i, scratch);
        if (e.body == kNone) {
            const btBroadphaseProxy* self = e.standalone->getBroadphaseHandle();
            if (!self) continue;
            for (const btDbvtProxy* p : moverBodies)
                if (TestAabbAgainstAabb2(self->m_aabbMin, self->m_aabbMax, p->m_aabbMin,
                                         p->m_aabbMax))
                    found.process(p);
        } else {
            const btDbvtVolume bounds = btDbvtVolume::FromMM(e.boxMin, e.boxMax);
            for (const btDbvtProxy* p : staticsNear(i, e.boxMin, e.boxMax))
                if (Intersect(p->leaf->volume, bounds)) found.process(p);
            for (const btDbvtProxy* p : moverBodies)
                if (p->leaf && Intersect(p->leaf->volume, bounds)) found.process(p);
            for (uint32_t k : carriedTriggers) {
                const ColliderEntry& c = entries[k];
                if (k != i && TestAabbAgainstAabb2(e.boxMin, e.boxMax, c.boxMin, c.boxMax))
                    found.process(c.standalone.get());
            }
        }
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
