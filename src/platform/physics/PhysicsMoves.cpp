// Following what moved: instead of composing the world pose of every collider on every sync,
// a sync composes and compares only the poses of colliders whose object or one of its parents
// moved since the last sync (GameObject::MoveLog). A frame's sync asks that of each collider
// (a short walk up its parents, next to the look at its fields it does anyway); a ray cast
// between frames, when few objects moved, looks instead at the colliders in the subtrees of the
// objects logged. A still scene costs next to nothing; a carried box costs its own colliders.

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

namespace {

/// Whether `o` or one of its parents moved since `position`.
bool chainMoved(const GameObject* o, uint64_t position) {
    for (; o; o = o->parent())
        if (GameObject::MoveLog::movedSince(*o, position)) return true;
    return false;
}

}  // namespace

bool PhysicsWorld::Impl::syncMoved(bool fields) {
    using Log = GameObject::MoveLog;
    if (movesRead == ~0ull) return false;
    ++posePass;
    const uint64_t since = movesRead;
    const uint64_t end = Log::end();
    // A re-parented object is logged as moved, so the colliders that may have changed bodies
    // are the ones below a moved object.
    const uint64_t hierarchy = Log::hierarchyVersion();
    const bool owners = hierarchy != seenHierarchy;
    seenHierarchy = hierarchy;
    const bool anyMoved = end != since;
    // Between frames (a ray cast) usually little has moved: the subtrees of the objects logged
    // are looked at, unless they hold more objects than there are colliders.
    if (!fields && (!anyMoved || followLogged(since, end, owners))) {
        movesRead = end;
        Log::readUpTo(end);
        return true;
    }
    if (anyMoved) {
        for (uint32_t b = 0; b < bodies.size(); ++b) {
            const GameObject* o = bodies[b].alive ? bodies[b].object.get() : nullptr;
            if (o && o->activeInHierarchy() && chainMoved(o, since)) syncBodyPose(b);
        }
    }
    if (anyMoved || fields) {
        for (uint32_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].alive) continue;
            const ColliderEntry& e = entries[i];
            const GameObject* o = e.object.get();
            if (!o) {
                removeEntry(i, true);  // the safety net: objects leave through onObjectDestroyed
                continue;
            }
            // A part of a body takes the body's scale: it looks at all its parents too.
            if (anyMoved && chainMoved(o, since)) {
                syncMovedEntry(i, owners, fields);
            } else if (fields) {
                checkColliderFields(i);
            }
        }
    }
    movesRead = end;
    Log::readUpTo(end);
    return true;
}

void PhysicsWorld::Impl::syncMovedEntry(uint32_t index, bool owners, bool full) {
    // After a re-parenting the collider may belong to another body now: then it is rebuilt.
    Collider* c = owners ? entries[index].collider.get() : nullptr;
    Rigidbody* owner = c ? c->attachedRigidbody() : nullptr;
    if (c && owner != ownerOf(entries[index]))
        rebuildEntry(index, owner);
    else
        syncEntry(index, full);
}

bool PhysicsWorld::Impl::followLogged(uint64_t since, uint64_t end, bool owners) {
    using Log = GameObject::MoveLog;
    if (Log::lostSince(since)) return false;
    size_t budget = entries.size() + bodies.size() + 16;
    for (uint64_t pos = since; pos < end; ++pos) {
        // Moved, then destroyed: the slot no longer answers and there is nothing to follow.
        auto* o = static_cast<GameObject*>(ObjectRegistry::get(Log::at(pos)));
        if (o && o->activeInHierarchy() && !syncMovedTree(*o, owners, budget)) return false;
    }
    return true;
}

bool PhysicsWorld::Impl::syncMovedTree(const GameObject& root, bool owners, size_t& budget) {
    if (budget == 0) return false;
    --budget;
    SlotId id = root.slot();
    if (id.index < objectBodies.size()) {
        for (uint32_t b = objectBodies[id.index]; b != kNone;) {
            uint32_t next = bodies[b].nextOnObject;
            if (bodies[b].object.id() == id) syncBodyPose(b);
            b = next;
        }
    }
    if (id.index < objectEntries.size()) {
        for (uint32_t i = objectEntries[id.index]; i != kNone;) {
            // A rebuilt entry goes to the front of the list, already up to date.
            uint32_t next = entries[i].nextOnObject;
            if (entries[i].object.id() == id) syncMovedEntry(i, owners, false);
            i = next;
        }
    }
    for (const auto& child : root.children())
        if (!syncMovedTree(*child, owners, budget)) return false;
    return true;
}

void PhysicsWorld::Impl::link(std::vector<uint32_t>& heads, SlotId object, uint32_t index,
                              uint32_t& next) {
    if (object.index >= heads.size()) heads.resize(object.index + 1, kNone);
    next = heads[object.index];
    heads[object.index] = index;
}

template <class Record>
void PhysicsWorld::Impl::unlink(std::vector<uint32_t>& heads, std::vector<Record>& records,
                                SlotId object, uint32_t index) {
    if (object.index >= heads.size()) return;
    for (uint32_t* at = &heads[object.index]; *at != kNone; at = &records[*at].nextOnObject) {
        if (*at != index) continue;
        *at = records[index].nextOnObject;
        records[index].nextOnObject = kNone;
        return;
    }
}

template void PhysicsWorld::Impl::unlink(std::vector<uint32_t>&, std::vector<ColliderEntry>&,
                                         SlotId, uint32_t);
template void PhysicsWorld::Impl::unlink(std::vector<uint32_t>&, std::vector<BodySlot>&, SlotId,
                                         uint32_t);

void PhysicsWorld::Impl::finishedFullSync() {
    movesRead = GameObject::MoveLog::end();
    GameObject::MoveLog::readUpTo(movesRead);
}

}  // namespace sg
