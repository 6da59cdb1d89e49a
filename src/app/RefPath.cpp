/*
 * Turns the text references of scenario scripts into places in the running game and prints what
 * they reach as text or JSON. resolveRef finds the starting point by tag, by whole name or by the
 * first step, and walkSteps goes on from there, carrying a Resolved that holds the current place
 * or an error. Field steps follow the class descriptions, so a Value is a raw pointer into live
 * storage plus its type; it must be read before the game can destroy or move what it points to.
 * valueText and dumpJson do that reading, with the type choosing the cast.
 */
#include "app/RefPath.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

namespace {

// One part of a path between dots: "slots[1][2]" is the name "slots" with the indices 1 and 2,
// applied in that order.
struct Step {
    std::string name;
    std::vector<size_t> indices;
};

// Splits a path into steps: "Shop.items[2].price" gives Shop, items with index 2, and price. On
// failure `out` may hold the steps read so far, so callers use it only when this returns true.
bool parseSteps(std::string_view s, std::vector<Step>& out, std::string& error) {
    size_t i = 0;
    while (i < s.size()) {
        Step st;
        size_t start = i;
        while (i < s.size() && s[i] != '.' && s[i] != '[') ++i;
        st.name = std::string(s.substr(start, i - start));
        while (i < s.size() && s[i] == '[') {
            size_t close = s.find(']', i);
            if (close == std::string_view::npos) {
                error = "missing ']' in '" + std::string(s) + "'";
                return false;
            }
            size_t idx = 0;
            auto r = std::from_chars(s.data() + i + 1, s.data() + close, idx);
            // The number must fill the brackets exactly: "[]", "[-1]", "[2x]" and a number too
            // large for size_t all end here.
            if (r.ec != std::errc{} || r.ptr != s.data() + close) {
                error = "bad index in '" + std::string(s) + "'";
                return false;
            }
            st.indices.push_back(idx);
            i = close + 1;
        }
        // Only the first step is refused for having no name, because resolveRef needs it to find a
        // starting point; ".x" and "[0]" fail here.
        if (st.name.empty() && out.empty()) {
            error = "empty reference";
            return false;
        }
        out.push_back(std::move(st));
        if (i < s.size() && s[i] == '.') ++i;
    }
    return true;
}

// Kind::Error is the default of a new Resolved, so filling in the message is enough to make ok()
// false.
Resolved fail(std::string e) {
    Resolved r;
    r.error = std::move(e);
    return r;
}

// Sorts an object pointer into the kind that walkSteps branches on. A null pointer gives
// Kind::Null, which counts as ok(): a reference that holds nothing is a valid answer, and only a
// further step from it is an error.
Resolved fromObject(Object* o) {
    Resolved r;
    if (!o) {
        r.kind = Resolved::Kind::Null;
        return r;
    }
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        r.kind = Resolved::Kind::Object;
        r.object = g;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        r.kind = Resolved::Kind::Component;
        r.component = c;
        // The owner is filled in next to the component, but `kind` decides which of the two
        // pointers the next step uses.
        r.object = c->gameObject();
    }
    return r;
}

/// A Value of kind Ref turns into what it refers to.
Resolved settle(Resolved r) {
    // Without this a path would stop at the reference itself, and a step such as "target.name"
    // would be refused as a step into a value.
    if (r.kind == Resolved::Kind::Value && r.type && r.type->kind == FieldKind::Ref)
        return fromObject(static_cast<RefBase*>(r.value)->object());
    return r;
}

// Picks entry `i` of a list field; `where` only serves the messages. An object's own values, such
// as its position, carry no type and so fail the first check. In a list of 3 entries the indices 0
// to 2 pass and 3 is past the end.
Resolved index(const Resolved& r, size_t i, const std::string& where) {
    if (r.kind != Resolved::Kind::Value || !r.type || r.type->kind != FieldKind::List)
        return fail("'" + where + "' is not a list");
    size_t n = r.type->size(r.value);
    if (i >= n)
        return fail("index " + std::to_string(i) + " is past the end of '" + where + "' (" +
                    std::to_string(n) + " entries)");
    Resolved e;
    e.kind = Resolved::Kind::Value;
    e.value = r.type->at(r.value, i);
    e.type = r.type->element;
    // A list may hold references, so the entry is settled like a plain field, and
    // "targets[0].name" can go on into the object.
    return settle(e);
}

