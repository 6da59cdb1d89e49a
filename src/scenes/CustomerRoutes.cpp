// The customers' ways through the store: one path per customer, the volumes on the way and the
// turn-back paths. Room: x -6..6, z -8..8, door at z = 8 between x -1.1 and 1.1, street beyond.

#include "scenes/CustomerRoutes.h"

#include <initializer_list>
#include <vector>

#include "core/GpManager_Cloth.h"
#include "customers/AI_taskManager_Cloth.h"
#include "platform/object/World.h"
#include "platform/path/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "scenes/CustomerFigures.h"
#include "store/ShelfHandler_Cloth.h"
#include "store/ShlefProductPick_Cloth.h"

namespace sg {

namespace {

/// Seconds a customer stands at a shelf taking its items.
constexpr float kPickSeconds = 2.5f;
/// Where a customer stands at a shelf: this far out from the wall's centre line.
constexpr float kStandX = 4.5f;
/// The counter spot, in front of the counter and facing the cashier (+x).
constexpr Vec3 kCounterSpot{3.25f, 0, 4.2f};
constexpr float kCounterYaw = 90.0f;

// The shelves by kind: which wall (-1 left, +1 right) and the middle of the shelf along z.
constexpr float kSide[4] = {-1, -1, 1, 1};
constexpr float kRowZ[4] = {-1.5f, -5.2f, -5.2f, -1.5f};

// Small shifts that make the customers' ways differ.
constexpr float kShiftX[6] = {0.0f, 0.22f, -0.2f, 0.34f, -0.12f, 0.1f};
constexpr float kShiftZ[6] = {0.0f, -0.7f, 0.7f, -0.35f, 0.35f, -0.95f};

// The round every customer walks: down the left aisle, across the back, up the right aisle.
constexpr float kAisleX = 2.6f;
constexpr float kBackZ = -3.3f;
constexpr float kAisleTopZ = 1.4f;

// The queue and the way out, the same for everyone.
constexpr Vec3 kQueueIn{0.5f, 0, 3.0f};
constexpr Vec3 kQueueLine{0.9f, 0, 4.2f};
constexpr Vec3 kRelease{2.1f, 0, 5.7f};
const std::vector<Vec3> kWayOut = {
    {0.65f, 0, 6.6f}, {0.65f, 0, 8.3f}, {1.2f, 0, 9.5f}, {11.8f, 0, 9.6f}};

GameObject& volume(GameObject& parent, const std::string& name, const std::string& tag, Vec3 at,
                   Vec3 size) {
    GameObject& o = parent.createChild(name);
    o.setTag(tag);
    o.setLocalPosition(at);
    o.setLayer(Layers::IgnoreRaycast);
    o.addComponent<BoxCollider>(size, Vec3{0, size.y * 0.5f, 0}).isTrigger = true;
    return o;
}

AI_taskManager_Cloth& taskPoint(GameObject& parent, const std::string& name, Vec3 at, Vec3 size) {
    return volume(parent, name, "Untagged", at, size).addComponent<AI_taskManager_Cloth>();
}

WaypointPath& pathOf(GameObject& parent, const std::string& name, const std::vector<Vec3>& at) {
    GameObject& holder = parent.createChild(name);
    auto& path = holder.addComponent<WaypointPath>();
    for (size_t i = 0; i < at.size(); ++i) {
        GameObject& w = holder.createChild("Waypoint" + std::to_string(i));
        w.setLocalPosition(at[i]);
        path.add(w);
    }
    return path;
}

void append(std::vector<Vec3>& to, std::initializer_list<Vec3> more) {
    for (const Vec3& p : more) to.push_back(p);
}

}  // namespace

Vec3 customerEntry(int index) {
    return {-9.6f + 0.55f * static_cast<float>(index % 6), 0,
            9.9f + 0.12f * static_cast<float>(index % 5)};
}

Quat customerEntryFacing() {
    return Quat::axisAngle(Vec3::up(), 90.0f);  // along the pavement towards the door
}

CustomerWays buildCustomerWays(Scene& s, GpManager_Cloth& hub) {
    CustomerWays ways;
    GameObject& root = s.createObject("CustomerWays");

    // Each shelf's point lists its own shelf first, then the others in the store's order.
    static constexpr const char* kNames[4] = {"Shirt", "Pant", "Shoes", "Bag"};
    for (size_t k = 0; k < 4; ++k) {
        const float side = kSide[k], row = kRowZ[k];
        GameObject& point = volume(root, std::string("ShelfPoint_") + kNames[k], "getshelf",
                                   {side * 4.4f, 0, row}, {1.3f, 2.0f, 2.6f});
        auto& list = point.addComponent<ShlefProductPick_Cloth>();
        size_t slot = 0;
        list.shelfs[slot++] = hub.ShelfManagers[k];
        for (size_t other = 0; other < 4; ++other)
            if (other != k) list.shelfs[slot++] = hub.ShelfManagers[other];

        // The picking point stands just before the shelf: a customer touches it where it stands
        // to take its items, facing the shelf.
        auto& pick = taskPoint(root, std::string("PickPoint_") + kNames[k],
                               {side * (kStandX + 0.35f), 0, row}, {0.2f, 2.0f, 2.4f});
        pick.stopcustomer_Animation = true;
        pick.timeresume = kPickSeconds;
        pick.Animationname = kPickState;

        // Back out to the street when nothing is left to buy: on round the store the same
        // way as everyone, then past the end of the queue to the door.
        std::vector<Vec3> back = {{side * 3.3f, 0, row + (k == 0 ? -1.4f : 0.9f)}};
        if (side < 0) append(back, {{-kAisleX, 0, kBackZ}, {kAisleX, 0, kBackZ}});
        append(back, {{kAisleX, 0, kAisleTopZ}, {-0.2f, 0, 2.2f}, {-0.1f, 0, 5.4f}});
        for (const Vec3& p : kWayOut) back.push_back(p);
        ways.moveBack[k] = &pathOf(root, std::string("MoveBack_") + kNames[k], back);
    }

    // The counter point: a customer with items puts them on the counter and stands at the spot.
    // (Its own frame is turned to face the cashier: thin along its z, the way customers walk.)
    auto& counterPoint =
        taskPoint(root, "CounterPoint", kCounterSpot + Vec3{0.25f, 0, 0}, {0.8f, 2.0f, 0.2f});
    counterPoint.gameObject()->setLocalRotation(Quat::axisAngle(Vec3::up(), kCounterYaw));
    counterPoint.stopcustomer = true;
    counterPoint.placeproduc = true;

    // Past the counter the customer no longer queues: the one behind may walk up.
    taskPoint(root, "ReleasePoint", kRelease, {0.8f, 2.0f, 0.8f}).offcollider = true;

    // Off the end of the pavement.
    volume(root, "CustomerExit", "destroycustomer", {11.0f, 0, 9.6f}, {1.0f, 2.0f, 3.0f});

    GameObject& spot = s.createObject("BillCounterPosition");
    spot.setLocalPosition(kCounterSpot);
    spot.setLocalRotation(Quat::axisAngle(Vec3::up(), kCounterYaw));
    ways.billCounterPos = &spot;

    ways.paths = &s.createObject("CustomerPaths");
    return ways;
}

WaypointPath& buildCustomerPath(CustomerWays& ways, const std::string& name, int shelf,
                                int variant) {
    const auto k = static_cast<size_t>(shelf & 3);
    const auto v = static_cast<size_t>(variant % 6);
    const float jx = kShiftX[v], standZ = kRowZ[k] + kShiftZ[v];
    const float left = -kAisleX + jx * 0.5f, right = kAisleX + jx * 0.5f;

    // In from the pavement through the left half of the door and down the left aisle.
    std::vector<Vec3> at = {{-2.6f + jx, 0, 10.0f + 0.4f * kShiftX[(v + 2) % 6]},
                            {-0.65f, 0, 9.0f},
                            {-0.65f, 0, 6.6f},
                            {-2.0f + jx, 0, 3.4f},
                            {left, 0, 0.8f}};
    // Round the store the one way: a customer steps aside to its shelf, the last steps facing
    // it (the picking point stops it where it stands, a little before the shelf waypoint), and
    // steps back into the round further on.
    // Back from a shelf, a customer slants into the round at a shallow angle, so that of two
    // side by side the one behind soon walks into the stop volume of the one in front.
    constexpr float kLane = 3.3f;
    switch (k) {
        case 0:
            append(at, {{-3.4f, 0, standZ + 0.25f},
                        {-(kStandX + 0.15f), 0, standZ},
                        {-kLane, 0, standZ - 0.5f},
                        {left, 0, kBackZ},
                        {right, 0, kBackZ}});
            break;
        case 1:
            append(at, {{left, 0, standZ + 0.25f},
                        {-(kStandX + 0.15f), 0, standZ},
                        {-kLane, 0, standZ + 0.6f},
                        {-kLane, 0, kBackZ},
                        {left + 0.6f, 0, kBackZ},
                        {right, 0, kBackZ}});
            break;
        case 2:
            append(at, {{left, 0, kBackZ},
                        {1.9f + jx, 0, kBackZ},
                        {3.4f, 0, standZ + 0.25f},
                        {kStandX + 0.15f, 0, standZ},
                        {kLane, 0, standZ + 0.8f}});
            break;
        default:
            append(at, {{left, 0, kBackZ},
                        {right, 0, kBackZ},
                        {kLane, 0, standZ - 0.3f},
                        {kStandX + 0.15f, 0, standZ},
                        {kLane, 0, standZ + 0.8f}});
            break;
    }
    // Up the right aisle into the queue, to the counter facing the cashier, and out through
    // the right half of the door.
    // (From the right-hand shelves the lane runs on beside the aisle and meets it only where
    // both slant into the queue.)
    at.push_back(k < 2 ? Vec3{right, 0, kAisleTopZ} : Vec3{kLane - 0.1f, 0, kAisleTopZ + 0.3f});
    append(at, {kQueueIn, kQueueLine, kCounterSpot, kRelease});
    for (const Vec3& p : kWayOut) at.push_back(p);
    return pathOf(*ways.paths, name, at);
}

}  // namespace sg
