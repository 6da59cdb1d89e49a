// Following what moved: instead of comparing the pose of every collider on every query, a
// sync reads the objects logged as moved since the last one and looks only at the colliders
// and bodies in their subtrees. A still scene costs nothing; a carried box costs its own
// colliders.

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

bool PhysicsWorld::Impl::syncMoved() {
    using Log = GameObject::MoveLog;
    uint64_t end = Log::end();
    if (movesRead == ~0ull || Log::lostSince(movesRead)) return false;
    for (uint64_t pos = movesRead; pos < end; ++pos) {
        // Moved, then destroyed: the slot no longer answers and there is nothing to follow.
        auto* o = static_cast<GameObject*>(ObjectRegistry::get(Log::at(pos)));
        if (o && o->activeInHierarchy()) syncMovedTree(*o);
    }
    movesRead = end;
    Log::readUpTo(end);
    return true;
}

void PhysicsWorld::Impl::syncMovedTree(const GameObject& root) {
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
            if (entries[i].object.id() == id) syncEntry(i, false);
            i = next;
        }
    }
    for (const auto& child : root.children()) syncMovedTree(*child);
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
