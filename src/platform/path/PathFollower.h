#pragma once
// Walks its object along a WaypointPath at `speed` metres a second, turning (upright, at most
// `turnSpeed` degrees a second) to face the way it walks.
//
// The walk:
// - It begins when the component is first enabled on an active object (with `playOnEnable`) or
//   on `play()`, heading for waypoint `startWaypoint` from wherever the object stands (with
//   `snapToStart` it is first put on that waypoint). A start index outside the path is clamped
//   to it and logged.
// - `currentWaypoint` is the waypoint it is heading for; the scene save keeps it. A restored
//   walk begins again from `startWaypoint`, so a game that wants the saved spot hands the
//   saved index to `setStartWaypoint` before the walk begins. A `currentWaypoint` written from
//   outside that is not on the path is clamped (and logged) on the next frame.
// - Each waypoint it reaches raises `waypointReached` with the waypoint's index (scene wiring
//   binds it to an operation by name; the operation gets the index as its argument if it takes
//   one) and then the C++ listeners. Each waypoint is reported once, in order, also when one
//   long frame carries it past several: the distance left over after a waypoint is walked on
//   towards the next. A listener may pause, re-route or destroy the walker; the rest of the
//   frame's distance is then dropped.
// - After the last waypoint of a path that does not loop the walk is finished (`isFinished`);
//   a looping path goes on with waypoint 0. At most one lap's worth of waypoints is reported
//   per frame.
// - `pause()` holds it where it stands; `resume()` walks on from that spot towards the same
//   waypoint. Deactivating the object (or disabling the component) holds it the same way, and
//   it walks on from the same spot when active again.
// - `resetToStart()` heads it for waypoint 0 again and stops it until `play()`/`resume()`.
// - `setPath` changes the route mid-walk: it heads for waypoint `startIndex` of the new path
//   from where it stands, keeping its walking/paused state (before the walk has begun it sets
//   the start waypoint instead).
// - A speed of zero or less stands still (no turning either). A path with fewer than two
//   waypoints, or none at all, is not walked: nothing moves and nothing is reported.
// - A waypoint destroyed while it is being walked to is skipped without being reported.
// - A copy of a walker (instantiate) keeps the settings, path and scene calls but not the
//   walk itself or the C++ listeners: it begins anew when it is first enabled.
// - Only weak references are kept (path, waypoints), so destroying the walker, its path or a
//   waypoint mid-walk leaves nothing dangling.
// Walking allocates nothing per frame; a reached notification costs what its scene calls cost
// (the event copies its call list when raised).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/WorldPositionMemo.h"
#include "platform/path/WaypointPath.h"

namespace sg {

class PathFollower : public Behaviour<PathFollower> {
public:
    SG_COMPONENT(PathFollower);

    enum class State { Stopped, Walking, Paused, Finished };

    Ref<WaypointPath> path;
    float speed = 2.0f;         ///< metres a second
    float turnSpeed = 360.0f;   ///< degrees a second; 0 or less turns at once
    int32_t startWaypoint = 0;  ///< where the walk begins
    bool playOnEnable = true;
    bool snapToStart = false;
    int32_t currentWaypoint = 0;  ///< the waypoint it heads for
    Event waypointReached;        ///< raised with the waypoint's index as text

    static void describe(ClassBuilder<PathFollower>& b);

    // Operations (also callable by name).
    /// Begins the walk (again, after it finished); walks on when paused or stopped.
    void play();
    void pause();
    /// Walks on from where it was held; does nothing once the walk has finished.
    void resume();
    void resetToStart();
    void setSpeed(float metresPerSecond) { speed = metresPerSecond; }
    /// The waypoint the next beginning of the walk heads for.
    void setStartWaypoint(int32_t index) { startWaypoint = index; }
    void setPath(WaypointPath* newPath, int32_t startIndex = 0);

    State state() const { return m_walk.state; }
    bool isWalking() const { return m_walk.state == State::Walking; }
    bool isPaused() const { return m_walk.state == State::Paused; }
    bool isFinished() const { return m_walk.state == State::Finished; }
    int32_t currentWaypointIndex() const { return currentWaypoint; }

    /// C++ hook called after the scene's calls of `waypointReached`, with the waypoint's index.
    /// Listeners belong to this instance and are not copied with it; add them outside a
    /// notification.
    void addReachedListener(std::function<void(int32_t)> fn) {
        m_listeners.fns.push_back(std::move(fn));
    }

    void onEnable() override;
    void update() override;

private:
    void begin();
    /// Heads for `index` (clamped and logged when outside the path).
    void headFor(int32_t index);
    /// Moves on past `currentWaypoint`; finishes at the end of a path that does not loop.
    void advance(const WaypointPath& route);
    void notifyReached(int32_t index);

    /// Where the walk stands. A copy (a customer made from a template) has not begun: it
    /// begins its own walk when it is first enabled.
    struct Progress {
        State state = State::Stopped;
        bool begun = false;
        Progress() = default;
        Progress(const Progress&) {}
        Progress& operator=(const Progress&) {
            state = State::Stopped;
            begun = false;
            return *this;
        }
    };
    Progress m_walk;
    uint32_t m_routeVersion = 0;  ///< bumped when a listener re-routes or resets the walk
    /// Listeners stay with their instance: a copy starts with none.
    struct Listeners {
        std::vector<std::function<void(int32_t)>> fns;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
    };
    Listeners m_listeners;
    WorldPositionMemo m_targetAt;  ///< where the waypoint headed for stands
};

}  // namespace sg
