#pragma once
// Where the customers walk: their paths from the street through the door to a shelf, the queue,
// the counter and out again; the points on the way (shelf points, picking points, the counter
// point, the release point, the exit) and the turn-back paths.
//
// Traffic runs one way: in from the left along the pavement and through the left half of the
// door, out through the right half and away to the right. The queue lines up along z = 4.2 in
// front of the counter, facing the cashier, so that each customer's own stop volume (behind it)
// holds up the one behind.

#include <array>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Ref.h"

namespace sg {

class Scene;
class GameObject;
class WaypointPath;
class GpManager_Cloth;

/// The shared points and paths, built once per scene.
struct CustomerWays {
    GameObject* paths = nullptr;                ///< holder of every customer's own path
    std::array<Ref<WaypointPath>, 4> moveBack;  ///< turn-back path from each shelf, by kind
    Ref<GameObject> billCounterPos;             ///< the spot in front of the counter
};

/// Builds the points on the customers' way and the turn-back paths.
CustomerWays buildCustomerWays(Scene& scene, GpManager_Cloth& hub);

/// The walk of one customer to the shelf of kind `shelf` (0 shirts, 1 pants, 2 shoes, 3 bags);
/// `variant` shifts the route and the place at the shelf a little.
WaypointPath& buildCustomerPath(CustomerWays& ways, const std::string& name, int shelf,
                                int variant);

/// Where the customer with that index steps onto the pavement, and which way it faces.
Vec3 customerEntry(int index);
Quat customerEntryFacing();

}  // namespace sg
