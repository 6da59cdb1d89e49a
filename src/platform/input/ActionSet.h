#pragma once
// Input actions: a set of named action maps, each holding actions bound to device controls by
// path, built from JSON text. The set is fed the frame's pointer events and tells listeners when
// an action starts, is performed and is canceled.
//
// Definition (JSON):
//   { "name": "...", "maps": [ { "name": "...", "id": "...",
//       "actions":  [ { "name", "type": "Button"|"Value"|"PassThrough", "id",
//                       "expectedControlType", "processors", "interactions",
//                       "initialStateCheck" } ],
//       "bindings": [ { "name", "id", "path", "interactions", "processors", "groups",
//                       "action", "isComposite", "isPartOfComposite" } ] } ],
//     "controlSchemes": [ { "name", "bindingGroup", "devices": [...] } ] }
// "name", "id" and "type" are required; the other keys may be left out. Identifiers must be
// unique across the set; a binding names its action by name. Composite bindings are rejected.
//
// Control paths (the primary touch is the mouse, pointer id 0, or the first finger that goes
// down on the world while no other is held; presses the UI took never become it):
//   "<Touchscreen>/primaryTouch"           the whole touch: position (Vec2) and press (float)
//   "<Touchscreen>/primaryTouch/press"     1 while the primary touch is down, else 0
//   "<Touchscreen>/primaryTouch/position"  its screen position in pixels (y down)
//   "<Touchscreen>/press", "<Touchscreen>/position", "<Pointer>/press", "<Pointer>/position"
//                                          the same two controls under shorter names
// Other paths are kept in the binding but bind to nothing (logged once when the set is built).
//
// Interactions: "" (the action type's own rules) or "Press(behavior=N)": N = 0 press only
// (started + performed on press, canceled on release), 1 release only (started on press,
// performed on release), 2 press and release (started + performed on press, canceled on
// release). Button actions without an interaction behave as N = 0; pass-through actions are
// performed on every change of a bound control; value actions start and perform on the first
// actuation, perform on every change and cancel when the control returns to rest.
//
// Disabling a map (or the whole set) cancels its actions that are under way and then delivers
// nothing until it is enabled again. Listeners are plain function pointers with a target, so
// adding, removing and calling them allocates nothing once the list has grown.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace sg {

class InputState;
class Action;
class ActionMap;
class ActionSet;

/// A definition that cannot be built, or a lookup asked to fail that found nothing.
class ActionSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ActionType : int32_t { Value, Button, PassThrough };
enum class ActionPhase : int32_t { Disabled, Waiting, Started, Performed, Canceled };

/// The device controls an action can be bound to.
enum class ControlId : int32_t {
    None = -1,
    PrimaryTouch = 0,
    PrimaryPress,
    PrimaryPosition,
    Count
};

/// A control's value: press amount (0..1) and position. Buttons use `press`, positions `position`,
/// the whole touch both.
struct ControlValue {
    float press = 0.0f;
    Vec2 position;
    bool operator==(const ControlValue&) const = default;
};

/// What a listener is told: the action, the phase it entered and the control value behind it.
class ActionContext {
public:
    ActionContext(const Action& action, ActionPhase phase, ControlId control, ControlValue value,
                  double time)
        : m_action(&action), m_phase(phase), m_control(control), m_value(value), m_time(time) {}
    const Action& action() const { return *m_action; }
    ActionPhase phase() const { return m_phase; }
    bool started() const { return m_phase == ActionPhase::Started; }
    bool performed() const { return m_phase == ActionPhase::Performed; }
    bool canceled() const { return m_phase == ActionPhase::Canceled; }
    ControlId control() const { return m_control; }
    double time() const { return m_time; }
    /// float: the press amount, or the length of a position; Vec2: the position, or (press, 0)
    /// for a button.
    template <class T>
    T readValue() const;

private:
    const Action* m_action;
    ActionPhase m_phase;
    ControlId m_control;
    ControlValue m_value;
    double m_time;
};

template <>
float ActionContext::readValue<float>() const;
template <>
Vec2 ActionContext::readValue<Vec2>() const;
template <>
ControlValue ActionContext::readValue<ControlValue>() const;

/// A list of listeners of one phase of an action. Listeners are called in the order added; one
/// may be added more than once; `remove` takes away its last registration.
class ActionEvent {
public:
    using Fn = void (*)(void* target, const ActionContext&);

    void add(void* target, Fn fn);
    void remove(void* target, Fn fn);
    /// `object->*Method(context)` for each notification.
    template <auto Method, class T>
    void add(T* object) {
        add(static_cast<void*>(object), &thunk<T, Method>);
    }
    template <auto Method, class T>
    void remove(T* object) {
        remove(static_cast<void*>(object), &thunk<T, Method>);
    }
    size_t size() const;
    void invoke(const ActionContext& context);

private:
    template <class T, auto Method>
    static void thunk(void* target, const ActionContext& c) {
        (static_cast<T*>(target)->*Method)(c);
    }
    struct Entry {
        void* target;
        Fn fn;
    };
    std::vector<Entry> m_entries;
    int m_invoking = 0;
    bool m_dirty = false;  ///< entries were removed during a call (left as gaps until it ends)
};

