/*
 * Turns field values into JSON and back: write() and read() switch on the same FieldKind and have
 * to agree on the form of each. Lists recurse into their elements, and references become paths:
 * pathOf() climbs from an object and names each level with step(), and resolve() walks the steps
 * down again. Both directions count same-named siblings and same-class components in list order,
 * so the counting has to change on both sides together. No state is kept between calls; the
 * RefContext passed in decides where a reference is measured from.
 */
#include "platform/save/SaveValues.h"

#include <cmath>
#include <limits>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg::savevalues {

namespace {

json floats(std::initializer_list<float> values) {
    json a = json::array();
    for (float v : values) a.push_back(v);
    return a;
}

/// A number a float holds: a larger one (1e39) would not become a float at all.
bool isFloat(const json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

bool readFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    // All n numbers are checked before the first is stored, so [1, 2, "x"] leaves the vector as it
    // was.
    for (size_t i = 0; i < n; ++i)
        if (!isFloat(j[i])) return false;
    for (size_t i = 0; i < n; ++i) out[i] = j[i].get<float>();
    return true;
}

const std::vector<std::unique_ptr<GameObject>>& siblingsOf(const GameObject& o) {
    if (const GameObject* parent = o.parent()) return parent->children();
    return o.scene()->roots();
}

/// Index of `c` among the components of its object of the same class.
int componentIndex(const Component& c) {
    int n = 0;
    for (const auto& other : c.gameObject()->components()) {
        if (other.get() == &c) return n;
        if (other->classInfo().name == c.classInfo().name) ++n;
    }
    return n;
}

// The reverse of componentIndex(): n advances only on a component of the right class, because the
// name test comes first. An index past the last one, or a negative one, finds nothing.
Component* componentOf(const GameObject& o, std::string_view className, int64_t index) {
    int64_t n = 0;
    for (const auto& c : o.components())
        if (c->classInfo().name == className && n++ == index) return c.get();
    return nullptr;
}

// Null is written for an empty reference and also for a target that no path can lead back to, such
// as one outside any scene; readRef() then clears the reference.
json writeRef(const RefBase& ref, const RefContext& ctx) {
    Object* target = ref.object();
    if (!target) return nullptr;
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    const Component* component = nullptr;
    if (!object) {
        component = dynamic_cast<const Component*>(target);
        object = component ? component->gameObject() : nullptr;
    }
    if (!object || !object->scene()) return nullptr;
    json out = json::object();
    // The inside of the saved object is tested first because its parts can also pass the scene
    // test. Written as a scene path, a reference to an own part would not be tied to the copy the
    // restore makes.
    if (ctx.self && (object == ctx.self || object->isChildOf(ctx.self)))
        out["self"] = pathOf(*object, ctx.self);
    else if (object->scene() == ctx.scene)
        out["scene"] = pathOf(*object, nullptr);
    else if (ctx.world && object->scene() == &ctx.world->templates())
        out["templates"] = pathOf(*object, nullptr);
    else
        return nullptr;  // the persistent scene or another world: not kept
    if (component) {
        out["class"] = component->classInfo().name;
        int index = componentIndex(*component);
        if (index > 0) out["index"] = index;
    }
    return out;
}

// Only a null or a fully resolved target touches ref; each failure returns before setId(), so the
// reference keeps its earlier value.
bool readRef(const json& j, RefBase& ref, const RefContext& ctx, std::string& error) {
    if (j.is_null()) {
        ref.reset();
        return true;
    }
    if (!j.is_object()) {
        error = "a reference must be an object or null";
        return false;
    }
    GameObject* object = nullptr;
    // A place counts only when the context has something to measure from; otherwise the next one
    // is tried, and with none left the value is refused.
    if (j.contains("self") && ctx.self) {
        // The saved object itself is reached by an empty path.
        const json& path = j["self"];
        if (path.is_array() && path.empty())
            object = const_cast<GameObject*>(ctx.self);
        else
            object = resolve(ctx.self->children(), path, error);
    } else if (j.contains("scene") && ctx.scene) {
        object = resolve(ctx.scene->roots(), j["scene"], error);
    } else if (j.contains("templates") && ctx.world) {
        object = resolve(ctx.world->templates().roots(), j["templates"], error);
    } else {
        error = "a reference names no place";
        return false;
    }
    if (!object) return false;
    if (!j.contains("class")) {
        ref.setId(object->slot());
        return true;
    }
    // Checked up front because the JSON library throws when a value is taken as the wrong type.
    if (!j["class"].is_string() || (j.contains("index") && !j["index"].is_number_integer())) {
        error = "a reference's class must be text and its index a whole number";
        return false;
    }
    const std::string className = j["class"].get<std::string>();
    Component* c = componentOf(*object, className, j.value("index", int64_t{0}));
    if (!c) {
        error = "'" + object->name() + "' has no " + briefText(className);
        return false;
    }
    ref.setId(c->slot());
    return true;
}

}  // namespace

