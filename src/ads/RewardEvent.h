#pragma once
// A reward event: an ordered list of handlers, each an operation of a component called by name.
// Subscribing appends; unsubscribing takes out the last entry with the same component and
// operation; invoking calls the handlers in order. A handler whose component is gone is skipped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

/// A callback without arguments or result: `method` (a described operation) of `target`.
struct RewardCallback {
    RewardCallback(Component& t, std::string_view m) : target(&t), method(m) {}
    Ref<Component> target;
    std::string method;
    bool operator==(const RewardCallback& o) const {
        return target == o.target && method == o.method;
    }
};

class RewardEvent {
public:
    void subscribe(const RewardCallback& handler) { m_handlers.push_back(handler); }
    /// Takes out the last entry equal to `handler`; nothing when there is none.
    void unsubscribe(const RewardCallback& handler);
    RewardEvent& operator+=(const RewardCallback& h) {
        subscribe(h);
        return *this;
    }
    RewardEvent& operator-=(const RewardCallback& h) {
        unsubscribe(h);
        return *this;
    }
    /// Calls every handler subscribed when the call starts, in order (handlers may take
    /// themselves out as they run). Handlers of destroyed components are dropped, uncalled.
    void invoke();
    size_t count(const RewardCallback& handler) const;
    size_t size() const { return m_handlers.size(); }
    void clear() { m_handlers.clear(); }

private:
    std::vector<RewardCallback> m_handlers;
};

}  // namespace sg