/// A binding of an action to a control path, as written in the definition.
struct Binding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;  ///< the action's name
    bool isComposite = false;
    bool isPartOfComposite = false;
};

struct ControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<std::string> devices;
};

class Action {
public:
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& id() const { return m_id; }
    ActionType type() const { return m_type; }
    const std::string& expectedControlType() const { return m_expectedControlType; }
    const std::string& interactions() const { return m_interactions; }
    const std::string& processors() const { return m_processors; }
    bool initialStateCheck() const { return m_initialStateCheck; }
    ActionMap& map() const { return *m_map; }
    /// The action's bindings, in the map's order.
    std::vector<const Binding*> bindings() const;
    ActionPhase phase() const { return m_phase; }
    /// Enabled: its map is.
    bool enabled() const;

    /// The value of the control that last drove the action (the rest value before any).
    template <class T>
    T readValue() const {
        return ActionContext(*this, m_phase, m_lastControl, m_value, 0.0).readValue<T>();
    }

    ActionEvent started;
    ActionEvent performed;
    ActionEvent canceled;

private:
    friend class ActionMap;
    friend class ActionSet;
    Action() = default;
    void controlChanged(ControlId control, ControlValue value, double time);
    void cancelIfUnderWay(double time);
    void notify(ActionPhase phase, double time);

    enum class Interaction { Default, PressOnly, ReleaseOnly, PressAndRelease };
    std::string m_name, m_id, m_expectedControlType, m_interactions, m_processors;
    ActionType m_type = ActionType::Button;
    Interaction m_interaction = Interaction::Default;
    bool m_initialStateCheck = false;
    ActionMap* m_map = nullptr;
    ActionPhase m_phase = ActionPhase::Disabled;
    ControlId m_lastControl = ControlId::None;
    ControlValue m_value;
    bool m_down = false;  ///< a press interaction saw the control pressed
};

class ActionMap {
public:
    ActionMap(const ActionMap&) = delete;
    ActionMap& operator=(const ActionMap&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& id() const { return m_id; }
    ActionSet& set() const { return *m_set; }
    const std::vector<std::unique_ptr<Action>>& actions() const { return m_actions; }
    const std::vector<Binding>& bindings() const { return m_bindings; }
    /// By name or id; nullptr when absent, or ActionSetError when `throwIfNotFound`.
    Action* findAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    bool enabled() const { return m_enabled; }
    void enable();
    void disable();

private:
    friend class ActionSet;
    friend class Action;
    ActionMap() = default;
    std::string m_name, m_id;
    ActionSet* m_set = nullptr;
    std::vector<std::unique_ptr<Action>> m_actions;
    std::vector<Binding> m_bindings;
    bool m_enabled = false;
};

class ActionSet {
public:
    /// Builds a set from its JSON definition; ActionSetError when it is malformed.
    static std::unique_ptr<ActionSet> fromJson(std::string_view json);
    ~ActionSet();
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    const std::string& name() const { return m_name; }
    const std::vector<std::unique_ptr<ActionMap>>& maps() const { return m_maps; }
    const std::vector<ControlScheme>& controlSchemes() const { return m_schemes; }
    ActionMap* findActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    /// "Action", "Map/Action" or an action id; nullptr when absent, or ActionSetError when
    /// `throwIfNotFound`.
    Action* findAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    /// Every binding of every map, in order.
    std::vector<const Binding*> bindings() const;
    /// Every action of every map, in order.
    std::vector<Action*> actions() const;
    bool contains(const Action* action) const;
    /// Index (over bindings()) of the first binding matching the non-empty fields of `mask`
    /// (id, path, groups, name); -1 when none. `action` receives its action.
    int findBinding(const Binding& mask, Action** action) const;

    /// Stored for the game's use; the set does not filter by them.
    std::optional<Binding> bindingMask;
    std::optional<std::vector<std::string>> devices;

    bool enabled() const;  ///< every map enabled
    void enable();
    void disable();

    /// Feeds the frame's pointer events (see the control paths above). `time` stamps the
    /// notifications.
    void update(const InputState& input, double time = 0.0);
    /// The current value of a control.
    ControlValue control(ControlId id) const { return m_controls[static_cast<size_t>(id)]; }
    /// The pointer id of the held primary touch, or -1.
    int32_t primaryPointer() const { return m_primary; }

    /// The control a path names, ControlId::None for unknown paths.
    static ControlId controlForPath(std::string_view path);

private:
    ActionSet() = default;
    void setControl(ControlId id, ControlValue value, double time);
    void setPrimary(Vec2 position, float press, double time);

    std::string m_name;
    std::vector<std::unique_ptr<ActionMap>> m_maps;
    std::vector<ControlScheme> m_schemes;
    static constexpr size_t kControls = static_cast<size_t>(ControlId::Count);
    ControlValue m_controls[kControls] = {};
    /// For each control, the actions bound to it (an action bound twice appears twice).
    std::vector<Action*> m_boundActions[kControls];
    int32_t m_primary = -1;
};

}  // namespace sg
