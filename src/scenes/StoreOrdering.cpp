// The computer's side of the store: the online store window, the delivery countdown and the
// delivery point at the door.

#include <array>

#include "core/GpManager_Cloth.h"
#include "ordering/StoreHandler_Cloth.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "scenes/OrderingHud.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreTemplates.h"

namespace sg {

namespace {

/// Where delivered boxes stand: on the pavement outside the door, to the right, in sight and
/// reach of the doorway and clear of the customers' ways in (left half of the door, then
/// left along the pavement) and out (right half, then right along z 9.5). Further boxes of a
/// delivery line up along +z, then along +x.
constexpr Vec3 kDeliveryPoint{1.9f, 0.26f, 10.5f};

std::array<Ref<GameObject>, kProductCount> boxTemplates(World& world) {
    std::array<Ref<GameObject>, kProductCount> out;
    for (const auto& root : world.templates().roots())
        for (int p = 0; p < kProductCount; ++p)
            if (root->name() == boxTemplateName(p)) out[static_cast<size_t>(p)] = root.get();
    return out;
}

void buildDeliveryBay(Scene& s, StoreHandler_Cloth& store) {
    GameObject& bay = s.createObject("DeliveryBay");
    // The street outside is only painted: boxes need ground to stand on, as far as the largest
    // order's boxes line up.
    GameObject& ground = bay.createChild("DeliveryGround");
    ground.setLocalPosition({30.0f, -0.05f, 12.4f});
    ground.addComponent<BoxCollider>().size = {70.0f, 0.1f, 8.4f};
    // A painted drop zone on the pavement.
    const Vec3 zone{kDeliveryPoint.x, 0.004f, kDeliveryPoint.z + 0.4f};
    decorBox(bay, "DropZone", zone, {1.4f, 0.006f, 1.6f}, Color::rgb(232, 196, 64));
    decorBox(bay, "DropZoneInner", zone + Vec3{0, 0.002f, 0}, {1.2f, 0.006f, 1.4f},
             Color::rgb(176, 176, 170));
    GameObject& point = bay.createChild("DeliveryPoint");
    point.setLocalPosition(kDeliveryPoint);
    store.InstPos = &point;
}

}  // namespace

void buildOrderingContent(Scene& scene, GpManager_Cloth& hub, GameObject& /*desk*/) {
    GameObject& storeObj = scene.createObject("StockStore");
    auto& store = storeObj.addComponent<StoreHandler_Cloth>();
    World& world = scene.world();
    for (const auto& item : findItemTemplates(world)) store.products_sell_prefebs.push_back(item);
    buildStoreWindow(scene, hub, store, boxTemplates(world));
    buildDeliveryPanel(scene, store);
    buildDeliveryBay(scene, store);
}

}  // namespace sg
