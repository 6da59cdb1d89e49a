#pragma once
// One description per component class: its fields (name, member, whether the scene save keeps
// it) and the operations that scene controls, delayed calls and scenario scripts call by name.
// Copying templates, remapping references, the scene save, scenario queries and state dumps all
// read this one description; no second list of the same fields exists anywhere.

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Ref.h"

namespace sg {

class Component;
class Routine;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Ref, List, Event };

/// How to reach the values of one C++ type; lists describe their element type too.
struct TypeDesc {
    FieldKind kind;
    const TypeDesc* element = nullptr;        ///< for lists
    size_t (*size)(const void*) = nullptr;    ///< for lists
    void* (*at)(void*, size_t) = nullptr;     ///< for lists
    bool (*resize)(void*, size_t) = nullptr;  ///< for lists: false for fixed-size arrays
};

/// One persistent call of an event: an operation of a component, called by name.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    std::string argument;  ///< fixed argument text; empty: the event's own value is passed
};

/// An event that scene controls raise (button click, slider or field change). Its persistent
/// calls are copied with templates and remapped; runtime listeners are not copied.
class Event {
public:
    Event() = default;
    Event(const Event& o) : m_calls(o.m_calls) {}
    Event& operator=(const Event& o) {
        m_calls = o.m_calls;
        return *this;
    }
    void addCall(Ref<Component> target, std::string method, std::string argument = {});
    void addListener(std::function<void(std::string_view)> fn) {
        m_listeners.push_back(std::move(fn));
    }
    /// Calls every persistent call, then every listener; `value` is the event's own value
    /// as text ("" for a click).
    void invoke(std::string_view value = {}) const;
    std::vector<PersistentCall>& calls() { return m_calls; }
    const std::vector<PersistentCall>& calls() const { return m_calls; }

private:
    std::vector<PersistentCall> m_calls;
    std::vector<std::function<void(std::string_view)>> m_listeners;
};

template <class T>
struct TypeOf;

template <>
struct TypeOf<bool> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Bool};
        return &d;
    }
};
template <>
struct TypeOf<int32_t> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Int};
        return &d;
    }
};
template <>
struct TypeOf<float> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Float};
        return &d;
    }
};
template <>
struct TypeOf<std::string> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::String};
        return &d;
    }
};
template <>
struct TypeOf<Vec2> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Vec2};
        return &d;
    }
};
template <>
struct TypeOf<Vec3> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Vec3};
        return &d;
    }
};
template <>
struct TypeOf<Color> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Color};
        return &d;
    }
};
template <>
struct TypeOf<Event> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Event};
        return &d;
    }
};
template <class T>
struct TypeOf<Ref<T>> {
    static const TypeDesc* get() {
        static TypeDesc d{FieldKind::Ref};
        return &d;
    }
};
template <class E>
struct TypeOf<std::vector<E>> {
    static const TypeDesc* get() {
        static TypeDesc d{
            FieldKind::List, TypeOf<E>::get(),
            [](const void* p) { return static_cast<const std::vector<E>*>(p)->size(); },
            [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(p))[i]; },
            [](void* p, size_t n) {
                static_cast<std::vector<E>*>(p)->resize(n);
                return true;
            }};
        return &d;
    }
};
template <class E, size_t N>
struct TypeOf<std::array<E, N>> {
    static const TypeDesc* get() {
        static TypeDesc d{
            FieldKind::List, TypeOf<E>::get(), [](const void*) { return N; },
            [](void* p, size_t i) -> void* { return &(*static_cast<std::array<E, N>*>(p))[i]; },
            [](void*, size_t n) { return n == N; }};
        return &d;
    }
};

struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    bool saved = false;  ///< kept by the scene save
    std::function<void*(Component&)> address;
    /// A number field's meaning: what it can hold (a count, an index). A saved value read back
    /// outside it is brought to the nearest end.
    bool ranged = false;
    double min = 0;
    double max = 0;
    /// A reference (or a list of them) the scene builder must set: empty once the scene is
    /// built, it can only be a wiring mistake (see Wiring.h).
    bool required = false;
};

