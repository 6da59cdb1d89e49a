// The counter's side of the store: the items customers put on it (one template per product),
// the spots they lie on, the bag they are scanned into, the till's notes and coins and the spots
// they glide to, and the payment panels.

#include <array>

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CashMovement_Cloth.h"
#include "checkout/purchaseabelproduct_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "scenes/CounterHud.h"
#include "scenes/CounterSigns.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreTemplates.h"
#include "store/ProductKinds.h"

namespace sg {

namespace {

// In the counter's own frame: the customer stands on the -x side, the cashier on the +x side;
// the top is at y 1.08 and the counter runs along z from -1.5 to 1.5.
constexpr float kTop = 1.08f;
constexpr const char* kItemController = "CounterItem";
constexpr const char* kBagController = "CounterBag";

// What a tap must find of an item lying on the counter, by kind: a box over the item that
// reaches well above the counter's own collider.
constexpr std::array<Vec3, 4> kItemHitBox = {
    {{0.32f, 0.17f, 0.28f}, {0.26f, 0.16f, 0.36f}, {0.28f, 0.22f, 0.30f}, {0.30f, 0.31f, 0.16f}}};

AnimTrack track(AnimTrack::Property p, std::vector<std::pair<float, Vec3>> keys,
                std::string path = {}, bool relative = true) {
    AnimTrack t;
    t.path = std::move(path);
    t.property = p;
    t.keys = std::move(keys);
    t.relative = relative;
    return t;
}

void defineClips() {
    using P = AnimTrack::Property;
    // A scanned item hops up and shrinks away into the bag.
    AnimClip scan;
    scan.duration = 0.9f;
    scan.tracks = {
        track(P::Position, {{0, {0, 0, 0}}, {0.25f, {0, 0.14f, 0}}, {0.9f, {0, 0.06f, 0}}}),
        track(P::Scale,
              {{0, {1, 1, 1}}, {0.25f, {1.1f, 1.1f, 1.1f}}, {0.9f, {0.05f, 0.05f, 0.05f}}})};
    AnimationLibrary::define(kItemController, "scan", scan);
    // The bag's two side flaps swing out to open it and back to close it.
    AnimClip open;
    open.duration = 0.25f;
    open.tracks = {track(P::Rotation, {{0, {0, 0, 0}}, {0.25f, {-70, 0, 0}}}, "FlapA", false),
                   track(P::Rotation, {{0, {0, 0, 0}}, {0.25f, {70, 0, 0}}}, "FlapB", false)};
    AnimationLibrary::define(kBagController, "open", open);
    AnimClip close;
    close.duration = 0.2f;
    close.tracks = {track(P::Rotation, {{0, {-70, 0, 0}}, {0.2f, {0, 0, 0}}}, "FlapA", false),
                    track(P::Rotation, {{0, {70, 0, 0}}, {0.2f, {0, 0, 0}}}, "FlapB", false)};
    AnimationLibrary::define(kBagController, "close", close);
}

GameObject& spot(GameObject& parent, const std::string& name, Vec3 at, float yaw = 0) {
    GameObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    o.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
    return o;
}

/// The counter copy of a product's item: tapped through the counter camera, scanned at the
/// product's selling price.
GameObject& counterItem(World& world, GameObject& holder, const Ref<GameObject>& look, int product,
                        GpManager_Cloth& hub) {
    GameObject* item = look ? world.instantiate(*look.get(), &holder) : nullptr;
    if (!item) item = &holder.createChild("Item");
    item->setName("CounterItem" + std::to_string(product));
    item->setTag("PurchaseFruit");
    item->setLocalPosition({0, 0, 0});
    item->setLocalRotation(Quat::identity());
    const int kind = kindVariantOf(product)->kind;
    const Vec3 hit = kItemHitBox[static_cast<size_t>(kind)];
    item->addComponent<BoxCollider>(hit, Vec3{0, hit.y * 0.5f, 0});
    Animator* anim = item->getComponent<Animator>();
    if (!anim) anim = &item->addComponent<Animator>();
    anim->controller = kItemController;
    anim->setEnabled(false);  // it comes on when the item is scanned
    auto& buy = item->addComponent<purchaseabelproduct_Cloth>();
    if (static_cast<size_t>(product) < hub.Itemprice_.size())
        buy.itemprices = hub.Itemprice_[static_cast<size_t>(product)];
    return *item;
}

GameObject& note(GameObject& holder, const std::string& name, Color c) {
    GameObject& n = holder.createChild(name);
    decorBox(n, "Paper", {0, 0.003f, 0}, {0.16f, 0.006f, 0.075f}, c);
    decorBox(n, "Band", {0, 0.0065f, 0}, {0.04f, 0.002f, 0.06f}, Color::rgb(240, 236, 220));
    n.addComponent<CashMovement_Cloth>().cashed = true;
    return n;
}

GameObject& coin(GameObject& holder, const std::string& name, Color c, float size) {
    GameObject& n = holder.createChild(name);
    shape(n, "Disc", MeshShape::Cylinder, {0, 0.004f, 0}, {size, 0.008f, size}, c);
    n.addComponent<CashMovement_Cloth>().cashed = false;
    return n;
}

GameObject& buildBag(GameObject& counter) {
    // Low and near the cashier, so that it hides none of the items on the customer's side.
    GameObject& bag = counter.createChild("CounterBag");
    bag.setLocalPosition({0.3f, kTop, -0.2f});
    const Color paper = Color::rgb(214, 178, 128), inside = Color::rgb(150, 116, 78);
    constexpr float kW = 0.22f, kH = 0.14f, kD = 0.18f;
    decorBox(bag, "Bottom", {0, 0.005f, 0}, {kW, 0.01f, kD}, inside);
    decorBox(bag, "Front", {kW * 0.5f - 0.005f, kH * 0.5f, 0}, {0.01f, kH, kD}, paper);
    decorBox(bag, "Back", {-kW * 0.5f + 0.005f, kH * 0.5f, 0}, {0.01f, kH, kD}, paper);
    // The flaps hinge on the top of the two long sides.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& flap = bag.createChild(side < 0 ? "FlapA" : "FlapB");
        flap.setLocalPosition({0, kH, side * kD * 0.5f});
        decorBox(flap, "Leaf", {0, -kH * 0.5f, 0}, {kW, kH, 0.01f}, paper);
    }
    bag.addComponent<Animator>().controller = kBagController;
    bag.setActive(false);  // on the counter while a customer is being served
    return bag;
}

}  // namespace

