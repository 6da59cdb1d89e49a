#pragma once
// Base of everything that lives in a scene and can be referred to weakly.

#include <type_traits>

#include "platform/object/Ref.h"

namespace sg {

class Object {
public:
    Object() : m_slot(ObjectRegistry::add(this)) {}
    /// A copy is a new object with a slot of its own.
    Object(const Object&) : m_slot(ObjectRegistry::add(this)) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectRegistry::remove(m_slot); }

    SlotId slot() const { return m_slot; }

private:
    SlotId m_slot;
};

template <class T>
Ref<T>::Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->slot() : SlotId{}) {}

}  // namespace sg
