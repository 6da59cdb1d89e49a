// The world's delayed calls (invoke, invokeRepeating) and routines, run once a frame between the
// update and lateUpdate passes.

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace sg {

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::addTimer(Component& owner, std::string name, float delay, float rate, bool repeat,
                     std::function<void()> fn) {
    // The due time is absolute on the world's clock, so a delay of 2 added at time 10 is due at
    // 12.
    m_timers.push_back(Timer{Ref<Component>(&owner), std::move(name), m_clock.time + delay, rate,
                             repeat, false, std::move(fn)});
}

// Only marks the timers. A callback may cancel while runTimers walks the deque, and erasing here
// would shift the elements under it; runTimers removes them at the end of its pass.
void World::cancelTimers(const Component& owner, std::string_view name, bool all) {
    for (auto& t : m_timers)
        if (t.owner.id() == owner.slot() && (all || t.name == name)) t.cancelled = true;
}

bool World::hasTimer(const Component& owner, std::string_view name) const {
    for (const auto& t : m_timers)
        if (!t.cancelled && t.owner.id() == owner.slot() && t.name == name) return true;
    return false;
}

void World::runTimers() {
    // Timers added by the callbacks wait for the next frame. m_timers is a deque, so
    // references to its elements stay valid while callbacks push new ones.
    size_t n = m_timers.size();
    for (size_t i = 0; i < n; ++i) {
        Timer& t = m_timers[i];
        if (t.cancelled) continue;
        if (!t.owner.get()) {
            t.cancelled = true;
            continue;
        }
        if (m_clock.time + kTimeEpsilon < t.due) continue;
        if (t.repeat) {
            // The next due time counts from the last one, not from now, so late frames add no
            // drift: due 1.0 at rate 0.5 and called at 1.2, it is next due at 1.5. A timer is
            // called at most once a pass, however far behind it is. Without a positive rate it
            // moves on by the frame's own length.
            t.due += t.rate > 0 ? t.rate : m_clock.deltaTime;
            t.fn();
        } else {
            // Marked before the call, so hasTimer no longer reports this timer from inside its own
            // callback.
            t.cancelled = true;
            auto fn = std::move(t.fn);
            fn();
        }
    }
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const Timer& t) { return t.cancelled; }),
                   m_timers.end());
}

// ---------------------------------------------------------------------------------------------
// Routines

void World::startRoutine(Component& owner, Routine routine) {
    // The handle is now this function's to destroy or to store in m_routines.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.m_owner || !owner.m_owner->activeInHierarchy()) {
        log::warn("a routine of " + owner.classInfo().name +
                  " was not started: its object is inactive");
        h.destroy();
        return;
    }
    // Taken before the first step, because that step can destroy the owner or change its epoch,
    // and then the routine must not be kept.
    uint32_t epoch = owner.m_runEpoch;
    Ref<Component> ref(&owner);
    h.resume();  // runs up to its first wait
    if (h.done() || !ref.get() || ref.get()->m_runEpoch != epoch) {
        h.destroy();
        return;
    }
    m_routines.push_back({ref, epoch, h});
}

// Leaves the destruction to runRoutines: the caller may be one of these very routines, and a
// coroutine must not be destroyed while it is running.
void World::stopRoutines(const Component& owner) {
    for (auto& r : m_routines)
        if (r.owner.id() == owner.slot()) r.epoch = ~0u;  // never matches again
}

void World::runRoutines() {
    // Routines started during the pass land past n and wait for the next frame.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, since resuming can start another routine and reallocate m_routines.
        RoutineEntry e = m_routines[i];
        if (!e.handle) continue;
        Component* owner = e.owner.get();
        // An inactive object ends its routines rather than pausing them.
        if (!owner || owner->m_runEpoch != e.epoch || !owner->m_owner ||
            !owner->m_owner->activeInHierarchy()) {
            m_routines[i].handle.destroy();
            m_routines[i].handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        if (m_clock.frame < p.wakeFrame) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None:
            case Routine::Wait::Frame:
                ready = true;
                break;
            case Routine::Wait::Seconds:
                ready = m_clock.time + kTimeEpsilon >= p.wakeTime;
                break;
            case Routine::Wait::Until:
                ready = !p.until || p.until();
                break;
            case Routine::Wait::Async:
                ready = !p.op || p.op->isDone;
                break;
        }
        if (!ready) continue;
        // The old wait is cleared before resuming, as the routine records its next one while it
        // runs; clearing afterwards would wipe that.
        p.wait = Routine::Wait::None;
        p.until = nullptr;
        p.op.reset();
        e.handle.resume();
        Component* after = e.owner.get();
        // Reads the epoch from the stored entry, not from the copy: stopRoutines called during the
        // resume changes only the stored one.
        if (e.handle.done() || !after || after->m_runEpoch != m_routines[i].epoch) {
            m_routines[i].handle.destroy();
            m_routines[i].handle = {};
        }
    }
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](const RoutineEntry& r) { return !r.handle; }),
                     m_routines.end());
}

}  // namespace sg
