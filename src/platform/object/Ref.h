#pragma once
// Weak references between scene objects and components.
//
// Every GameObject and Component has a slot in one process-wide table; a reference holds the
// slot index and the generation the slot had when the reference was made. Once the target is
// destroyed its slot's generation moves on, so every old reference reads as null instead of
// pointing at freed memory. Game code keeps only these references across frames.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sg {

class Object;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 means "no object"
    constexpr bool isNull() const { return generation == 0; }
    constexpr bool operator==(const SlotId&) const = default;
};

struct SlotIdHash {
    /// Both halves count where size_t has only 32 bits (the web build).
    size_t operator()(SlotId s) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(s.index) << 32) | s.generation);
    }
};

/// The table of live engine objects.
class ObjectRegistry {
public:
    static SlotId add(Object* object);
    static void remove(SlotId id);
    static Object* get(SlotId id) {
        if (id.generation == 0 || id.index >= s_slots.size()) return nullptr;
        const Slot& s = s_slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t liveCount() { return s_live; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialised (empty until the first object), so they are there before any object
    // and outlive every other static.
    static inline std::vector<Slot> s_slots;
    static inline std::vector<uint32_t> s_free;
    static inline size_t s_live = 0;
};

/// Untyped weak reference; Ref<T> adds the type. All refs have this one layout, which the
/// field descriptions rely on when they copy and remap references.
class RefBase {
public:
    constexpr RefBase() = default;
    explicit RefBase(SlotId id) : m_id(id) {}
    SlotId id() const { return m_id; }
    void setId(SlotId id) { m_id = id; }
    Object* object() const { return ObjectRegistry::get(m_id); }
    bool isNull() const { return object() == nullptr; }
    explicit operator bool() const { return object() != nullptr; }
    void reset() { m_id = {}; }

protected:
    SlotId m_id;
};

template <class T>
class Ref : public RefBase {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in Object.h, where Object is complete
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other.id()) {}

    /// The target, or nullptr once it is destroyed (or never was).
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
};

}  // namespace sg
