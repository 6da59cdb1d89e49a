/*
 * Parses an embedded JSON definition into an owned action set and caches raw pointers to its map
 * and three actions. The wrapper's calls forward to that set and fall back to empty results once
 * Dispose has destroyed it. Listeners are managed through TouchActions, a view that holds just a
 * pointer to the wrapper and edits the wrapper's own list, so separate views of one wrapper agree.
 * The list holds raw pointers: a listener has to be removed before it is destroyed.
 */
#include "input/PlayerInput1.h"

#include <algorithm>

namespace sg {

namespace {

// The constructor finds the map and the actions by the names written here, and each binding refers
// to its action by name. Renaming an action therefore means changing its entry, its binding and
// the constructor together.
constexpr std::string_view kDefinition = R"json({
    "name": "PlayerInput 1",
    "maps": [
        {
            "name": "Touch",
            "id": "c027d395-0d06-4f29-8e58-27b620e06c83",
            "actions": [
                {
                    "name": "TouchInput",
                    "type": "PassThrough",
                    "id": "1b123633-b854-4a9f-abb5-c04e1906f413",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TouchPress",
                    "type": "Button",
                    "id": "4722b58c-3425-4f2d-8956-a96df92e9d70",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "Press(behavior=2)",
                    "initialStateCheck": false
                },
                {
                    "name": "TouchPosition",
                    "type": "PassThrough",
                    "id": "f53fca61-9135-4679-b217-b70166a19504",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "2266cab8-e1ac-41df-9863-11f08352a549",
                    "path": "<Touchscreen>/primaryTouch",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchInput",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "ed4fcf17-ea7b-41e2-858f-aac3036e0e29",
                    "path": "<Touchscreen>/primaryTouch/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchPress",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "c6a0eac2-ce67-4498-bdd2-c4f284b226bf",
                    "path": "<Touchscreen>/primaryTouch/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchPosition",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

// The getters return references, so the empty answers they give without a set need storage that
// outlives the call.
const std::optional<Binding> kNoMask;
const std::optional<std::vector<std::string>> kNoDevices;

}  // namespace

std::string_view PlayerInput1::definition() {
    return kDefinition;
}

PlayerInput1::PlayerInput1() {
    asset = ActionSet::fromJson(kDefinition);
    // Passing true makes a missing name throw, so the cached pointers need no check after
    // construction. If a lookup throws, the set already stored in asset is released with the
    // members.
    m_Touch = asset->findActionMap("Touch", true);
    m_Touch_TouchInput = m_Touch->findAction("TouchInput", true);
    m_Touch_TouchPress = m_Touch->findAction("TouchPress", true);
    m_Touch_TouchPosition = m_Touch->findAction("TouchPosition", true);
}

PlayerInput1::~PlayerInput1() = default;

void PlayerInput1::Dispose() {
    // The listeners are forgotten without being unsubscribed, since the actions they were
    // subscribed to go away with the set. The cached pointers lead into that set and have to be
    // nulled with it, so that a view sees null and not a dangling address.
    m_TouchActionsCallbackInterfaces.clear();
    m_Touch = nullptr;
    m_Touch_TouchInput = m_Touch_TouchPress = m_Touch_TouchPosition = nullptr;
    asset.reset();
}

const std::optional<Binding>& PlayerInput1::bindingMask() const {
    return asset ? asset->bindingMask : kNoMask;
}
void PlayerInput1::setBindingMask(std::optional<Binding> mask) {
    if (asset) asset->bindingMask = std::move(mask);
}
const std::optional<std::vector<std::string>>& PlayerInput1::devices() const {
    return asset ? asset->devices : kNoDevices;
}
void PlayerInput1::setDevices(std::optional<std::vector<std::string>> devices) {
    if (asset) asset->devices = std::move(devices);
}
std::vector<ControlScheme> PlayerInput1::controlSchemes() const {
    return asset ? asset->controlSchemes() : std::vector<ControlScheme>{};
}
std::vector<const Binding*> PlayerInput1::bindings() const {
    return asset ? asset->bindings() : std::vector<const Binding*>{};
}
bool PlayerInput1::Contains(const Action* action) const {
    return asset && asset->contains(action);
}
std::vector<Action*> PlayerInput1::GetEnumerator() const {
    return asset ? asset->actions() : std::vector<Action*>{};
}
Action* PlayerInput1::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    if (!asset) {
        // A disposed set honours the same flag as a failed search: it throws on request and
        // otherwise returns null.
        if (throwIfNotFound) throw ActionSetError("the touch action set is disposed");
        return nullptr;
    }
    return asset->findAction(nameOrId, throwIfNotFound);
}
int PlayerInput1::FindBinding(const Binding& mask, Action** action) const {
    if (!asset) {
        // The out parameter is written here too, so the caller does not go on with a stale action
        // beside the -1.
        if (action) *action = nullptr;
        return -1;
    }
    return asset->findBinding(mask, action);
}
void PlayerInput1::Enable() {
    if (asset) asset->enable();
}
void PlayerInput1::Disable() {
    if (asset) asset->disable();
}

// ---------------------------------------------------------------------------------------------
// The view of "Touch"

void PlayerInput1::TouchActions::Enable() const {
    if (ActionMap* m = Get()) m->enable();
}
void PlayerInput1::TouchActions::Disable() const {
    if (ActionMap* m = Get()) m->disable();
}
bool PlayerInput1::TouchActions::enabled() const {
    ActionMap* m = Get();
    return m && m->enabled();
}

namespace {
using Listener = PlayerInput1::ITouchActions;

// Adds or removes one listener and function pair on all three phases of an action. A null action,
// as a view returns after Dispose, is skipped.
void subscribe(Action* a, Listener* l, bool add, ActionEvent::Fn fn) {
    if (!a) return;
    for (ActionEvent* e : {&a->started, &a->performed, &a->canceled}) {
        if (add)
            e->add(l, fn);
        else
            e->remove(l, fn);
    }
}

// Adapts a listener method to the plain function an event stores; each method gets its own
// instance. The cast back from void* relies on subscribe having registered the pointer as a
// Listener*, not as a pointer to the derived class, whose address may differ.
template <void (Listener::*Method)(const ActionContext&)>
void call(void* target, const ActionContext& c) {
    (static_cast<Listener*>(target)->*Method)(c);
}
}  // namespace

void PlayerInput1::TouchActions::AddCallbacks(ITouchActions* instance) const {
    auto& list = m_Wrapper->m_TouchActionsCallbackInterfaces;
    // The wrapper's list decides what counts as registered; the events themselves are not asked.
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    subscribe(TouchInput(), instance, true, &call<&Listener::OnTouchInput>);
    subscribe(TouchPress(), instance, true, &call<&Listener::OnTouchPress>);
    subscribe(TouchPosition(), instance, true, &call<&Listener::OnTouchPosition>);
}

// Has to name the same action and function pairs as AddCallbacks, or a subscription would be left
// behind.
void PlayerInput1::TouchActions::UnregisterCallbacks(ITouchActions* instance) const {
    if (!instance) return;
    subscribe(TouchInput(), instance, false, &call<&Listener::OnTouchInput>);
    subscribe(TouchPress(), instance, false, &call<&Listener::OnTouchPress>);
    subscribe(TouchPosition(), instance, false, &call<&Listener::OnTouchPosition>);
}

void PlayerInput1::TouchActions::RemoveCallbacks(ITouchActions* instance) const {
    auto& list = m_Wrapper->m_TouchActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    // A listener that is not in the list, null included, leaves the events untouched.
    if (it == list.end()) return;
    list.erase(it);
    UnregisterCallbacks(instance);
}

void PlayerInput1::TouchActions::SetCallbacks(ITouchActions* instance) const {
    auto& list = m_Wrapper->m_TouchActionsCallbackInterfaces;
    // RemoveCallbacks would erase from the list while this loop walks it, so the loop only
    // unsubscribes and the list is cleared afterwards. Clearing before the add also lets a
    // listener that was already registered pass the duplicate check and be subscribed again.
    for (ITouchActions* l : list) UnregisterCallbacks(l);
    list.clear();
    AddCallbacks(instance);
}

}  // namespace sg
