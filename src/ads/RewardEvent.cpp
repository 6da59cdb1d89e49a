/*
 * Matches handlers by component and operation, so equal ones may repeat and are counted
 * separately.
 */
#include "ads/RewardEvent.h"

#include <algorithm>

namespace sg {

void RewardEvent::unsubscribe(const RewardCallback& handler) {
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
        if (*it == handler) {
            // base() points one past the matched element, so the reverse iterator is stepped once
            // first.
            m_handlers.erase(std::next(it).base());
            return;
        }
    }
}

void RewardEvent::invoke() {
    std::erase_if(m_handlers, [](const RewardCallback& h) { return !h.target; });
    // Walking a copy keeps the loop's iterators valid when a handler edits m_handlers.
    auto snapshot = m_handlers;
    for (const auto& h : snapshot)
        if (Component* c = h.target.get()) c->callMethod(h.method);
}

size_t RewardEvent::count(const RewardCallback& handler) const {
    return static_cast<size_t>(std::count(m_handlers.begin(), m_handlers.end(), handler));
}

}  // namespace sg