bool write(void* p, const TypeDesc* t, const RefContext& ctx, json& out) {
    switch (t->kind) {
        case FieldKind::Bool:
            out = *static_cast<const bool*>(p);
            return true;
        case FieldKind::Int:
            out = *static_cast<const int32_t*>(p);
            return true;
        case FieldKind::Float:
            out = *static_cast<const float*>(p);
            return true;
        case FieldKind::String:
            out = *static_cast<const std::string*>(p);
            return true;
        case FieldKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(p);
            out = floats({v.x, v.y});
            return true;
        }
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(p);
            out = floats({v.x, v.y, v.z});
            return true;
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(p);
            out = floats({c.r, c.g, c.b, c.a});
            return true;
        }
        case FieldKind::Ref:
            out = writeRef(*static_cast<const RefBase*>(p), ctx);
            return true;
        case FieldKind::List: {
            out = json::array();
            size_t n = t->size(p);
            for (size_t i = 0; i < n; ++i) {
                json element;
                // One element that cannot be saved gives up the whole list; leaving out that
                // element alone would shift the ones after it.
                if (!write(t->at(p, i), t->element, ctx, element)) return false;
                out.push_back(std::move(element));
            }
            return true;
        }
        case FieldKind::Event:
            return false;
    }
    return false;
}

// A break means that the JSON has the wrong type or range and leads to the shared message at the
// end; cases with a message of their own return directly.
bool read(const json& j, void* p, const TypeDesc* t, const RefContext& ctx, std::string& error) {
    switch (t->kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) break;
            *static_cast<bool*>(p) = j.get<bool>();
            return true;
        case FieldKind::Int: {
            // Whole numbers only: 3.0 is parsed as a floating-point number and is refused. The
            // 64-bit step lets 3000000000 be seen as too large instead of being cut to 32 bits.
            if (!j.is_number_integer()) break;
            const auto v = j.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                break;
            *static_cast<int32_t*>(p) = static_cast<int32_t>(v);
            return true;
        }
        case FieldKind::Float:
            if (!isFloat(j)) break;
            *static_cast<float*>(p) = j.get<float>();
            return true;
        case FieldKind::String:
            if (!j.is_string()) break;
            *static_cast<std::string*>(p) = j.get<std::string>();
            return true;
        case FieldKind::Vec2:
            // The members are filled as an array that starts at x, so they have to stay adjacent
            // floats in the order write() uses; the same goes for Vec3 and Color.
            if (!readFloats(j, &static_cast<Vec2*>(p)->x, 2)) break;
            return true;
        case FieldKind::Vec3:
            if (!readFloats(j, &static_cast<Vec3*>(p)->x, 3)) break;
            return true;
        case FieldKind::Color:
            if (!readFloats(j, &static_cast<Color*>(p)->r, 4)) break;
            return true;
        case FieldKind::Ref:
            return readRef(j, *static_cast<RefBase*>(p), ctx, error);
        case FieldKind::List: {
            if (!j.is_array()) break;
            if (!t->resize(p, j.size())) {
                error = "a list of " + std::to_string(j.size()) + " for a fixed list of " +
                        std::to_string(t->size(p));
                return false;
            }
            bool ok = true;
            // read() stands before "&& ok" so that the elements after a bad one are still read;
            // error then holds the last failure.
            for (size_t i = 0; i < j.size(); ++i)
                ok = read(j[i], t->at(p, i), t->element, ctx, error) && ok;
            return ok;
        }
        case FieldKind::Event:
            error = "events are not saved";
            return false;
    }
    error = "a value of the wrong type: " + brief(j);
    return false;
}

