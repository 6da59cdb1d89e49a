// The stock templates: what each product looks like, on a shelf and in its box.

#include "scenes/StoreTemplates.h"

#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Decor.h"
#include "scenes/SceneKit.h"
#include "scenes/StoreGoods.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ProductCatalog.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/itemmovementHandler_Cloth.h"

namespace sg {

namespace {

constexpr std::array<const char*, 4> kFoldControllers = {"FoldShirt", "FoldPant", "FoldShoes",
                                                         "FoldBag"};
constexpr const char* kBoxController = "ClothBox";
constexpr Color kCardboard = Color::rgb(196, 150, 96);
constexpr Color kCardboardDark = Color::rgb(170, 126, 78);
constexpr Color kTape = Color::rgb(160, 120, 80);

// Box outer size; the items stand in 2 x 2 columns of 3 layers on the inner floor.
constexpr Vec3 kBoxSize = {0.8f, 0.5f, 0.6f};
constexpr float kBoxFloor = -0.23f;
// Height of one layer of items in a box, by kind (shoes stand a little into the lid of the
// pair above; bags lie on their backs).
constexpr std::array<float, 4> kLayerPitch = {0.145f, 0.135f, 0.125f, 0.14f};

AnimTrack track(std::string path, AnimTrack::Property p, std::vector<std::pair<float, Vec3>> keys) {
    AnimTrack t;
    t.path = std::move(path);
    t.property = p;
    t.keys = std::move(keys);
    return t;
}

AnimClip clip(float duration, std::vector<AnimTrack> tracks) {
    AnimClip c;
    c.duration = duration;
    c.tracks = std::move(tracks);
    return c;
}

// Two clips per kind, both ending in the item's folded rest pose: "Armature|floded 0" folds it
// up from spread out (on its way to a shelf), "Armature|floded" gives it a quick refold (on its
// way back into a box).
void defineFoldClips() {
    using P = AnimTrack::Property;
    const char* toShelf = "Armature|floded 0";
    const char* toBox = "Armature|floded";
    // T-shirts and trousers: the top garment of the pile comes in spread out (a shirt wide,
    // trousers at full length) and folds to its size; back to a box it puffs up and settles.
    const std::array<Vec3, 2> spread = {{{1.4f, 0.6f, 1.4f}, {1.0f, 0.6f, 1.9f}}};
    const std::array<Vec3, 2> puff = {{{1.0f, 1.6f, 0.6f}, {1.0f, 1.5f, 0.65f}}};
    for (size_t k = 0; k < 2; ++k) {
        const Vec3 size = topGarmentSize(static_cast<int>(k));
        auto times = [&size](Vec3 f) { return Vec3{size.x * f.x, size.y * f.y, size.z * f.z}; };
        AnimationLibrary::define(
            kFoldControllers[k], toShelf,
            clip(0.4f, {track("Top", P::Scale, {{0, times(spread[k])}, {0.4f, size}})}));
        AnimationLibrary::define(
            kFoldControllers[k], toBox,
            clip(0.3f,
                 {track("Top", P::Scale, {{0, size}, {0.15f, times(puff[k])}, {0.3f, size}})}));
    }
    // Shoes: the pair comes together toe to toe.
    for (const char* state : {toShelf, toBox}) {
        float splay = state == toShelf ? 35.0f : 20.0f;
        AnimationLibrary::define(
            kFoldControllers[2], state,
            clip(0.35f,
                 {track("Pair/ShoeL", P::Rotation, {{0, {0, -splay, 0}}, {0.35f, {0, 0, 0}}}),
                  track("Pair/ShoeR", P::Rotation, {{0, {0, splay, 0}}, {0.35f, {0, 0, 0}}})}));
    }
    // Bags: the handle folds down and comes back up.
    AnimationLibrary::define(
        kFoldControllers[3], toShelf,
        clip(0.4f, {track("Handle", P::Rotation, {{0, {-80, 0, 0}}, {0.4f, {0, 0, 0}}})}));
    AnimationLibrary::define(
        kFoldControllers[3], toBox,
        clip(0.4f, {track("Handle", P::Rotation,
                          {{0, {0, 0, 0}}, {0.2f, {80, 0, 0}}, {0.4f, {0, 0, 0}}})}));
}

void defineBoxClips() {
    using P = AnimTrack::Property;
    // The flaps hinge on the top edges: open, each stands up over its side, a little out, so
    // that an open box carried at the lower right does not lean its flap over the view.
    constexpr float kOpen = 100.0f;
    AnimationLibrary::define(
        kBoxController, "box OpenAnim",
        clip(0.4f, {track("FlapL", P::Rotation, {{0, {0, 0, 0}}, {0.4f, {0, 0, kOpen}}}),
                    track("FlapR", P::Rotation, {{0, {0, 0, 0}}, {0.4f, {0, 0, -kOpen}}})}));
    AnimationLibrary::define(
        kBoxController, "box OpenAnim close",
        clip(0.4f, {track("FlapL", P::Rotation, {{0, {0, 0, kOpen}}, {0.4f, {0, 0, 0}}}),
                    track("FlapR", P::Rotation, {{0, {0, 0, -kOpen}}, {0.4f, {0, 0, 0}}})}));
}

GameObject& buildItem(Scene& t, int product) {
    KindVariant kv = *kindVariantOf(product);
    GameObject& item = t.createObject(itemTemplateName(product));
    buildGoodsLook(item, product);
    auto& anim = item.addComponent<Animator>();
    anim.controller = kFoldControllers[static_cast<size_t>(kv.kind)];
    auto& mover = item.addComponent<itemmovementHandler_Cloth>();
    mover.object_anim = &anim;
    mover.changescale = true;
    return item;
}

void buildFlap(GameObject& box, const char* name, float side) {
    // The flap's object sits on the hinge; its leaf reaches to the middle of the top.
    GameObject& flap = box.createChild(name);
    flap.setLocalPosition({side * kBoxSize.x * 0.5f, kBoxSize.y * 0.5f, 0});
    shape(flap, "Leaf", MeshShape::Box, {-side * kBoxSize.x * 0.25f, 0.006f, 0},
          {kBoxSize.x * 0.5f - 0.004f, 0.012f, kBoxSize.z - 0.004f}, kCardboard);
    shape(flap, "Tape", MeshShape::Box, {-side * (kBoxSize.x * 0.5f - 0.03f), 0.013f, 0},
          {0.06f, 0.002f, kBoxSize.z * 0.6f}, kTape);
}

GameObject& buildBox(Scene& t, const std::string& name, int kind, int variant, int items,
                     const StoreTemplateRefs& refs) {
    GameObject& box = t.createObject(name);
    box.setTag("canPickUp");
    box.setLocalPosition({0, kBoxSize.y * 0.5f + 0.01f, 3.6f});
    box.setLocalRotation(Quat::axisAngle(Vec3::up(), 15));
    box.addComponent<BoxCollider>().size = kBoxSize;
    box.addComponent<Rigidbody>().mass = 2.0f;
    box.addComponent<Outline>();  // lit up while the player looks at it
    const float hx = kBoxSize.x * 0.5f, hy = kBoxSize.y * 0.5f, hz = kBoxSize.z * 0.5f, w = 0.02f;
    decorBox(box, "Bottom", {0, -hy + w * 0.5f, 0}, {kBoxSize.x, w, kBoxSize.z}, kCardboardDark);
    decorBox(box, "WallF", {0, 0, hz - w * 0.5f}, {kBoxSize.x, kBoxSize.y, w}, kCardboard);
    decorBox(box, "WallB", {0, 0, -hz + w * 0.5f}, {kBoxSize.x, kBoxSize.y, w}, kCardboard);
    decorBox(box, "WallL", {-hx + w * 0.5f, 0, 0}, {w, kBoxSize.y, kBoxSize.z - 2 * w},
             kCardboardDark);
    decorBox(box, "WallR", {hx - w * 0.5f, 0, 0}, {w, kBoxSize.y, kBoxSize.z - 2 * w},
             kCardboardDark);
    // A swatch of the colour line and the kind on the front.
    const Color line =
        productColour(*productNumber(kProductKinds[static_cast<size_t>(kind)], variant));
    decorBox(box, "Swatch", {-0.24f, 0.08f, hz + 0.003f}, {0.14f, 0.14f, 0.004f}, line);
    GameObject& label = box.createChild("Label");
    label.setLocalPosition({0.08f, 0.08f, hz + 0.006f});
    auto& text = label.addComponent<WorldText>();
    static constexpr std::array<const char*, 4> kWords = {"SHIRTS", "PANTS", "SHOES", "BAGS"};
    text.text = kWords[static_cast<size_t>(kind)];
    text.height = 0.07f;
    text.color = Color::rgb(70, 48, 30);
    GameObject& shadow = blobShadow(box, {0, -hy, 0}, {1.1f, 0.9f});
    shadow.addComponent<FloorShadow>().restHeight = hy + 0.01f;
    buildFlap(box, "FlapL", -1.0f);
    buildFlap(box, "FlapR", 1.0f);
    box.addComponent<Animator>().controller = kBoxController;

    auto& pbm = box.addComponent<ProductBoxManager_Cloth>();
    pbm.vege_nam = std::string(kProductKinds[static_cast<size_t>(kind)]);
    pbm.ProductNumber = variant;
    pbm.totalvege_left = items - 1;
    pbm.boxopen = false;
    for (int v = 0; v < 4; ++v)
        pbm.Vege_prefebs.push_back(refs.items[static_cast<size_t>(
            *productNumber(kProductKinds[static_cast<size_t>(kind)], v))]);
    // Trousers lie across the box so that two fit side by side; bags lie on their backs, the
    // front up, their bottoms at the column's far side.
    const Quat slotTurn = kind == 1   ? Quat::axisAngle(Vec3::up(), 90)
                          : kind == 3 ? Quat::axisAngle(Vec3::right(), -90)
                                      : Quat::identity();
    const Vec3 lying = kind == 3 ? Vec3{0, 0.065f, 0.14f} : Vec3{};
    for (int n = 0; n < kBoxSlots; ++n) {
        int layer = n / 4, col = n % 4;
        GameObject& slot = box.createChild("Slot" + std::to_string(n));
        slot.setLocalPosition(
            Vec3{(col % 2 == 0 ? -0.18f : 0.18f),
                 kBoxFloor + 0.005f +
                     static_cast<float>(layer) * kLayerPitch[static_cast<size_t>(kind)],
                 (col < 2 ? 0.14f : -0.14f)} +
            lying);
        slot.setLocalRotation(slotTurn);
        pbm.positions_box.push_back(&slot);
    }
    return box;
}

}  // namespace

std::string itemTemplateName(int product) {
    auto kv = kindVariantOf(product);
    if (!kv) return {};
    return std::string(kProductKinds[static_cast<size_t>(kv->kind)]) + "Item" +
           std::to_string(kv->variant);
}

std::string boxTemplateName(int product) {
    auto kv = kindVariantOf(product);
    if (!kv) return {};
    return std::string(kProductKinds[static_cast<size_t>(kv->kind)]) + "Box" +
           std::to_string(kv->variant);
}

std::vector<Ref<GameObject>> findItemTemplates(World& world) {
    std::vector<Ref<GameObject>> out(kProductCount);
    for (const auto& root : world.templates().roots())
        for (int p = 0; p < kProductCount; ++p)
            if (root->name() == itemTemplateName(p)) out[static_cast<size_t>(p)] = root.get();
    return out;
}

void buildStoreTemplates(Scene& t, StoreTemplateRefs& out) {
    defineFoldClips();
    defineBoxClips();
    for (int p = 0; p < kProductCount; ++p)
        if (!out.items[static_cast<size_t>(p)])
            out.items[static_cast<size_t>(p)] = &buildItem(t, p);
    for (int p = 0; p < kProductCount; ++p) {
        if (out.boxes[static_cast<size_t>(p)]) continue;
        KindVariant kv = *kindVariantOf(p);
        out.boxes[static_cast<size_t>(p)] =
            &buildBox(t, boxTemplateName(p), kv.kind, kv.variant, kBoxSlots, out);
    }
    if (!out.starterBox) out.starterBox = &buildBox(t, "Applebasket", 0, 0, kStarterItems, out);
}

void buildPriceRecords(Scene& t, std::vector<Ref<ProductPriceHandler_Cloth>>& out) {
    if (!out.empty()) return;
    GameObject& prices = t.createObject("PriceRecords");
    const ProductCatalog::Products& catalog = ProductCatalog::standard();
    for (size_t i = 0; i < catalog.size(); ++i) {
        GameObject& r = prices.createChild("Product" + std::to_string(i));
        auto& rec = r.addComponent<ProductPriceHandler_Cloth>();
        rec.costitem = catalog[i].cost;
        rec.marketprice = catalog[i].cost * 1.2f;
        rec.SetOwn_Price = catalog[i].price;
        rec.ItemImage = catalog[i].icon;
        rec.ItemName = catalog[i].name;
        out.emplace_back(&rec);
    }
}

}  // namespace sg