// Answers one step from an object. The fixed words are tried first, then component classes, then
// children, so a child called "tag" or "x" cannot be reached by this step. The fixed words are
// returned as text in `builtin` with no type, which ends the path: nothing can be indexed or
// stepped into after them.
Resolved objectStep(GameObject& o, const std::string& name) {
    Resolved r;
    r.kind = Resolved::Kind::Value;
    if (name == "name") {
        r.builtin = o.name();
    } else if (name == "tag") {
        r.builtin = o.tag();
    } else if (name == "layer") {
        r.builtin = std::to_string(o.layer());
    } else if (name == "activeSelf") {
        r.builtin = o.activeSelf() ? "true" : "false";
    } else if (name == "activeInHierarchy") {
        r.builtin = o.activeInHierarchy() ? "true" : "false";
    } else if (name == "position") {
        Vec3 p = o.position();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%g,%g,%g", p.x, p.y, p.z);
        r.builtin = buf;
    } else if (name == "forward") {
        Vec3 f = o.forward();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%g,%g,%g", f.x, f.y, f.z);
        r.builtin = buf;
    } else if (name == "x" || name == "y" || name == "z") {
        Vec3 p = o.position();
        float v = name == "x" ? p.x : (name == "y" ? p.y : p.z);
        char buf[32];
        // to_chars writes the shortest text that reads back as the same float, so 0.1f gives
        // "0.1". It adds no terminating zero, hence the assign up to res.ptr.
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        r.builtin.assign(buf, res.ptr);
    } else if (Component* c = o.getComponentByClass(name)) {
        return fromObject(c);
    } else if (GameObject* child = o.find(name)) {
        return fromObject(child);
    } else {
        return fail("object '" + o.name() + "' has no component or child '" + name + "'");
    }
    return r;
}

// Answers one step from a component. Its own fields win over the object's other components, so a
// field hides a component class of the same name.
Resolved componentStep(Component& c, const std::string& name) {
    const FieldDesc* f = c.classInfo().field(name);
    if (!f) {
        // A component step may go on to its object's other components.
        if (GameObject* o = c.gameObject())
            if (Component* other = o->getComponentByClass(name)) return fromObject(other);
        return fail(c.classInfo().name + " has no field '" + name + "'");
    }
    Resolved r;
    r.kind = Resolved::Kind::Value;
    // The address lies inside this very component, so the Value reads the field's current content
    // and does not keep the component alive.
    r.value = f->address(c);
    r.type = f->type;
    return settle(r);
}

// Writes a field as the text that scripts compare. `p` is untyped, so `t` must describe exactly
// what is stored there; each cast relies on it. Lists and events give their number of entries: a
// list of 3 reads "3".
std::string fieldText(void* p, const TypeDesc* t) {
    char buf[128];
    switch (t->kind) {
        case FieldKind::Bool:
            return *static_cast<bool*>(p) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(*static_cast<int32_t*>(p));
        case FieldKind::Float: {
            auto r = std::to_chars(buf, buf + sizeof buf, *static_cast<float*>(p));
            return std::string(buf, r.ptr);
        }
        case FieldKind::String:
            return *static_cast<std::string*>(p);
        case FieldKind::Vec2: {
            auto v = *static_cast<Vec2*>(p);
            std::snprintf(buf, sizeof buf, "%g,%g", v.x, v.y);
            return buf;
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<Vec3*>(p);
            std::snprintf(buf, sizeof buf, "%g,%g,%g", v.x, v.y, v.z);
            return buf;
        }
        case FieldKind::Color: {
            auto v = *static_cast<Color*>(p);
            std::snprintf(buf, sizeof buf, "%g,%g,%g,%g", v.r, v.g, v.b, v.a);
            return buf;
        }
        case FieldKind::Ref: {
            Object* o = static_cast<RefBase*>(p)->object();
            if (!o) return "null";
            if (auto* g = dynamic_cast<GameObject*>(o)) return g->name();
            if (auto* c = dynamic_cast<Component*>(o))
                return c->gameObject() ? c->gameObject()->name() : c->classInfo().name;
            return "?";
        }
        case FieldKind::List:
            return std::to_string(t->size(p));
        case FieldKind::Event:
            return std::to_string(static_cast<Event*>(p)->calls().size());
    }
    return {};
}

