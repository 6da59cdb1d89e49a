/*
 * Collects actions under a mutex and runs them in batches on the draining thread.
 */
#include "platform/net/MainThreadQueue.h"

namespace sg {

void MainThreadQueue::post(std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    m_actions.push_back(std::move(action));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        // Swapping lets actions run unlocked, so one may call post() without deadlocking.
        batch.swap(m_actions);
    }
    for (auto& a : batch)
        if (a) a();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_actions.size();
}

}  // namespace sg
