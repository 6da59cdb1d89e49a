/*
 * Turns pointer events into notifications of named actions. fromJson builds the maps, actions and
 * bindings along with a table from each control to the actions bound to it. Each frame update
 * follows one primary pointer and writes its state to the controls; a control that changed passes
 * its value to its actions, which apply their type and press rules and call their listeners.
 * Actions react only while their map is enabled, and the phase and pressed flag they carry between
 * frames are reset when the map is enabled or disabled.
 */
#include "platform/input/ActionSet.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/input/InputState.h"
#include "platform/log/Log.h"

namespace sg {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Values and listeners

template <>
float ActionContext::readValue<float>() const {
    // A position read as one number is its length: (3, 4) reads as 5.
    if (m_control == ControlId::PrimaryPosition)
        return std::sqrt(m_value.position.x * m_value.position.x +
                         m_value.position.y * m_value.position.y);
    return m_value.press;
}

template <>
Vec2 ActionContext::readValue<Vec2>() const {
    // The press control carries no position, so its amount is returned in x: a full press reads as
    // (1, 0).
    if (m_control == ControlId::PrimaryPress) return {m_value.press, 0.0f};
    return m_value.position;
}

template <>
ControlValue ActionContext::readValue<ControlValue>() const {
    return m_value;
}

void ActionEvent::add(void* target, Fn fn) {
    // A null function marks a removed entry, so none may be added.
    if (fn) m_entries.push_back({target, fn});
}

void ActionEvent::remove(void* target, Fn fn) {
    // Searched from the back and stopped at the first match, so a listener added twice loses its
    // latest entry and keeps the other.
    for (size_t i = m_entries.size(); i-- > 0;) {
        Entry& e = m_entries[i];
        if (e.fn != fn || e.target != target) continue;
        if (m_invoking > 0) {
            e.fn = nullptr;  // a listener may leave while the list is being called
            m_dirty = true;
        } else {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

size_t ActionEvent::size() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const Entry& e) { return e.fn != nullptr; }));
}