// Builds JSON from a field, calling itself for the entries of a list, so nested lists become
// nested arrays. Kinds without a case of their own, such as vectors and colors, become the
// comma-separated string of fieldText: a Vec2 of 1 and 2.5 is "1,2.5".
nlohmann::json fieldJson(void* p, const TypeDesc* t) {
    switch (t->kind) {
        case FieldKind::Bool:
            return *static_cast<bool*>(p);
        case FieldKind::Int:
            return *static_cast<int32_t*>(p);
        case FieldKind::Float:
            return *static_cast<float*>(p);
        case FieldKind::String:
            return *static_cast<std::string*>(p);
        case FieldKind::Ref: {
            // A reference is written as a name and not followed into the object, so two objects
            // that refer to each other cannot make the dump endless.
            std::string s = fieldText(p, t);
            return s == "null" ? nlohmann::json(nullptr) : nlohmann::json(s);
        }
        case FieldKind::List: {
            auto a = nlohmann::json::array();
            size_t n = t->size(p);
            for (size_t i = 0; i < n; ++i) a.push_back(fieldJson(t->at(p, i), t->element));
            return a;
        }
        case FieldKind::Event: {
            auto a = nlohmann::json::array();
            // Each call becomes "Class.method", or "null.method" when its target is gone or was
            // not set.
            for (auto& c : static_cast<Event*>(p)->calls())
                a.push_back((c.target.get() ? c.target->classInfo().name : std::string("null")) +
                            "." + c.method);
            return a;
        }
        default:
            return fieldText(p, t);
    }
}

// Lists the fields found in the class description; a member that is not described there does not
// appear.
nlohmann::json componentJson(Component& c) {
    nlohmann::json j;
    j["class"] = c.classInfo().name;
    j["enabled"] = c.enabled();
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& f : c.classInfo().fields) fields[f.name] = fieldJson(f.address(c), f.type);
    j["fields"] = fields;
    return j;
}

}  // namespace

namespace {
/// Goes on from `cur` through steps[from...]; `where` names the path so far for errors.
Resolved walkSteps(Resolved cur, const std::vector<Step>& steps, size_t from, std::string where);
}  // namespace

GameObject* Resolved::asObject() const {
    if (kind == Kind::Object) return object;
    if (kind == Kind::Component) return component ? component->gameObject() : nullptr;
    return nullptr;
}

// Finds what `ref` names right now, or returns an Error with a message. The order of the attempts
// decides ties: a whole object name comes first, then the class of the first step, then an object
// with that step's name. So "Shop" alone prefers the object called Shop, while "Shop.gold" starts
// at a component of class Shop if there is one.
Resolved resolveRef(World& world, std::string_view ref) {
    if (ref.empty()) return fail("empty reference");
    if (ref[0] == '#') {
        // "#tag[i].steps": the steps go on from the tagged object (a tag holds no point).
        std::string_view head = ref, rest;
        if (size_t dot = ref.find('.'); dot != std::string_view::npos) {
            head = ref.substr(0, dot);
            rest = ref.substr(dot + 1);
        }
        if (!rest.empty()) {
            // `head` has no dot left, so this inner call goes straight to the tag lookup below and
            // does not recurse again.
            Resolved tagged = resolveRef(world, head);
            if (!tagged.ok()) return tagged;
            std::vector<Step> more;
            std::string error;
            if (!parseSteps(rest, more, error)) return fail(error);
            return walkSteps(tagged, more, 0, std::string(head));
        }
        std::string tag(ref.substr(1));
        // A tag without brackets means the first match, index 0.
        size_t want = 0;
        size_t br = tag.find('[');
        if (br != std::string::npos) {
            auto r = std::from_chars(tag.data() + br + 1, tag.data() + tag.size() - 1, want);
            if (r.ec != std::errc{} || tag.back() != ']')
                return fail("bad tag index in '" + std::string(ref) + "'");
            tag.resize(br);
        }
        auto all = world.findAllWithTag(tag);
        // Indices count from 0: with two objects found, "#enemy[1]" is the last one and
        // "#enemy[2]" gives this error.
        if (want >= all.size())
            return fail("no active object #" + std::to_string(want) + " with tag '" + tag + "' (" +
                        std::to_string(all.size()) + " found)");
        return fromObject(all[want]);
    }
    // A whole name first: object names may contain anything but they rarely hold dots.
    if (GameObject* byName = world.findByName(ref)) return fromObject(byName);
    std::vector<Step> steps;
    std::string error;
    if (!parseSteps(ref, steps, error)) return fail(error);

    Resolved cur;
    const std::string& first = steps[0].name;
    if (Component* c = world.findComponentByClass(first)) {
        cur = fromObject(c);
    } else if (size_t slash = first.find('/'); slash != std::string::npos) {
        // Only the first slash splits the name: "Panel/Row/OK" looks up "Panel" in the world and
        // passes "Row/OK" to its find.
        GameObject* root = world.findByName(first.substr(0, slash));
        GameObject* o = root ? root->find(first.substr(slash + 1)) : nullptr;
        if (!o) return fail("no object '" + first + "'");
        cur = fromObject(o);
    } else if (GameObject* o = world.findByName(first)) {
        cur = fromObject(o);
    } else {
        return fail("no object or component class named '" + first + "'");
    }
    std::string where = first;
    for (size_t i : steps[0].indices) {
        cur = index(cur, i, where);
        if (!cur.ok()) return cur;
    }
    return walkSteps(cur, steps, 1, where);
}

