/*
 * Carries an object along a route by spending a distance budget each frame. begin, resetToStart
 * and setPath choose the waypoint to head for and bump m_routeVersion; update walks towards
 * currentWaypoint, and advance moves that index on or finishes the walk. Reaching a waypoint calls
 * out to event handlers and listeners, so update checks afterwards that the walker, its route
 * version and its path are unchanged before it goes on.
 */
#include "platform/path/PathFollower.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/path/Steering.h"

namespace sg {

void PathFollower::describe(ClassBuilder<PathFollower>& b) {
    b.field("path", &PathFollower::path)
        .field("speed", &PathFollower::speed)
        .field("turnSpeed", &PathFollower::turnSpeed)
        .field("startWaypoint", &PathFollower::startWaypoint)
        .field("playOnEnable", &PathFollower::playOnEnable)
        .field("snapToStart", &PathFollower::snapToStart)
        .saved("currentWaypoint", &PathFollower::currentWaypoint)
        .range(0, 100000)
        .field("waypointReached", &PathFollower::waypointReached)
        .method("play", &PathFollower::play)
        .method("pause", &PathFollower::pause)
        .method("resume", &PathFollower::resume)
        .method("resetToStart", &PathFollower::resetToStart)
        .method("setSpeed", &PathFollower::setSpeed)
        .method("setStartWaypoint", &PathFollower::setStartWaypoint);
}

void PathFollower::onEnable() {
    // Once begun is set, enabling again changes nothing here, so a walk held by deactivation keeps
    // its state and waypoint.
    if (!m_walk.begun && playOnEnable) begin();
}

void PathFollower::begin() {
    m_walk.begun = true;
    ++m_routeVersion;
    headFor(startWaypoint);
    m_walk.state = State::Walking;
    if (!snapToStart || !path) return;
    // headFor has already raised a negative index to 0, so the cast is sound. If the waypoint is
    // gone, the object stays where it stands.
    if (GameObject* point = path->waypoint(static_cast<size_t>(currentWaypoint)))
        gameObject()->setPosition(point->position());
}

void PathFollower::headFor(int32_t index) {
    const WaypointPath* route = path.get();
    int32_t count = route ? static_cast<int32_t>(route->count()) : 0;
    // With no path or an empty one only the lower bound applies: -3 becomes 0 but 7 stays 7. On a
    // path of 4 waypoints 7 becomes 3.
    int32_t clamped = index < 0 ? 0 : index;
    if (count > 0 && clamped > count - 1) clamped = count - 1;
    if (clamped != index)
        log::warn("path follower: waypoint " + std::to_string(index) + " is not on the path (" +
                  std::to_string(count) + " waypoints); using " + std::to_string(clamped));
    currentWaypoint = clamped;
}

void PathFollower::play() {
    if (!m_walk.begun || m_walk.state == State::Finished) {
        begin();
    } else {
        m_walk.state = State::Walking;
    }
}

void PathFollower::pause() {
    if (m_walk.state == State::Walking) m_walk.state = State::Paused;
}

void PathFollower::resume() {
    if (m_walk.state == State::Finished) return;
    if (!m_walk.begun) {
        begin();
        return;
    }
    m_walk.state = State::Walking;
}

// Heads for waypoint 0, not startWaypoint, and leaves the object where it is. As begun is set, a
// later play walks on from here instead of calling begin.
void PathFollower::resetToStart() {
    m_walk.begun = true;
    ++m_routeVersion;
    currentWaypoint = 0;
    m_walk.state = State::Stopped;
}

void PathFollower::setPath(WaypointPath* newPath, int32_t startIndex) {
    path = newPath;
    // Bumped even when the same path is set again, so an update that is in the middle of notifying
    // drops the rest of its frame.
    ++m_routeVersion;
    if (!m_walk.begun) startWaypoint = startIndex;
    headFor(startIndex);
    if (m_walk.state == State::Finished) m_walk.state = State::Walking;
}

void PathFollower::advance(const WaypointPath& route) {
    int32_t count = static_cast<int32_t>(route.count());
    // With 3 waypoints, index 1 goes on to 2; from 2 a looping route returns to 0, while any other
    // keeps index 2 and finishes.
    if (currentWaypoint + 1 < count) {
        ++currentWaypoint;
    } else if (route.loop) {
        currentWaypoint = 0;
    } else {
        m_walk.state = State::Finished;
    }
}

void PathFollower::notifyReached(int32_t index) {
    // A short number fits the string's own buffer: no allocation here.
    std::string text = std::to_string(index);
    waypointReached.invoke(text);
    for (size_t i = 0; i < m_listeners.fns.size(); ++i) m_listeners.fns[i](index);
}

void PathFollower::update() {
    if (m_walk.state != State::Walking || speed <= 0.0f) return;
    const WaypointPath* route = path.get();
    if (!route || route->isDestroyed() || route->count() < 2) return;
    GameObject& self = *gameObject();
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int32_t>(route->count()))
        headFor(currentWaypoint);  // written from outside (a restore, a script): clamp it
    // A weak reference to itself, so that after a notification the loop can tell whether the
    // walker still exists before it reads its members.
    const Ref<PathFollower> me(this);
    const uint32_t version = m_routeVersion;

    float budget = speed * Time::deltaTime();
    Vec3 pos = self.position();
    Vec3 heading = Vec3::zero();
    size_t steps = 0;
    // This also ends the loop when the stops of a looping route share one position or are all
    // gone, since the budget would then never shrink.
    const size_t maxSteps = route->count();  // at most one lap per frame
    while (budget > 0.0f && m_walk.state == State::Walking && steps < maxSteps) {
        ++steps;
        GameObject* target = route->waypoint(static_cast<size_t>(currentWaypoint));
        if (!target) {
            advance(*route);  // gone: skip it
            continue;
        }
        const Vec3 targetAt = m_targetAt.positionOf(*target);
        Vec3 to = targetAt - pos;
        float dist = to.length();
        // With a budget of 1.0 and the waypoint 0.4 away, the walker lands on it and has 0.6 left;
        // if the next is 2 away, it covers 0.6 / 2 = 0.3 of that leg.
        if (dist > budget) {
            heading = to;
            pos = pos + to * (budget / dist);
            budget = 0.0f;
            break;
        }
        // A waypoint at the walker's own position gives no direction, so the earlier heading
        // stands.
        if (dist > 1e-6f) heading = to;
        pos = targetAt;
        budget -= dist;
        // Set before notifying, so that handlers find the object standing on the waypoint.
        self.setPosition(pos);
        // Saved because advance changes currentWaypoint. Advancing before the notification lets a
        // handler's own choice of waypoint stand instead of being stepped past.
        int32_t reached = currentWaypoint;
        advance(*route);
        notifyReached(reached);
        // A listener may have destroyed, paused or re-routed the walker.
        if (!me || isDestroyed() || m_routeVersion != version || path.get() != route) return;
        // A handler may have moved the object without re-routing it; the walk goes on from the new
        // spot.
        pos = self.position();
    }
    self.setPosition(pos);
    // Turns once a frame, towards the last leg walked, so passing several waypoints does not
    // multiply the turn limit.
    if (heading.length() > 1e-6f)
        self.setRotation(
            steering::turnTowards(self.rotation(), heading, turnSpeed * Time::deltaTime()));
}

}  // namespace sg