void ActionEvent::invoke(const ActionContext& context) {
    // Counts nested calls, since a listener may set off the same event again.
    ++m_invoking;
    // Listeners added by a listener wait for the next notification.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied because a listener may add another, which can reallocate the list during the
        // call.
        Entry e = m_entries[i];
        if (e.fn) e.fn(e.target, context);
    }
    // Only the outermost call compacts the list; an inner one would shift entries under the loops
    // still running.
    if (--m_invoking == 0 && m_dirty) {
        std::erase_if(m_entries, [](const Entry& e) { return e.fn == nullptr; });
        m_dirty = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

std::vector<const Binding*> Action::bindings() const {
    // Matched by action name, which fromJson makes sure each binding uses. The pointers lead into
    // the map's own list.
    std::vector<const Binding*> out;
    for (const Binding& b : m_map->bindings())
        if (b.action == m_name) out.push_back(&b);
    return out;
}

bool Action::enabled() const {
    return m_map && m_map->enabled();
}

void Action::notify(ActionPhase phase, double time) {
    // Set before the listeners run, so they see the new phase on the action and may change it, for
    // instance by disabling the map.
    m_phase = phase;
    ActionContext context(*this, phase, m_lastControl, m_value, time);
    switch (phase) {
        case ActionPhase::Started:
            started.invoke(context);
            break;
        case ActionPhase::Performed:
            performed.invoke(context);
            break;
        case ActionPhase::Canceled:
            canceled.invoke(context);
            // Settles the phase only if no listener moved it on in the meantime.
            if (m_phase == ActionPhase::Canceled)
                m_phase = enabled() ? ActionPhase::Waiting : ActionPhase::Disabled;
            break;
        default:
            break;
    }
}

void Action::controlChanged(ControlId control, ControlValue value, double time) {
    if (!enabled()) return;
    // Stored before any notification, since notify builds the listeners' context from these two
    // members.
    m_lastControl = control;
    m_value = value;
    const float amount =
        control == ControlId::PrimaryPosition
            ? std::sqrt(value.position.x * value.position.x + value.position.y * value.position.y)
            : value.press;
    // Half pressed counts as down: 0.5 does, 0.4 does not. For a position the amount is its
    // length.
    const bool actuated = amount >= 0.5f;

    if (m_interaction == Interaction::Default && m_type == ActionType::PassThrough) {
        // Each change is reported as performed, a release included; there is no started or
        // canceled here.
        notify(ActionPhase::Performed, time);
        return;
    }
    if (m_interaction == Interaction::Default && m_type == ActionType::Value) {
        const bool underWay = m_phase == ActionPhase::Started || m_phase == ActionPhase::Performed;
        // A position of (0, 0) is a real place, so position changes never cancel. A press going
        // from 0 to 1 raises started then performed, and back to 0 raises canceled.
        if (amount > 0.0f || control == ControlId::PrimaryPosition) {
            if (!underWay) notify(ActionPhase::Started, time);
            // Checked again because a started listener may have disabled the map.
            if (enabled()) notify(ActionPhase::Performed, time);
        } else if (underWay) {
            notify(ActionPhase::Canceled, time);
        }
        return;
    }
    // Press rules (buttons, or any action with a press interaction).
    if (actuated && !m_down) {
        // Remembers the press, so that further changes above the threshold, such as 0.7 to 1,
        // raise nothing. A plain button gives started and performed on the way down and canceled
        // on the way up; ReleaseOnly gives started on the way down and performed on the way up.
        m_down = true;
        notify(ActionPhase::Started, time);
        if (m_interaction != Interaction::ReleaseOnly && enabled())
            notify(ActionPhase::Performed, time);
    } else if (!actuated && m_down) {
        m_down = false;
        if (m_interaction == Interaction::ReleaseOnly) {
            notify(ActionPhase::Performed, time);
            // No cancel follows a release-only performance, so the phase is returned to waiting
            // here, unless a listener has already changed it.
            if (m_phase == ActionPhase::Performed && enabled()) m_phase = ActionPhase::Waiting;
        } else {
            notify(ActionPhase::Canceled, time);
        }
    }
}

// Canceled listeners are called even though disable has already switched the map off, so whatever
// they began can be ended. The final phase is set last and overrides what notify left.
void Action::cancelIfUnderWay(double time) {
    m_down = false;
    if (m_phase == ActionPhase::Started || m_phase == ActionPhase::Performed)
        notify(ActionPhase::Canceled, time);
    m_phase = enabled() ? ActionPhase::Waiting : ActionPhase::Disabled;
}

// ---------------------------------------------------------------------------------------------
// Maps

namespace {
std::string_view stripBraces(std::string_view s) {
    // "{ab}" becomes "ab"; a lone brace or a half-open pair is left as it is.
    if (s.size() >= 2 && s.front() == '{' && s.back() == '}') return s.substr(1, s.size() - 2);
    return s;
}
/// An identifier is the same written with or without braces, in the definition or the lookup.
bool sameId(std::string_view stored, std::string_view asked) {
    return stripBraces(stored) == stripBraces(asked);
}
}  // namespace

Action* ActionMap::findAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // Names are tried on every action before any identifier, so a name wins over another action's
    // equal id.
    for (const auto& a : m_actions)
        if (a->name() == nameOrId) return a.get();
    for (const auto& a : m_actions)
        if (sameId(a->id(), nameOrId)) return a.get();
    if (throwIfNotFound)
        throw ActionSetError("no action '" + std::string(nameOrId) + "' in map '" + m_name + "'");
    return nullptr;
}

void ActionMap::enable() {
    if (m_enabled) return;
    m_enabled = true;
    // All actions are reset before the initial checks below, which can already call listeners.
    for (const auto& a : m_actions) {
        a->m_phase = ActionPhase::Waiting;
        a->m_down = false;
    }
    // Actions that ask for it look at their controls as they are now.
    for (const Binding& b : m_bindings) {
        Action* a = findAction(b.action);
        ControlId c = ActionSet::controlForPath(b.path);
        if (!a || !a->m_initialStateCheck || c == ControlId::None) continue;
        // The set tracks its controls even while maps are disabled, so a touch already held is
        // found here. A control at its zero value is passed over, and listeners get time 0.
        ControlValue v = m_set->control(c);
        if (!(v == ControlValue{})) a->controlChanged(c, v, 0.0);
    }
}

void ActionMap::disable() {
    if (!m_enabled) return;
    // Cleared before the cancels, so that each action ends up Disabled and not Waiting.
    m_enabled = false;
    for (const auto& a : m_actions) a->cancelIfUnderWay(0.0);
}

// ---------------------------------------------------------------------------------------------
// Building a set from its definition