namespace {

// Applies each step's name and then its indices, and stops at the first error. `where` grows by
// ".name" per step, without indices, so messages show how far the path got.
Resolved walkSteps(Resolved cur, const std::vector<Step>& steps, size_t from, std::string where) {
    for (size_t s = from; s < steps.size(); ++s) {
        const Step& st = steps[s];
        where += "." + st.name;
        switch (cur.kind) {
            case Resolved::Kind::Object:
                cur = objectStep(*cur.object, st.name);
                break;
            case Resolved::Kind::Component:
                cur = componentStep(*cur.component, st.name);
                break;
            case Resolved::Kind::Null:
                // The reference before this step is the empty one, so the step just added is cut
                // off again: "Shop.target.x" loses the two characters ".x" and the message names
                // 'Shop.target'.
                return fail("'" + where.substr(0, where.size() - st.name.size() - 1) + "' is null");
            default:
                return fail("'" + where + "': cannot step into a value");
        }
        if (!cur.ok()) return cur;
        for (size_t i : st.indices) {
            cur = index(cur, i, where);
            if (!cur.ok()) return cur;
        }
    }
    return cur;
}

}  // namespace

// An Error gives an empty string, the same text as an empty string field, so a caller that must
// tell them apart checks ok() first.
std::string valueText(const Resolved& r) {
    switch (r.kind) {
        case Resolved::Kind::Null:
            return "null";
        case Resolved::Kind::Object:
            return r.object->name();
        case Resolved::Kind::Component:
            return r.component->gameObject() ? r.component->gameObject()->name()
                                             : r.component->classInfo().name;
        case Resolved::Kind::Value:
            return r.type ? fieldText(r.value, r.type) : r.builtin;
        default:
            return {};
    }
}

// `depth` is the number of levels of children written out below this object. With 2 the children
// and grandchildren appear in full, and the grandchildren give only a childCount for what lies
// below them.
nlohmann::json dumpObject(const GameObject& o, int depth) {
    nlohmann::json j;
    j["name"] = o.name();
    j["path"] = o.path();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    Vec3 p = o.position();
    j["position"] = {p.x, p.y, p.z};
    auto comps = nlohmann::json::array();
    for (const auto& c : o.components()) comps.push_back(componentJson(*c));
    j["components"] = comps;
    if (depth > 0) {
        auto kids = nlohmann::json::array();
        for (const auto& ch : o.children()) kids.push_back(dumpObject(*ch, depth - 1));
        j["children"] = kids;
    } else {
        j["childCount"] = o.childCount();
    }
    return j;
}

// Only objects use `depth`. An Error becomes an object with the single key "error", so the caller
// gets JSON in that case too.
nlohmann::json dumpJson(const Resolved& r, int depth) {
    switch (r.kind) {
        case Resolved::Kind::Null:
            return nullptr;
        case Resolved::Kind::Object:
            return dumpObject(*r.object, depth);
        case Resolved::Kind::Component:
            return componentJson(*r.component);
        case Resolved::Kind::Value:
            return r.type ? fieldJson(r.value, r.type) : nlohmann::json(r.builtin);
        default:
            return {{"error", r.error}};
    }
}

}  // namespace sg
