/*
 * Turns an index into a live scene object, so callers need only test for null.
 */
#include "platform/path/WaypointPath.h"

namespace sg {

GameObject* WaypointPath::waypoint(size_t index) const {
    if (index >= waypoints.size()) return nullptr;
    GameObject* point = waypoints[index].get();
    return point && !point->isDestroyed() ? point : nullptr;
}

}  // namespace sg
