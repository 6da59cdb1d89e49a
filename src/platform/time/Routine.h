#pragma once
// Resumable routines: C++20 coroutines that run on the main thread between frames.
//
//   Routine Fade(float seconds) {
//       while (...) { ...; co_await NextFrame{}; }
//       co_await WaitSeconds{0.5f};
//       co_await WaitAsync{op};      // until an asynchronous scene load is done
//   }
//   component.startRoutine(Fade(2));
//
// A routine runs at once up to its first wait. It is resumed by the world after the frame's
// updates, once its wait is over, and is dropped when its component's object becomes inactive
// or is destroyed (it never runs again, even if the object comes back).

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace sg {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class Routine {
public:
    enum class Wait { None, Frame, Seconds, Until, Async };

    struct promise_type {
        Wait wait = Wait::None;
        unsigned long long wakeFrame = 0;
        double wakeTime = 0;
        std::function<bool()> until;
        std::shared_ptr<AsyncOperation> op;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    /// Hands the coroutine over (the scheduler owns it from then on).
    Handle release() { return std::exchange(m_handle, {}); }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace routine_detail {
unsigned long long currentFrame();
double currentTime();
}  // namespace routine_detail

/// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Frame;
        h.promise().wakeFrame = routine_detail::currentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of game time have passed, and never in the same frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::Wait::Seconds;
        p.wakeTime = routine_detail::currentTime() + seconds;
        p.wakeFrame = routine_detail::currentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// The waits that own something have constructors on purpose: GCC 12 destroys the members of an
// aggregate-initialised co_await temporary twice, which would release the operation (or the
// condition) while the routine still holds it.

/// Resume in the first frame in which the condition holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::Wait::Until;
        h.promise().until = std::move(condition);
        h.promise().wakeFrame = routine_detail::currentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

/// Resume in the first frame after the operation reports that it is done.
struct WaitAsync {
    explicit WaitAsync(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept { return !op || op->isDone; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Async;
        h.promise().op = op;
        h.promise().wakeFrame = routine_detail::currentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

}  // namespace sg
