// Which colliders exist and which body each belongs to, kept up to date from what the
// components report: a collider that starts is built at the next sync, a rigid body switched
// on or off has the colliders below it look again for their body. Only the first sync walks
// the whole scene. (Colliders that stop leave at once: PhysicsWorld::colliderStopped.)

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

void PhysicsWorld::Impl::walkScene() {
    ++stats.sceneWalks;
    ++walkStamp;
    walkNeeded = false;
    seenHierarchy = GameObject::MoveLog::hierarchyVersion();
    startedColliders.clear();
    switchedTrees.clear();
    world.forEachLiveObject([this](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (size_t i = 0; i < o.components().size(); ++i) {
            auto* c = dynamic_cast<Collider*>(o.components()[i].get());
            if (c && c->enabled()) placeCollider(*c);
        }
    });
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].alive && entries[i].stamp != walkStamp) removeEntry(i, true);
    ignoredMayBeGone = true;
}

void PhysicsWorld::Impl::placeCollider(Collider& c) {
    Rigidbody* owner = c.attachedRigidbody();
    uint32_t idx = findEntry(c);
    if (idx == kNone) {
        idx = addEntry(c, owner);
    } else if (ownerOf(entries[idx]) != owner) {
        rebuildEntry(idx, owner);
        idx = findEntry(c);
    }
    entries[idx].stamp = walkStamp;
}

void PhysicsWorld::Impl::noteStarted(Collider& c) {
    if (walkNeeded) return;
    if (startedColliders.size() >= kMaxNoted) {
        walkNeeded = true;
        return;
    }
    startedColliders.emplace_back(&c);
}

void PhysicsWorld::Impl::noteSwitched(Rigidbody& rb) {
    if (walkNeeded || !rb.gameObject()) return;
    if (switchedTrees.size() >= kMaxNoted) {
        walkNeeded = true;
        return;
    }
    switchedTrees.emplace_back(rb.gameObject());
}

void PhysicsWorld::Impl::applyNoted() {
    // Bodies first: a collider started below a body switched on joins it either way.
    for (size_t k = 0; k < switchedTrees.size(); ++k)
        if (const GameObject* o = switchedTrees[k].get(); o && o->activeInHierarchy())
            checkOwners(*o);
    switchedTrees.clear();
    for (size_t k = 0; k < startedColliders.size(); ++k)
        if (Collider* c = startedColliders[k].get(); c && c->isActiveAndEnabled())
            placeCollider(*c);
    startedColliders.clear();
}

void PhysicsWorld::Impl::checkOwners(const GameObject& root) {
    SlotId id = root.slot();
    if (id.index < objectEntries.size()) {
        for (uint32_t i = objectEntries[id.index]; i != kNone;) {
            // A rebuilt entry goes to the front of the list, already right.
            uint32_t next = entries[i].nextOnObject;
            if (entries[i].object.id() == id) {
                if (Collider* c = entries[i].collider.get()) {
                    Rigidbody* owner = c->attachedRigidbody();
                    if (owner != ownerOf(entries[i])) rebuildEntry(i, owner);
                }
            }
            i = next;
        }
    }
    for (const auto& child : root.children()) checkOwners(*child);
}

}  // namespace sg
