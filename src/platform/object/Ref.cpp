/*
 * Hands out and takes back the slots behind weak references, reusing freed indices under a new
 * generation so that ids held from before no longer match.
 */
#include "platform/object/Ref.h"

namespace sg {

SlotId ObjectRegistry::add(Object* object) {
    if (s_slots.empty()) {
        s_slots.reserve(4096);
        s_slots.push_back({});  // index 0 is never handed out
    }
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        s_slots.push_back({});
    }
    s_slots[index].object = object;
    ++s_live;
    return {index, s_slots[index].generation};
}

void ObjectRegistry::remove(SlotId id) {
    if (id.index == 0 || id.index >= s_slots.size()) return;
    Slot& s = s_slots[id.index];
    if (s.generation != id.generation || !s.object) return;
    s.object = nullptr;
    --s_live;
    // Generation 0 means no object, so a wrap from 4294967295 goes to 1.
    if (++s.generation == 0) s.generation = 1;
    s_free.push_back(id.index);
}

}  // namespace sg