std::string briefText(std::string_view text) {
    constexpr size_t kMost = 60;
    if (text.size() <= kMost) return std::string(text);
    return std::string(text.substr(0, kMost)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string brief(const json& j) {
    if (j.is_array()) return "a list of " + std::to_string(j.size());
    if (j.is_object()) return "an object of " + std::to_string(j.size()) + " members";
    if (j.is_string()) return "\"" + briefText(j.get_ref<const std::string&>()) + "\"";
    return j.dump();  // a number, true, false or null: short
}

std::string briefPath(const json& path) {
    if (!path.is_array()) return brief(path);
    constexpr size_t kMostSteps = 8;
    std::string out;
    // A path of ten steps shows the first eight and then "/... (10 steps)". A step of the wrong
    // form is shown in parentheses, since paths that resolve() refuses are described here too.
    for (size_t i = 0; i < path.size() && i < kMostSteps; ++i) {
        const json& s = path[i];
        if (i > 0) out += '/';
        if (s.is_string())
            out += briefText(s.get_ref<const std::string&>());
        else if (s.is_array() && s.size() == 2 && s[0].is_string() && s[1].is_number_integer())
            out += briefText(s[0].get_ref<const std::string&>()) + "[" + s[1].dump() + "]";
        else
            out += "(" + brief(s) + ")";
    }
    if (path.size() > kMostSteps) out += "/... (" + std::to_string(path.size()) + " steps)";
    return out.empty() ? std::string("(the object itself)") : out;
}

int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string are text and do not nest. A backslash makes the next character
        // plain, so an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit is tested only when depth reaches a new maximum: with a limit of 64 the
            // 65th open bracket returns 65, so the caller tests for a result above the limit.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Of siblings Box, Lid, Box the first gives "Box" and the last ["Box", 1]; the Lid is not counted.
json step(const GameObject& o) {
    int n = 0;
    for (const auto& sibling : siblingsOf(o)) {
        if (sibling.get() == &o) break;
        if (sibling->name() == o.name()) ++n;
    }
    if (n == 0) return o.name();
    return json::array({o.name(), n});
}

json pathOf(const GameObject& o, const GameObject* base) {
    std::vector<const GameObject*> chain;
    // Collected from o upwards and then written in reverse, so the path starts next to base. When
    // o is base the path is empty, which readRef() takes under "self" as the object itself.
    for (const GameObject* g = &o; g && g != base; g = g->parent()) chain.push_back(g);
    json path = json::array();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path.push_back(step(**it));
    return path;
}

// Each step searches one level: ["Shelf", ["Slot", 2]] takes the first Shelf in level and then the
// third Slot among its children. An empty path names nothing in the list and is refused.
GameObject* resolve(const std::vector<std::unique_ptr<GameObject>>& level, const json& path,
                    std::string& error) {
    if (!path.is_array() || path.empty()) {
        error = "a path must be a list of steps";
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>* here = &level;
    GameObject* found = nullptr;
    for (const json& s : path) {
        std::string name;
        int64_t index = 0;
        if (s.is_string()) {
            name = s.get<std::string>();
        } else if (s.is_array() && s.size() == 2 && s[0].is_string() && s[1].is_number_integer()) {
            name = s[0].get<std::string>();
            index = s[1].get<int64_t>();
        } else {
            error = "a path step must be a name or [name, n]";
            return nullptr;
        }
        // Cleared at each step, or a missing name would leave the object from the step before as
        // the result.
        found = nullptr;
        int64_t n = 0;
        for (const auto& o : *here)
            if (o->name() == name && n++ == index) {
                found = o.get();
                break;
            }
        if (!found) {
            error = "no object at " + briefPath(path);
            return nullptr;
        }
        here = &found->children();
    }
    return found;
}

}  // namespace sg::savevalues