void buildCounterContent(Scene& s, GpManager_Cloth& hub, GameObject& counter,
                         CashCounterHandler_Cloth& handler) {
    defineClips();
    World& world = s.world();

    // Templates the counter copies from: kept under an object that never runs.
    GameObject& templates = s.createObject("CounterTemplates");
    templates.setActive(false);
    const std::vector<Ref<GameObject>> looks = findItemTemplates(world);
    for (int p = 0; p < kProductCount; ++p) {
        const size_t i = static_cast<size_t>(p);
        handler.products.emplace_back(&counterItem(
            world, templates, i < looks.size() ? looks[i] : Ref<GameObject>{}, p, hub));
    }
    // The till: $20, $10, $5 and $1 notes; 50, 25, 10, 5 and 1 cent coins.
    const std::array<Color, 4> noteColors = {Color::rgb(120, 170, 120), Color::rgb(150, 190, 140),
                                             Color::rgb(110, 160, 150), Color::rgb(170, 200, 150)};
    const std::array<const char*, 4> noteNames = {"Note20", "Note10", "Note5", "Note1"};
    for (size_t i = 0; i < noteNames.size(); ++i)
        handler.cashobj.emplace_back(&note(templates, noteNames[i], noteColors[i]));
    const Color silver = Color::rgb(200, 204, 210), copper = Color::rgb(196, 120, 72);
    handler.Coinsobj.emplace_back(&coin(templates, "Coin50", silver, 0.034f));
    handler.Coinsobj.emplace_back(&coin(templates, "Coin25", silver, 0.03f));
    handler.Coinsobj.emplace_back(&coin(templates, "Coin10", silver, 0.024f));
    handler.Coinsobj.emplace_back(&coin(templates, "Coin5", silver, 0.027f));
    handler.Coinsobj.emplace_back(&coin(templates, "Coin1", copper, 0.025f));

    // Where a customer's items lie: a row along the customer's side of the top, clear of the
    // till, the first spots in the middle of the counter view (most customers carry one or two).
    GameObject& itemSpots = counter.createChild("ItemSpots");
    const std::array<float, 6> alongZ = {-0.11f, 0.22f, -0.44f, 0.55f, -0.77f, -1.1f};
    for (size_t i = 0; i < alongZ.size(); ++i)
        handler.product_Positions.emplace_back(
            &spot(itemSpots, "ItemSpot" + std::to_string(i), {-0.22f, kTop, alongZ[i]}, -90));

    // Money: created at the till's drawer, gliding to two note spots and two coin spots.
    handler.Inst_pos = &spot(counter, "MoneyOrigin", {0.32f, kTop + 0.08f, 0.75f}, 90);
    GameObject& moneySpots = counter.createChild("MoneySpots");
    handler.Positions_p = {&spot(moneySpots, "NoteSpot0", {0.26f, kTop, 0.16f}, 90),
                           &spot(moneySpots, "NoteSpot1", {0.26f, kTop, 0.4f}, 90),
                           &spot(moneySpots, "CoinSpot2", {0.06f, kTop, 0.2f}),
                           &spot(moneySpots, "CoinSpot3", {0.06f, kTop, 0.36f})};

    handler.bagIncashCounter = &buildBag(counter);

    buildCounterHud(s, hub, handler);
    addCounterSigns(handler);
}

}  // namespace sg
