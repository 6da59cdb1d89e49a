#pragma once
// Small movement helpers shared by the path follower and the navigation agent: walking towards
// a point and turning to face the way one walks, upright, at a limited rate.

#include <cmath>

#include "platform/math/Math.h"

namespace sg::steering {

/// Heading of a direction about the up axis, in degrees (0 faces +z, 90 faces +x).
inline float yawOf(Vec3 dir) {
    return std::atan2(dir.x, dir.z) / kDeg2Rad;
}

/// The upright rotation that turns from `current` towards the horizontal part of `dir` by at
/// most `maxDegrees` (a limit of 0 or less turns all the way). A direction with no horizontal
/// part keeps the current heading; the result never tilts.
inline Quat turnTowards(Quat current, Vec3 dir, float maxDegrees) {
    Vec3 flat{dir.x, 0.0f, dir.z};
    Vec3 facing = current.rotate(Vec3::forward());
    float from = yawOf(Vec3{facing.x, 0.0f, facing.z});
    if (flat.length() < 1e-6f) return Quat::euler(0.0f, from, 0.0f);
    float to = yawOf(flat);
    float delta = std::remainder(to - from, 360.0f);
    if (maxDegrees > 0.0f && std::fabs(delta) > maxDegrees)
        delta = delta > 0.0f ? maxDegrees : -maxDegrees;
    return Quat::euler(0.0f, from + delta, 0.0f);
}

}  // namespace sg::steering
