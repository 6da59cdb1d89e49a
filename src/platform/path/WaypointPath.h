#pragma once
// A walking route laid in the scene: scene objects whose positions are the stops, in order.
// Path followers walk from one to the next; a looping path goes back to the first after the
// last. A waypoint object that has been destroyed reads as null and followers skip it.

#include <cstddef>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace sg {

class WaypointPath : public Behaviour<WaypointPath> {
public:
    SG_COMPONENT(WaypointPath);

    std::vector<Ref<GameObject>> waypoints;
    bool loop = false;

    static void describe(ClassBuilder<WaypointPath>& b) {
        b.field("waypoints", &WaypointPath::waypoints).field("loop", &WaypointPath::loop);
    }

    size_t count() const { return waypoints.size(); }
    /// The waypoint object at `index`, or nullptr when out of range or destroyed.
    GameObject* waypoint(size_t index) const;
    /// Appends a stop (scene building and tests).
    void add(GameObject& point) { waypoints.emplace_back(&point); }
};

}  // namespace sg