namespace {

// Marked as not returning, which lets typeByName end in a call to it without a return value.
[[noreturn]] void fail(const std::string& what) {
    throw ActionSetError("action set: " + what);
}

// A null counts as missing. A required text must be present, but may be empty.
std::string text(const json& o, const char* key, bool required, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) {
        if (required) fail(where + " has no \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) fail(where + ": \"" + key + "\" is not a string");
    return it->get<std::string>();
}

bool flag(const json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return false;
    if (!it->is_boolean()) fail(where + ": \"" + key + "\" is not true or false");
    return it->get<bool>();
}

const json& list(const json& o, const char* key, const std::string& where) {
    // Static because a reference is returned; a local empty list would be gone by then.
    static const json empty = json::array();
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return empty;
    if (!it->is_array()) fail(where + ": \"" + key + "\" is not a list");
    return *it;
}

ActionType typeByName(const std::string& s, const std::string& where) {
    if (s == "Button") return ActionType::Button;
    if (s == "Value") return ActionType::Value;
    if (s == "PassThrough") return ActionType::PassThrough;
    fail(where + ": unknown action type \"" + s + "\"");
}

}  // namespace

ActionSet::~ActionSet() = default;

// Builds maps in the order of the definition and throws ActionSetError at the first mistake; the
// owning pointers then release what was built so far.
std::unique_ptr<ActionSet> ActionSet::fromJson(std::string_view source) {
    json root;
    try {
        root = json::parse(source);
    } catch (const json::exception& e) {
        // Parser errors are rethrown as ActionSetError, so callers have one type to catch.
        fail(std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) fail("the definition is not an object");

    std::unique_ptr<ActionSet> set(new ActionSet());
    set->m_name = text(root, "name", true, "the set");
    std::unordered_set<std::string> ids;
    // One pool of identifiers serves maps, actions and bindings together, compared without braces,
    // so "{a}" on a map and "a" on a binding clash.
    auto uniqueId = [&](const std::string& id, const std::string& where) {
        if (!ids.insert(std::string(stripBraces(id))).second)
            fail(where + ": identifier " + id + " is used twice");
    };

    for (const json& jm : list(root, "maps", "the set")) {
        if (!jm.is_object()) fail("a map is not an object");
        std::unique_ptr<ActionMap> map(new ActionMap());
        map->m_set = set.get();
        map->m_name = text(jm, "name", true, "a map");
        const std::string mapWhere = "map '" + map->m_name + "'";
        // The lookup also matches identifiers, so a name equal to an earlier map's id is refused
        // as well. Actions are checked the same way within their map.
        if (set->findActionMap(map->m_name)) fail(mapWhere + " is defined twice");
        map->m_id = text(jm, "id", true, mapWhere);
        uniqueId(map->m_id, mapWhere);

        for (const json& ja : list(jm, "actions", mapWhere)) {
            if (!ja.is_object()) fail(mapWhere + ": an action is not an object");
            std::unique_ptr<Action> a(new Action());
            // The map is owned through a pointer, so its address holds when it moves into the set
            // below.
            a->m_map = map.get();
            a->m_name = text(ja, "name", true, mapWhere + ": an action");
            const std::string where = "action '" + map->m_name + "/" + a->m_name + "'";
            if (map->findAction(a->m_name)) fail(where + " is defined twice");
            a->m_id = text(ja, "id", true, where);
            uniqueId(a->m_id, where);
            a->m_type = typeByName(text(ja, "type", true, where), where);
            a->m_expectedControlType = text(ja, "expectedControlType", false, where);
            a->m_processors = text(ja, "processors", false, where);
            a->m_interactions = text(ja, "interactions", false, where);
            a->m_initialStateCheck = flag(ja, "initialStateCheck", where);
            map->m_actions.push_back(std::move(a));
        }

        // Read after all the actions of the map, whatever their order in the source, because each
        // binding is resolved to an action here.
        for (const json& jb : list(jm, "bindings", mapWhere)) {
            if (!jb.is_object()) fail(mapWhere + ": a binding is not an object");
            Binding b;
            b.id = text(jb, "id", true, mapWhere + ": a binding");
            const std::string where = mapWhere + ": binding " + b.id;
            uniqueId(b.id, where);
            b.name = text(jb, "name", false, where);
            b.path = text(jb, "path", true, where);
            b.interactions = text(jb, "interactions", false, where);
            b.processors = text(jb, "processors", false, where);
            b.groups = text(jb, "groups", false, where);
            b.action = text(jb, "action", true, where);
            b.isComposite = flag(jb, "isComposite", where);
            b.isPartOfComposite = flag(jb, "isPartOfComposite", where);
            if (b.isComposite || b.isPartOfComposite)
                fail(where + ": composite bindings are not supported");
            Action* a = map->findAction(b.action);
            // findAction would accept an identifier too, but bindings are matched to actions by
            // name elsewhere, so only the exact name passes.
            if (!a || a->m_name != b.action) fail(where + ": no action '" + b.action + "'");
            // An interaction on the binding serves an action that has none of its own.
            if (a->m_interactions.empty()) a->m_interactions = b.interactions;
            // A path that names no control costs only a warning: the binding stays in the map's
            // list but never triggers its action.
            ControlId c = controlForPath(b.path);
            if (c == ControlId::None)
                log::warn("action set '" + set->m_name + "': " + where + " path \"" + b.path +
                          "\" names no control; it stays unbound");
            else
                set->m_boundActions[static_cast<size_t>(c)].push_back(a);
            map->m_bindings.push_back(std::move(b));
        }
        set->m_maps.push_back(std::move(map));
    }

    // Interactions, once every binding has had its say.
    for (const auto& map : set->m_maps)
        for (const auto& a : map->m_actions) {
            // Compared as exact text, so another spacing or spelling is refused as unknown.
            const std::string& s = a->m_interactions;
            const std::string where = "action '" + map->m_name + "/" + a->m_name + "'";
            if (s.empty())
                a->m_interaction = Action::Interaction::Default;
            else if (s == "Press" || s == "Press(behavior=0)")
                a->m_interaction = Action::Interaction::PressOnly;
            else if (s == "Press(behavior=1)")
                a->m_interaction = Action::Interaction::ReleaseOnly;
            else if (s == "Press(behavior=2)")
                a->m_interaction = Action::Interaction::PressAndRelease;
            else
                fail(where + ": unknown interaction \"" + s + "\"");
        }

    for (const json& js : list(root, "controlSchemes", "the set")) {
        if (!js.is_object()) fail("a control scheme is not an object");
        ControlScheme cs;
        cs.name = text(js, "name", true, "a control scheme");
        cs.bindingGroup = text(js, "bindingGroup", false, "control scheme '" + cs.name + "'");
        for (const json& d : list(js, "devices", "control scheme '" + cs.name + "'")) {
            // A device may be given as plain text or as an object with a devicePath.
            if (d.is_string())
                cs.devices.push_back(d.get<std::string>());
            else if (d.is_object())
                cs.devices.push_back(text(d, "devicePath", true, "a device of " + cs.name));
            else
                fail("control scheme '" + cs.name + "': a device is neither text nor an object");
        }
        set->m_schemes.push_back(std::move(cs));
    }
    return set;
}

ControlId ActionSet::controlForPath(std::string_view path) {
    struct Entry {
        std::string_view path;
        ControlId id;
    };
    // Paths must match exactly, letter case included. Several share one control, so touch and
    // pointer bindings for a press are fed by the same value.
    static constexpr Entry kPaths[] = {
        {"<Touchscreen>/primaryTouch", ControlId::PrimaryTouch},
        {"<Touchscreen>/primaryTouch/press", ControlId::PrimaryPress},
        {"<Touchscreen>/primaryTouch/position", ControlId::PrimaryPosition},
        {"<Touchscreen>/press", ControlId::PrimaryPress},
        {"<Touchscreen>/position", ControlId::PrimaryPosition},
        {"<Pointer>/press", ControlId::PrimaryPress},
        {"<Pointer>/position", ControlId::PrimaryPosition},
    };
    for (const Entry& e : kPaths)
        if (e.path == path) return e.id;
    return ControlId::None;
}

// ---------------------------------------------------------------------------------------------
// Lookups

ActionMap* ActionSet::findActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    // Name and id are tested together map by map, so the earliest map that matches either one
    // wins.
    for (const auto& m : m_maps)
        if (m->name() == nameOrId || sameId(m->id(), nameOrId)) return m.get();
    if (throwIfNotFound) fail("no map '" + std::string(nameOrId) + "' in '" + m_name + "'");
    return nullptr;
}

