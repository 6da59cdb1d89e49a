#pragma once
// Work handed to the main thread from anywhere (worker threads, SDK callbacks): posted actions
// run, in the order they were posted, the next time the main thread drains the queue (once a
// frame).

#include <functional>
#include <mutex>
#include <vector>

namespace sg {

class MainThreadQueue {
public:
    /// Thread-safe; the action runs on the main thread at the next drain.
    void post(std::function<void()> action);
    /// Main thread: runs what was posted before this call (actions posted while it runs wait
    /// for the next drain). Returns how many ran.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_actions;
};

}  // namespace sg
