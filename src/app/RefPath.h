#pragma once
// References that scenario scripts use to name things in the running game:
//   Name              the first object of the live scenes with that name ("Panel/OK": a child)
//   #tag, #tag[i]     the first (or i-th) active object with that tag, in scene order; steps
//                     may follow ("#tag[i].Class.field")
//   Class.field...    a path through the field descriptions, starting at the single instance
//                     of a component class; a step from an object may name one of its
//                     components by class, `[i]` indexes a list. Objects also answer the
//                     steps name, tag, layer, activeSelf, activeInHierarchy, position, x, y,
//                     z and forward.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/object/ClassInfo.h"

namespace sg {

class World;
class GameObject;
class Component;

struct Resolved {
    enum class Kind { Error, Null, Object, Component, Value };
    Kind kind = Kind::Error;
    GameObject* object = nullptr;
    Component* component = nullptr;
    void* value = nullptr;  ///< Kind::Value: the field's storage
    const TypeDesc* type = nullptr;
    std::string builtin;  ///< Kind::Value for an object's own steps: the value as text
    std::string error;

    bool ok() const { return kind != Kind::Error; }
    /// The object this names (the component's object for a component).
    GameObject* asObject() const;
};

Resolved resolveRef(World& world, std::string_view ref);

/// The value as a script compares it: numbers in shortest form, "true"/"false", strings as
/// they are, "null" for an empty or destroyed reference, an object's name for a reference.
std::string valueText(const Resolved& r);

/// State as JSON: an object with its components and fields, a component's fields, or a value.
nlohmann::json dumpJson(const Resolved& r, int depth = 2);
nlohmann::json dumpObject(const GameObject& o, int depth);

}  // namespace sg