Action* ActionSet::findAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // "play/jump" looks for "jump" in map "play" only, split at the first slash. Without a slash
    // the first map holding a match wins.
    size_t slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (ActionMap* m = findActionMap(nameOrId.substr(0, slash)))
            if (Action* a = m->findAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (const auto& m : m_maps)
            if (Action* a = m->findAction(nameOrId)) return a;
    }
    if (throwIfNotFound) fail("no action '" + std::string(nameOrId) + "' in '" + m_name + "'");
    return nullptr;
}

std::vector<const Binding*> ActionSet::bindings() const {
    // Listed map by map in definition order, the same order findBinding counts in. The pointers
    // last as long as the set's maps.
    std::vector<const Binding*> out;
    for (const auto& m : m_maps)
        for (const Binding& b : m->bindings()) out.push_back(&b);
    return out;
}

std::vector<Action*> ActionSet::actions() const {
    std::vector<Action*> out;
    for (const auto& m : m_maps)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

bool ActionSet::contains(const Action* action) const {
    // Decided by the set the action belongs to, not by its name, so a like-named action of another
    // set is not contained.
    return action && &action->map().set() == this;
}

// Empty fields of the mask match anything, so a wholly empty mask finds the first binding. The
// index runs on across maps and fits the list from bindings(); with no match the result is -1 and
// the action null.
int ActionSet::findBinding(const Binding& mask, Action** action) const {
    auto inGroups = [](const std::string& groups, const std::string& g) {
        size_t start = 0;
        // Compares whole entries between semicolons: "a;b" is tried as "a" and then "b", and
        // asking for "a" does not match "ab". The last entry moves start past the end, which stops
        // the loop.
        while (start <= groups.size()) {
            size_t end = groups.find(';', start);
            if (end == std::string::npos) end = groups.size();
            if (groups.compare(start, end - start, g) == 0) return true;
            start = end + 1;
        }
        return false;
    };
    int index = 0;
    for (const auto& m : m_maps)
        for (const Binding& b : m->bindings()) {
            bool match = (mask.id.empty() || sameId(b.id, mask.id)) &&
                         (mask.path.empty() || b.path == mask.path) &&
                         (mask.name.empty() || b.name == mask.name) &&
                         (mask.groups.empty() || inGroups(b.groups, mask.groups));
            if (match) {
                if (action) *action = m->findAction(b.action);
                return index;
            }
            ++index;
        }
    if (action) *action = nullptr;
    return -1;
}

bool ActionSet::enabled() const {
    // Without this check a set with no maps would count as enabled.
    if (m_maps.empty()) return false;
    for (const auto& m : m_maps)
        if (!m->enabled()) return false;
    return true;
}

void ActionSet::enable() {
    for (const auto& m : m_maps) m->enable();
}

void ActionSet::disable() {
    for (const auto& m : m_maps) m->disable();
}

// ---------------------------------------------------------------------------------------------
// The frame's feed

void ActionSet::setControl(ControlId id, ControlValue value, double time) {
    auto i = static_cast<size_t>(id);
    // A value that stays the same raises nothing, so holding a pointer still causes no
    // notifications.
    if (m_controls[i] == value) return;
    // Stored before the actions hear of it, so a map enabled by a listener sees the new value in
    // its initial check.
    m_controls[i] = value;
    for (Action* a : m_boundActions[i]) a->controlChanged(id, value, time);
}

void ActionSet::setPrimary(Vec2 position, float press, double time) {
    // Position first, so that a press listener reads where the touch went down.
    setControl(ControlId::PrimaryPosition, {0.0f, position}, time);
    // This control carries press and position together, so it changes on every move as well as on
    // press and release.
    setControl(ControlId::PrimaryTouch, {press, position}, time);
    // The position is left at zero on purpose: moving while held then leaves this control
    // unchanged and raises no further press.
    setControl(ControlId::PrimaryPress, {press, {}}, time);
}

void ActionSet::update(const InputState& input, double time) {
    // Events are handled in order, so a press and release within one frame both reach the
    // listeners. If pointer 0 goes down and then pointer 1, pointer 1 is ignored, and stays so
    // after 0 lifts until it is pressed anew.
    for (const PointerEvent& e : input.pointerEvents) {
        switch (e.type) {
            case PointerEvent::Press:
                // A press of the held pointer means its release was lost (focus went away).
                if (e.id == m_primary) {
                    // Ends the old press first, so that the new one below counts as a fresh change
                    // from up to down.
                    m_primary = -1;
                    setPrimary(e.position, 0.0f, time);
                }
                // A press that begins over the interface never becomes primary, so its later moves
                // and release are ignored too.
                if (m_primary >= 0 || e.overUi) break;
                m_primary = e.id;
                setPrimary(e.position, 1.0f, time);
                break;
            case PointerEvent::Move:
                // Moves of any other pointer, or of one not pressed, leave the controls alone.
                if (e.id == m_primary) setPrimary(e.position, 1.0f, time);
                break;
            case PointerEvent::Release:
                if (e.id == m_primary) {
                    // Freed before the listeners run; the release still reports where the pointer
                    // was lifted.
                    m_primary = -1;
                    setPrimary(e.position, 0.0f, time);
                }
                break;
        }
    }
}

}  // namespace sg
