#pragma once
// The game's touch action set, built from its definition embedded below: one map "Touch" with
// the whole primary touch ("TouchInput"), its press ("TouchPress", reporting press and release)
// and its screen position ("TouchPosition"). A thin wrapper over the action set with a typed
// view of the map and a listener interface for all three actions.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/ActionSet.h"

namespace sg {

class PlayerInput1 {
public:
    /// Listener of the three touch actions; each is told of start, performance and cancellation.
    class ITouchActions {
    public:
        virtual ~ITouchActions() = default;
        virtual void OnTouchInput(const ActionContext& context) = 0;
        virtual void OnTouchPress(const ActionContext& context) = 0;
        virtual void OnTouchPosition(const ActionContext& context) = 0;
    };

    /// A light view of the map "Touch".
    class TouchActions {
    public:
        explicit TouchActions(PlayerInput1& wrapper) : m_Wrapper(&wrapper) {}
        Action* TouchInput() const { return m_Wrapper->m_Touch_TouchInput; }
        Action* TouchPress() const { return m_Wrapper->m_Touch_TouchPress; }
        Action* TouchPosition() const { return m_Wrapper->m_Touch_TouchPosition; }
        ActionMap* Get() const { return m_Wrapper->m_Touch; }
        void Enable() const;
        void Disable() const;
        bool enabled() const;
        operator ActionMap*() const { return Get(); }

        /// Registers a listener once; null or already registered: nothing happens.
        void AddCallbacks(ITouchActions* instance) const;
        /// Takes the listener off all nine notifications (the list stays as it is).
        void UnregisterCallbacks(ITouchActions* instance) const;
        /// Removes the listener from the list and, if it was there, unregisters it.
        void RemoveCallbacks(ITouchActions* instance) const;
        /// Replaces every registered listener with this one (null: none).
        void SetCallbacks(ITouchActions* instance) const;

    private:
        PlayerInput1* m_Wrapper;
    };

    /// The embedded definition (JSON).
    static std::string_view definition();

    /// Builds the set from the definition; ActionSetError if it lacks the map or an action.
    PlayerInput1();
    ~PlayerInput1();
    PlayerInput1(const PlayerInput1&) = delete;
    PlayerInput1& operator=(const PlayerInput1&) = delete;

    /// Destroys the set; afterwards the wrapper answers with nothing and does nothing.
    void Dispose();

    std::unique_ptr<ActionSet> asset;

    const std::optional<Binding>& bindingMask() const;
    void setBindingMask(std::optional<Binding> mask);
    const std::optional<std::vector<std::string>>& devices() const;
    void setDevices(std::optional<std::vector<std::string>> devices);
    std::vector<ControlScheme> controlSchemes() const;
    std::vector<const Binding*> bindings() const;
    bool Contains(const Action* action) const;
    std::vector<Action*> GetEnumerator() const;
    Action* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const Binding& mask, Action** action) const;
    void Enable();
    void Disable();

    TouchActions Touch() { return TouchActions(*this); }

    size_t listenerCount() const { return m_TouchActionsCallbackInterfaces.size(); }

private:
    ActionMap* m_Touch = nullptr;
    std::vector<ITouchActions*> m_TouchActionsCallbackInterfaces;
    Action* m_Touch_TouchInput = nullptr;
    Action* m_Touch_TouchPress = nullptr;
    Action* m_Touch_TouchPosition = nullptr;
};

}  // namespace sg