/// Arguments of an operation called by name, as text ("12", "0.5", "true", "GamePlay_Manager").
using MethodArgs = std::span<const std::string>;

struct MethodDesc {
    /// What the one argument of an operation is, so that callers can check it first.
    enum class Arg { None, Int, Float, Bool, String };
    std::string name;
    int arity = 0;
    std::function<void(Component&, MethodArgs)> call;
    Arg arg = Arg::None;
};

struct ClassInfo {
    std::string name;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;

    const FieldDesc* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodDesc* method(std::string_view n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

namespace detail {
int32_t parseIntArg(MethodArgs a);
float parseFloatArg(MethodArgs a);
bool parseBoolArg(MethodArgs a);
std::string stringArg(MethodArgs a);
void startRoutineOn(Component& c, Routine r);
}  // namespace detail

/// Builds a ClassInfo from member pointers; used in each component's `describe`.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    template <class M>
    ClassBuilder& field(const char* name, M T::*member, bool saved = false) {
        m_info.fields.push_back({name, TypeOf<M>::get(), saved, [member](Component& c) -> void* {
                                     return &(static_cast<T&>(c).*member);
                                 }});
        return *this;
    }
    /// A field the scene save keeps.
    template <class M>
    ClassBuilder& saved(const char* name, M T::*member) {
        return field(name, member, true);
    }
    /// The values the field added last can mean (a number field: `min` to `max`).
    ClassBuilder& range(double min, double max) {
        FieldDesc& f = m_info.fields.back();
        f.ranged = true;
        f.min = min;
        f.max = max;
        return *this;
    }

    /// The reference (or list of references) added last must be set by the scene builder.
    ClassBuilder& required() {
        FieldDesc& f = m_info.fields.back();
        const TypeDesc* t = f.type->kind == FieldKind::List ? f.type->element : f.type;
        if (t->kind != FieldKind::Ref) std::abort();  // only references are wired
        f.required = true;
        return *this;
    }

    ClassBuilder& method(const char* name, void (T::*fn)()) {
        m_info.methods.push_back(
            {name, 0, [fn](Component& c, MethodArgs) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    ClassBuilder& method(const char* name, void (T::*fn)(int32_t)) {
        m_info.methods.push_back(
            {name, 1,
             [fn](Component& c, MethodArgs a) { (static_cast<T&>(c).*fn)(detail::parseIntArg(a)); },
             MethodDesc::Arg::Int});
        return *this;
    }
    ClassBuilder& method(const char* name, void (T::*fn)(float)) {
        m_info.methods.push_back({name, 1,
                                  [fn](Component& c, MethodArgs a) {
                                      (static_cast<T&>(c).*fn)(detail::parseFloatArg(a));
                                  },
                                  MethodDesc::Arg::Float});
        return *this;
    }
    ClassBuilder& method(const char* name, void (T::*fn)(bool)) {
        m_info.methods.push_back({name, 1,
                                  [fn](Component& c, MethodArgs a) {
                                      (static_cast<T&>(c).*fn)(detail::parseBoolArg(a));
                                  },
                                  MethodDesc::Arg::Bool});
        return *this;
    }
    /// An operation taking text, by value or by reference.
    template <class S>
    requires std::is_same_v<std::remove_cvref_t<S>, std::string> ClassBuilder& method(
        const char* name, void (T::*fn)(S)) {
        m_info.methods.push_back(
            {name, 1,
             [fn](Component& c, MethodArgs a) { (static_cast<T&>(c).*fn)(detail::stringArg(a)); },
             MethodDesc::Arg::String});
        return *this;
    }
    /// A routine called by name is started on the component.
    ClassBuilder& method(const char* name, Routine (T::*fn)(std::string)) {
        m_info.methods.push_back({name, 1,
                                  [fn](Component& c, MethodArgs a) {
                                      detail::startRoutineOn(
                                          c, (static_cast<T&>(c).*fn)(detail::stringArg(a)));
                                  },
                                  MethodDesc::Arg::String});
        return *this;
    }

private:
    ClassInfo& m_info;
};

}  // namespace sg
