/*
 * Turns elapsed time into a pose on a smooth curve. `onEnable` resets the clock and shows the
 * first pose at once, and `update` adds the frame time; `pose` works everything out from the
 * seconds given, so any moment can be asked for directly.
 */
#include "frontend/CameraFlight.h"

#include <algorithm>

#include "platform/object/World.h"
#include "platform/scene/Camera.h"

namespace sg {

namespace {

// Passes through `p1` at t = 0 and `p2` at t = 1; `p0` and `p3` only bend the curve between them.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

/// The point at `u` (0..1) of the curve through `v`, each span taking the same share.
Vec3 along(const std::vector<Vec3>& v, float u) {
    if (v.empty()) return {};
    if (v.size() == 1) return v[0];
    const long last = static_cast<long>(v.size()) - 1;
    float s = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(last);
    // With 4 points, u = 0.5 gives s = 1.5, halfway from v[1] to v[2]. At u = 1 the span is held
    // at 2 with t = 1, which lands on the last point.
    long k = std::min(static_cast<long>(s), last - 1);
    float t = s - static_cast<float>(k);
    // The end spans lack an outer neighbour, so the end point is used twice.
    auto at = [&](long i) { return v[static_cast<size_t>(std::clamp(i, 0L, last))]; };
    return catmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), t);
}

}  // namespace

void CameraFlight::describe(ClassBuilder<CameraFlight>& b) {
    b.field("points", &CameraFlight::points)
        .field("targets", &CameraFlight::targets)
        .field("duration", &CameraFlight::duration);
}

void CameraFlight::pose(float seconds) {
    GameObject* o = gameObject();
    if (!o || points.empty()) return;
    float u = duration > 0 ? std::clamp(seconds / duration, 0.0f, 1.0f) : 1.0f;
    if (reducedFlights && o->getComponent<Camera>()) {
        // A cut to each point in turn, held for an equal share of the flight.
        const size_t last = points.size() - 1;
        // With 4 points, u = 0.25 moves on to index 1; u = 1 would give 4 and is held at 3.
        const size_t i = std::min(last, static_cast<size_t>(u * static_cast<float>(last + 1)));
        o->setPosition(points[i]);
        if (i < targets.size()) {
            Vec3 dir = targets[i] - points[i];
            // A target almost at the point gives no usable direction, so the rotation is left
            // alone.
            if (dir.length() > 1e-4f) o->setRotation(Quat::lookRotation(dir));
        }
        return;
    }
    u = u * u * (3.0f - 2.0f * u);  // starts and ends gently
    Vec3 at = along(points, u);
    o->setPosition(at);
    if (!targets.empty()) {
        Vec3 dir = along(targets, u) - at;
        if (dir.length() > 1e-4f) o->setRotation(Quat::lookRotation(dir));
    }
}

void CameraFlight::onEnable() {
    m_elapsed = 0.0f;
    pose(0.0f);
}

void CameraFlight::update() {
    m_elapsed += Time::deltaTime();
    pose(m_elapsed);
}

}  // namespace sg
