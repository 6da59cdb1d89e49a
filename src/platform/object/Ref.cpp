#include "platform/object/Ref.h"

namespace sg {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::table() {
    static std::vector<Slot> slots = [] {
        std::vector<Slot> v;
        v.reserve(4096);
        v.push_back({});  // index 0 is never handed out
        return v;
    }();
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::freeList() {
    static std::vector<uint32_t> list;
    return list;
}

SlotId ObjectRegistry::add(Object* object) {
    auto& slots = table();
    auto& free = freeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::remove(SlotId id) {
    auto& slots = table();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeList().push_back(id.index);
}

size_t ObjectRegistry::liveCount() {
    size_t n = 0;
    for (const Slot& s : table())
        if (s.object) ++n;
    return n;
}

}  // namespace sg
