// The customers of the store: the spawner, its templates (29 different people, each with its own
// path), the points on their way, and the developer controls.

#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/AnimatorEntryState.h"
#include "scenes/CustomerFigures.h"
#include "scenes/CustomerRoutes.h"
#include "scenes/DevMenuHud.h"
#include "scenes/SceneParts.h"

namespace sg {

namespace {

/// The customer's own stop volume, behind it, clear of its own body.
constexpr Vec3 kStopAt{0, 0, -0.575f};
constexpr Vec3 kStopSize{1.05f, 1.4f, 0.45f};
constexpr float kBodyRadius = 0.25f;

/// One customer template: the root "mainparent" standing where the customer comes in, and the
/// figure "customer" (inactive, its walk off until the root starts it).
GameObject& customerTemplate(GameObject& holder, CustomerWays& ways, const std::string& name,
                             const CustomerLook& look, int shelf, int variant, int index) {
    GameObject& root = holder.createChild(name);
    root.setTag("mainparent");
    root.setLocalPosition(customerEntry(index));
    root.setLocalRotation(customerEntryFacing());
    auto& walkState = root.addComponent<SaveCustomerMovement_Cloth>();

    GameObject& figure = root.createChild("Figure");
    figure.setTag("customer");
    figure.setLayer(Layers::IgnoreRaycast);
    // A kinematic body carries the figure's trigger, so that the volumes it walks into notice it.
    auto& body = figure.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    figure.addComponent<CapsuleCollider>(kBodyRadius, 1.6f, Vec3{0, 0.9f, 0}).isTrigger = true;
    figure.addComponent<Animator>().controller = kCustomerController;
    figure.addComponent<AnimatorEntryState>().state = "Walk";
    auto& ai = figure.addComponent<CustomerAIManager_Cloth>();
    auto& walk = figure.addComponent<PathFollower>();
    walk.path = &buildCustomerPath(ways, name + "_Path", shelf, variant);
    walk.speed = 1.45f + 0.1f * static_cast<float>(index % 6);
    walk.turnSpeed = 320.0f;
    walk.playOnEnable = true;
    walk.setEnabled(false);
    walk.waypointReached.addCall(Ref<Component>(&walkState), "changemovement");

    FigureParts parts = buildCustomerFigure(figure, look);

    // The stop volume has a body of its own: what it touches is no business of its customer.
    GameObject& stop = figure.createChild("StopVolume");
    stop.setTag("stop");
    stop.setLayer(Layers::IgnoreRaycast);
    stop.setLocalPosition(kStopAt);
    auto& stopBody = stop.addComponent<Rigidbody>();
    stopBody.isKinematic = true;
    stopBody.useGravity = false;
    stop.addComponent<BoxCollider>(kStopSize, Vec3{0, 0.9f, 0}).isTrigger = true;

    ai.Buyways = parts.payments;
    ai.stop_ = &stop;
    ai.nodescript = &walkState;
    ai.MovebackPath = ways.moveBack[static_cast<size_t>(shelf)];
    ai.AngryEmoji = parts.angryEmoji;
    ai.HandBag = parts.handBag;
    walkState.currentcustomer_path = &walk;
    walkState.cuurentcustomer = &figure;
    figure.setActive(false);
    return root;
}

}  // namespace

void buildCustomerContent(Scene& s, GpManager_Cloth& hub, const GameConfig& config) {
    registerCustomerClips();
    auto& spawner = s.createObject("CustomerSpawner").addComponent<CustomerHandler_Coth>();
    CustomerWays ways = buildCustomerWays(s, hub);
    spawner.BillCounter_pos = ways.billCounterPos;

    // The templates wait under an inactive root: never running, never found by tag, and a copy
    // made where one stands walks in from the street.
    GameObject& holder = s.createObject("CustomerTemplates");
    holder.setActive(false);
    struct KindList {
        const char* name;
        std::vector<Ref<GameObject>>* list;
        int count;
        int shelf;  ///< -1: mixed customers, who go to any shelf
    };
    const KindList lists[] = {{"Mixed", &spawner.Customers_, 5, -1},
                              {"Shirt", &spawner.ShirtCustomers, 6, 0},
                              {"Pant", &spawner.PentCustomers_, 6, 1},
                              {"Shoes", &spawner.ShoesCustomers_, 6, 2},
                              {"Bag", &spawner.BagCustomers_, 6, 3}};
    const std::vector<CustomerLook>& looks = customerLooks();
    int index = 0;
    for (const KindList& kind : lists) {
        for (int i = 0; i < kind.count; ++i, ++index) {
            const int shelf = kind.shelf >= 0 ? kind.shelf : i % 4;
            const std::string name = std::string("Customer_") + kind.name + "_" + std::to_string(i);
            const CustomerLook& look = looks[static_cast<size_t>(index) % looks.size()];
            kind.list->emplace_back(
                &customerTemplate(holder, ways, name, look, shelf, i + (kind.shelf < 0), index));
        }
    }

    if (config.devMenu) buildDevMenu(s, spawner);
}

}  // namespace sg
