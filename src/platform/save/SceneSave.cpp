/*
 * Turns the saved objects of a scene into JSON text and rebuilds them from it. Writer walks the
 * scene, takes the active objects that match a kind and records their parts against the template;
 * restoreText() checks the text, copies the templates again and has a Reader put the saved parts
 * onto each copy before it wakes. The member names and paths Writer produces are the ones the
 * reading side looks up, so both halves change together. Text that is bad as a whole ends the
 * restore before the scene is touched, while a bad entry, part or field is skipped and the rest
 * goes on.
 */
#include "platform/save/SceneSave.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveValues.h"

namespace sg {

namespace {

using savevalues::json;
constexpr float kPoseEpsilon = 1e-5f;
/// How deep a save may nest its lists and objects.
constexpr int kMostNesting = 64;

bool near(float a, float b) {
    return std::fabs(a - b) <= kPoseEpsilon;
}
bool same(Vec3 a, Vec3 b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}
bool same(Quat a, Quat b) {
    // q and -q are the same turn.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // For quaternions of length one the dot product is the cosine of half the angle between the
    // turns, so a tolerance of 1e-5 takes turns up to about half a degree apart as the same.
    return std::fabs(std::fabs(dot) - 1.0f) <= kPoseEpsilon;
}
json toJson(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json toJson(Quat q) {
    return json::array({q.x, q.y, q.z, q.w});
}
/// `n` numbers that floats hold (a larger one would not become a float at all).
bool numbers(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const json& v : j)
        if (!v.is_number() || std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
            return false;
    return true;
}
// The element count and types are not tested here, so numbers(j, 3) has to accept j first;
// quatOf() needs numbers(j, 4) in the same way.
Vec3 vec3Of(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
Quat quatOf(const json& j) {
    return Quat{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
/// Four numbers that make a turn: a quaternion whose length a float holds, so that the copy can
/// scale it to length one (a longer one would come out as no turn at all).
bool turn(const json& j) {
    if (!numbers(j, 4)) return false;
    // Each number can fit a float while its square does not: 1e20 passes numbers(), but 1e40
    // becomes infinite and the turn is refused.
    const Quat q = quatOf(j);
    return std::isfinite(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w));
}

/// The child of `live` that stands where `tpl` stands among the template's children: the same
/// name, and the same place among siblings of that name.
const GameObject* counterpart(const GameObject& live, const GameObject& tpl) {
    // For the template's second Slot n is 1. The loop below then passes the live object's first
    // Slot, lowering n to 0, and returns the second; n moves only on a matching name.
    int n = 0;
    for (const auto& sibling : tpl.parent()->children()) {
        if (sibling.get() == &tpl) break;
        if (sibling->name() == tpl.name()) ++n;
    }
    for (const auto& c : live.children())
        if (c->name() == tpl.name() && n-- == 0) return c.get();
    return nullptr;
}

struct Writer {
    const Scene& scene;
    World& world;
    const std::vector<SaveKind>& kinds;
    json objects = json::array();

    void visit(const GameObject& o) {
        // Templates a scene keeps asleep are not saved, nor what is going this frame (a box
        // thrown into the bin).
        if (!o.activeInHierarchy() || o.isDestroyed()) return;
        // The first matching kind takes the object, so the order of the kinds matters when two
        // tests overlap. The walk stops there: what lies below is written as parts of this entry,
        // and a matching object nested in another gets no entry of its own.
        for (const SaveKind& kind : kinds) {
            if (kind.matches && kind.matches(o)) {
                writeObject(kind, o);
                return;
            }
        }
        for (size_t i = 0; i < o.children().size(); ++i) visit(*o.children()[i]);
    }

    void writeObject(const SaveKind& kind, const GameObject& o) {
        // The object's present name is the only link back to its template, so one renamed after it
        // was copied finds no template or the one that has the new name.
        const GameObject* tpl = kind.findTemplate ? kind.findTemplate(world, o.name()) : nullptr;
        if (!tpl) {
            log::warn("scene save: " + kind.name + " '" + o.name() +
                      "' has no template of that name; not saved");
            return;
        }
        json parts = json::array();
        savevalues::RefContext ctx{&o, &scene, &world};
        writeParts(*tpl, o, o, json::array(), ctx, parts);
        // The pose is taken from position() and rotation(), not from the local ones, because the
        // copy comes back as a root of the scene, whatever parent the object had.
        json entry = {{"kind", kind.name},
                      {"template", o.name()},
                      {"position", toJson(o.position())},
                      {"rotation", toJson(o.rotation())}};
        if (!parts.empty()) entry["parts"] = std::move(parts);
        objects.push_back(std::move(entry));
    }

    // Recurses over the template's children, so a child added to the live object later has no
    // place in the file. Each level adds at most one part, parents before their children, and path
    // leads from root to that part.
    void writeParts(const GameObject& tpl, const GameObject& live, const GameObject& root,
                    const json& path, const savevalues::RefContext& ctx, json& parts) {
        json part = json::object();
        json components = json::array();
        for (const auto& c : live.components()) {
            const ClassInfo& info = c->classInfo();
            json fields = json::object();
            for (const FieldDesc& f : info.fields) {
                if (!f.saved) continue;
                json value;
                if (savevalues::write(f.address(*c), f.type, ctx, value))
                    fields[f.name] = std::move(value);
            }
            // A component without a saved value adds nothing, and a part with no other component
            // is left out of the file, its pose and scale included.
            if (fields.empty()) continue;
            json entry = {{"class", info.name}, {"fields", std::move(fields)}};
            // Place among the components of the same class, counted as readComponent() counts it;
            // 0 is left out and read back as the default.
            int index = 0;
            for (const auto& other : live.components()) {
                if (other.get() == c.get()) break;
                if (other->classInfo().name == info.name) ++index;
            }
            if (index > 0) entry["index"] = index;
            components.push_back(std::move(entry));
        }
        // A part whose state is saved keeps its pose too (a customer's walking figure); the
        // others are as the template has them, or as the object's own start-up puts them.
        if (!components.empty()) {
            // The pose of the object itself already stands in its entry. Its scale does not, so
            // the scale test below covers the root too.
            if (&live != &root) {
                if (!same(live.localPosition(), tpl.localPosition()))
                    part["position"] = toJson(live.localPosition());
                if (!same(live.localRotation(), tpl.localRotation()))
                    part["rotation"] = toJson(live.localRotation());
            }
            if (!same(live.localScale(), tpl.localScale()))
                part["scale"] = toJson(live.localScale());
            part["components"] = std::move(components);
        }
        if (!part.empty()) {
            // An empty path stands for the object itself, which readPart() relies on.
            part["path"] = path;
            parts.push_back(std::move(part));
        }
        for (const auto& tc : tpl.children()) {
            const GameObject* lc = counterpart(live, *tc);
            if (!lc) continue;  // gone from the live object: the template's part stays
            json childPath = path;
            // The step is measured among the template's children, as the restore finds it.
            childPath.push_back(savevalues::step(*tc));
            writeParts(*tc, *lc, root, childPath, ctx, parts);
        }
    }
};

// Puts the saved parts onto one copy. A piece that does not fit is logged under the template's
// name, and reading goes on with the next. The name is held by reference and has to outlive the
// reader.
struct Reader {
    Scene& scene;
    World& world;
    const std::string& templateName;

    /// A number read back outside what its field can mean comes to the nearest end of it.
    void keepInRange(const FieldDesc& f, void* at, const std::string& className) {
        double v = 0;
        if (f.type->kind == FieldKind::Int)
            v = *static_cast<int32_t*>(at);
        else if (f.type->kind == FieldKind::Float)
            v = *static_cast<float*>(at);
        else
            return;
        if (v >= f.min && v <= f.max) return;
        // With a range of 0 to 100 a saved 250 becomes 100 and -3 becomes 0. read() has already
        // stored the value, so it is corrected in place.
        const double kept = v < f.min ? f.min : f.max;
        if (f.type->kind == FieldKind::Int)
            *static_cast<int32_t*>(at) = static_cast<int32_t>(kept);
        else
            *static_cast<float*>(at) = static_cast<float>(kept);
        auto number = [](double d) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", d);
            return std::string(buf);
        };
        log::warn("scene save: '" + savevalues::briefText(templateName) +
                  "': " + savevalues::briefText(className) + "." + f.name + " " + number(v) +
                  " is outside " + number(f.min) + " to " + number(f.max) + "; read as " +
                  number(kept));
    }

    void skip(const std::string& what) {
        log::warn("scene save: '" + savevalues::briefText(templateName) + "': " + what +
                  "; skipped");
    }

    void readPart(GameObject& copy, const json& part) {
        if (!part.is_object() || !part.contains("path") || !part["path"].is_array())
            return skip("a part without a path");
        GameObject* target = &copy;
        std::string error;
        // With an empty path the target stays the copy itself; resolve() serves the parts below it
        // and refuses an empty path.
        if (!part["path"].empty())
            target = savevalues::resolve(copy.children(), part["path"], error);
        const std::string where = savevalues::briefPath(part["path"]);
        if (!target) return skip("part " + where + " (" + error + ")");
        const bool isRoot = target == &copy;
        // A pose on the root part is ignored, because restoreText() has already set it from the
        // entry before the parts are read.
        if (!isRoot && part.contains("position")) {
            if (numbers(part["position"], 3))
                target->setLocalPosition(vec3Of(part["position"]));
            else
                skip("the position of part " + where);
        }
        if (!isRoot && part.contains("rotation")) {
            if (turn(part["rotation"]))
                target->setLocalRotation(quatOf(part["rotation"]));
            else
                skip("the rotation of part " + where);
        }
        if (part.contains("scale")) {
            if (numbers(part["scale"], 3))
                target->setLocalScale(vec3Of(part["scale"]));
            else
                skip("the scale of part " + where);
        }
        if (!part.contains("components")) return;
        if (!part["components"].is_array()) return skip("components that are not a list");
        // Here self is the copy, so a saved reference to an own part leads into this copy and not
        // into the template.
        savevalues::RefContext ctx{&copy, &scene, &world};
        for (const json& entry : part["components"]) readComponent(*target, entry, ctx);
    }

    void readComponent(GameObject& target, const json& entry, const savevalues::RefContext& ctx) {
        // The whole shape is tested first because the calls below throw on a value of the wrong
        // type.
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string() ||
            !entry.contains("fields") || !entry["fields"].is_object() ||
            (entry.contains("index") && !entry["index"].is_number_integer()))
            return skip("a component entry that is not {class, fields}");
        const std::string className = entry["class"].get<std::string>();
        const int64_t index = entry.value("index", int64_t{0});
        Component* component = nullptr;
        int64_t n = 0;
        // The same count as in writeParts(): index 1 picks the second component of that class.
        for (const auto& c : target.components())
            if (c->classInfo().name == className && n++ == index) {
                component = c.get();
                break;
            }
        if (!component)
            return skip("'" + target.name() + "' has no " + savevalues::briefText(className));
        const ClassInfo& info = component->classInfo();
        for (const auto& [name, value] : entry["fields"].items()) {
            const FieldDesc* f = info.field(name);
            if (!f || !f->saved) {
                skip(savevalues::briefText(className + "." + name) + " (not a saved field)");
                continue;
            }
            std::string error;
            void* at = f->address(*component);
            // A value has to be in the field before it can be brought into range, so keepInRange()
            // runs only after a read that succeeded.
            if (!savevalues::read(value, at, f->type, ctx, error))
                skip(savevalues::briefText(className + "." + name) + " (" + error + ")");
            else if (f->ranged)
                keepInRange(*f, at, className);
        }
    }
};

}  // namespace

std::string SceneSave::fileNameFor(std::string_view sceneName) {
    std::string out;
    // Works on bytes: "Shop 2" gives "Shop_2.json", and a UTF-8 letter outside ASCII gives one
    // underscore for each of its bytes.
    for (char ch : sceneName) {
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                     (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.';
        out += plain ? ch : '_';
    }
    // An empty name gives "_.json". A leading dot gets an underscore before it, so ".." becomes
    // "_...json" and the file is not one that Unix-like systems hide.
    if (out.empty() || out.front() == '.') out.insert(out.begin(), '_');
    return out + ".json";
}

// The pointer leads into m_kinds and holds as long as that list is not changed; restoreText() uses
// it as a map key.
const SaveKind* SceneSave::kind(std::string_view name) const {
    for (const SaveKind& k : m_kinds)
        if (k.name == name) return &k;
    return nullptr;
}

void SceneSave::setNote(std::string_view key, std::string_view value) {
    // An empty value removes the note, which fits note() returning an empty text for a key it does
    // not have.
    if (value.empty()) {
        if (auto it = m_notes.find(key); it != m_notes.end()) m_notes.erase(it);
        return;
    }
    m_notes.insert_or_assign(std::string(key), std::string(value));
}

std::string SceneSave::note(std::string_view key) const {
    auto it = m_notes.find(key);
    return it == m_notes.end() ? std::string() : it->second;
}

std::string SceneSave::capture(const Scene& scene) const {
    Writer w{scene, scene.world(), m_kinds};
    for (size_t i = 0; i < scene.roots().size(); ++i) w.visit(*scene.roots()[i]);
    json file = {{"format", kFormat},
                 {"version", kVersion},
                 {"scene", scene.name()},
                 {"objects", std::move(w.objects)}};
    if (!m_notes.empty()) {
        json notes = json::object();
        for (const auto& [key, value] : m_notes) notes[key] = value;
        file["notes"] = std::move(notes);
    }
    return file.dump(1);
}

bool SceneSave::save(const Scene& scene, const std::filesystem::path& file) const {
    std::string error;
    // capture() finishes before the write begins, and a failed write leaves the earlier save in
    // place.
    if (!savefile::writeAtomically(file, capture(scene), error)) {
        log::error("scene save: could not save '" + scene.name() + "' to " + file.string() + ": " +
                   error);
        return false;
    }
    return true;
}

// The status stays Unreadable through the checks of the text as a whole, each of which returns
// before the scene is changed. After them it is Restored even if every entry is then skipped, so a
// caller has to look at the counts as well.
SceneSave::Result SceneSave::restoreText(Scene& scene, std::string_view text) const {
    Result result;
    result.status = Result::Status::Unreadable;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.reason = "the file is empty";
        return result;
    }
    // No save the game writes nests deeper than a dozen levels; a file that does is not one of
    // ours, and nothing below should walk through such a value.
    if (const int depth = savevalues::nestingDepth(text, kMostNesting); depth > kMostNesting) {
        result.reason = "nested deeper than " + std::to_string(kMostNesting) + " levels";
        return result;
    }
    // The last argument turns exceptions off; a parse failure comes back as a discarded value.
    json file = json::parse(text, nullptr, false);
    if (file.is_discarded()) {
        result.reason = "not JSON: damaged or cut short";
        return result;
    }
    if (!file.is_object() || !file.contains("format") || file["format"] != kFormat) {
        result.reason = "not a scene save";
        return result;
    }
    // The version has to match exactly: older and newer saves are refused alike, with no
    // conversion.
    if (!file.contains("version") || !file["version"].is_number_integer() ||
        file["version"].get<int64_t>() != kVersion) {
        result.reason =
            "a save of version " +
            (file.contains("version") ? savevalues::brief(file["version"]) : std::string("?")) +
            "; this game reads version " + std::to_string(kVersion);
        return result;
    }
    if (!file.contains("objects") || !file["objects"].is_array()) {
        result.reason = "no list of objects";
        return result;
    }
    result.status = Result::Status::Restored;
    if (file.contains("notes")) {
        if (!file["notes"].is_object()) {
            log::warn("scene save: its notes are not a set of texts; left out");
        } else {
            // The notes go into the result and not into m_notes, so taking them over is left to
            // the caller.
            for (const auto& [key, value] : file["notes"].items()) {
                if (value.is_string())
                    result.notes.insert_or_assign(key, value.get<std::string>());
                else
                    log::warn("scene save: the note '" + savevalues::briefText(key) +
                              "' is not a text; left out");
            }
        }
    }
    if (file["objects"].empty()) return result;

    World& world = scene.world();
    // Copies are made under an inactive holder, so that nothing of them runs before their
    // saved values are in; each then becomes a root of the scene and wakes up.
    GameObject& holder = scene.createObject("SceneSaveRestoring");
    holder.setActive(false);
    std::map<const SaveKind*, std::size_t> ofKind;  // restored so far, by kind
    std::map<const SaveKind*, std::size_t> beyond;  // left out past the kind's most
    for (const json& entry : file["objects"]) {
        // value() gives null for a missing position or rotation, and numbers() and turn() refuse
        // null, so a missing pose and a malformed one are handled alike.
        if (!entry.is_object() || !entry.contains("template") || !entry["template"].is_string() ||
            !entry.contains("kind") || !entry["kind"].is_string() ||
            !numbers(entry.value("position", json()), 3) ||
            !turn(entry.value("rotation", json())) ||
            (entry.contains("parts") && !entry["parts"].is_array())) {
            log::warn("scene save: an object entry without kind, template and pose; skipped");
            ++result.skipped;
            continue;
        }
        const std::string name = entry["template"].get<std::string>();
        const std::string kindName = entry["kind"].get<std::string>();
        const SaveKind* k = kind(kindName);
        if (!k) {
            log::warn("scene save: '" + savevalues::briefText(name) + "' is of an unknown kind '" +
                      savevalues::briefText(kindName) + "'; skipped");
            ++result.skipped;
            continue;
        }
        // Only restored objects count: with most at 3 and five good entries, three come back and
        // two are added to beyond. An entry that fails for another reason uses up no place.
        if (ofKind[k] >= k->most) {
            ++beyond[k];
            ++result.skipped;
            continue;
        }
        const GameObject* tpl = k->findTemplate ? k->findTemplate(world, name) : nullptr;
        GameObject* copy = tpl ? world.instantiate(*tpl, &holder) : nullptr;
        if (!copy) {
            log::warn("scene save: no template '" + savevalues::briefText(name) + "' for a " +
                      savevalues::briefText(kindName) + "; skipped");
            ++result.skipped;
            continue;
        }
        copy->setLocalPosition(vec3Of(entry["position"]));
        copy->setLocalRotation(quatOf(entry["rotation"]));
        Reader reader{scene, world, name};
        if (entry.contains("parts"))
            for (const json& part : entry["parts"]) reader.readPart(*copy, part);
        // As a root its local pose is its world pose.
        copy->setParent(nullptr, false);
        ++result.restored;
        ++ofKind[k];
    }
    // One line for each kind, however many entries went past its limit.
    for (const auto& [k, n] : beyond)
        log::warn("scene save: " + std::to_string(n) + " more of kind '" + k->name + "' than the " +
                  std::to_string(k->most) + " the game makes; left out");
    // By now each copy has moved to the scene's roots, so the holder goes without them.
    world.destroy(&holder);
    return result;
}

SceneSave::Result SceneSave::restore(Scene& scene, const std::filesystem::path& file) const {
    std::string text, error;
    switch (savefile::read(file, text, error)) {
        case savefile::ReadResult::Missing:
            return Result{};
        // The file stays where it is: a failed read says nothing about its content, and a later
        // attempt may succeed.
        case savefile::ReadResult::Failed: {
            log::error("scene save: " + error + "; '" + scene.name() +
                       "' starts without its saved objects");
            Result r;
            r.status = Result::Status::ReadFailed;
            r.reason = error;
            return r;
        }
        case savefile::ReadResult::Ok:
            break;
    }
    Result r = restoreText(scene, text);
    // Only a text refused as a whole is moved aside, which keeps the next save to this path from
    // replacing it. A save with some entries skipped stays where it is.
    if (r.status == Result::Status::Unreadable) {
        std::string moveError;
        if (savefile::moveAside(file, r.setAside, moveError))
            log::error("scene save: " + file.string() + " cannot be read (" + r.reason +
                       "); moved it to " + r.setAside.string() + " and started without it");
        else
            log::error("scene save: " + file.string() + " cannot be read (" + r.reason +
                       ") and could not be moved aside (" + moveError + "); started without it");
        return r;
    }
    log::info("scene save: restored " + std::to_string(r.restored) + " objects of '" +
              scene.name() + "' from " + file.string() +
              (r.skipped ? " (" + std::to_string(r.skipped) + " skipped)" : std::string()));
    return r;
}

}  // namespace sg
