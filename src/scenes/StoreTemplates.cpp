// The stock templates: what each product looks like, on a shelf and in its box.

#include "scenes/StoreTemplates.h"

#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/SceneKit.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ProductCatalog.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/itemmovementHandler_Cloth.h"

namespace sg {

namespace {

// Colour lines of each kind, by variant.
constexpr std::array<std::array<Color, 4>, 4> kLines = {{
    {Color::rgb(240, 240, 234), Color::rgb(120, 180, 230), Color::rgb(210, 60, 60),
     Color::rgb(70, 160, 90)},  // shirts: white, sky blue, red, green
    {Color::rgb(60, 90, 150), Color::rgb(40, 40, 46), Color::rgb(190, 170, 120),
     Color::rgb(130, 132, 138)},  // trousers: denim, black, khaki, grey
    {Color::rgb(236, 236, 236), Color::rgb(35, 35, 40), Color::rgb(120, 76, 44),
     Color::rgb(205, 50, 50)},  // shoes: white, black, brown, red
    {Color::rgb(130, 84, 50), Color::rgb(36, 36, 40), Color::rgb(190, 40, 50),
     Color::rgb(200, 160, 110)},  // bags: brown, black, red, tan
}};
constexpr std::array<const char*, 4> kFoldControllers = {"FoldShirt", "FoldPant", "FoldShoes",
                                                         "FoldBag"};
constexpr const char* kBoxController = "ClothBox";
constexpr Color kCardboard = Color::rgb(196, 150, 96);
constexpr Color kCardboardDark = Color::rgb(170, 126, 78);
constexpr Color kTape = Color::rgb(160, 120, 80);

Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Box outer size; the items stand in 2 x 2 columns of 3 layers on the inner floor.
constexpr Vec3 kBoxSize = {0.8f, 0.5f, 0.6f};
constexpr float kBoxFloor = -0.23f;
// Height of one layer of items in a box, by kind.
constexpr std::array<float, 4> kLayerPitch = {0.06f, 0.07f, 0.11f, 0.15f};

// ---- items: each stands on its slot with its base at y 0, front towards +z ------------------

void shirtParts(GameObject& item, Color c) {
    shape(item, "Body", MeshShape::Box, {0, 0.025f, 0}, {0.30f, 0.05f, 0.24f}, c);
    shape(item, "Collar", MeshShape::Box, {0, 0.052f, 0.09f}, {0.12f, 0.008f, 0.04f},
          shade(c, 0.8f));
    shape(item, "SleeveL", MeshShape::Box, {-0.1f, 0.053f, -0.02f}, {0.06f, 0.006f, 0.16f},
          shade(c, 0.9f));
    shape(item, "SleeveR", MeshShape::Box, {0.1f, 0.053f, -0.02f}, {0.06f, 0.006f, 0.16f},
          shade(c, 0.9f));
    shape(item, "Button", MeshShape::Sphere, {0, 0.052f, 0.06f}, {0.012f, 0.006f, 0.012f},
          shade(c, 0.6f));
}

void pantParts(GameObject& item, Color c) {
    shape(item, "Legs", MeshShape::Box, {0, 0.03f, 0}, {0.22f, 0.06f, 0.32f}, c);
    shape(item, "Crease", MeshShape::Box, {0, 0.061f, -0.01f}, {0.006f, 0.002f, 0.28f},
          shade(c, 0.7f));
    shape(item, "Waistband", MeshShape::Box, {0, 0.032f, 0.15f}, {0.23f, 0.066f, 0.03f},
          shade(c, 0.75f));
    shape(item, "Button", MeshShape::Cylinder, {0, 0.066f, 0.15f}, {0.014f, 0.004f, 0.014f},
          Color::rgb(200, 180, 90));
}

void shoeParts(GameObject& item, Color c) {
    const bool light = c.r + c.g + c.b > 1.8f;
    const Color sole = light ? Color::rgb(120, 120, 126) : Color::rgb(238, 236, 230);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& shoe = item.createChild(side < 0 ? "ShoeL" : "ShoeR");
        shoe.setLocalPosition({side * 0.055f, 0, 0});
        shape(shoe, "Sole", MeshShape::Box, {0, 0.012f, 0}, {0.09f, 0.024f, 0.26f}, sole);
        shape(shoe, "Upper", MeshShape::Box, {0, 0.06f, -0.05f}, {0.084f, 0.075f, 0.15f}, c);
        shape(shoe, "Toe", MeshShape::Sphere, {0, 0.045f, 0.06f}, {0.084f, 0.055f, 0.12f}, c);
        shape(shoe, "Laces", MeshShape::Box, {0, 0.085f, 0.0f}, {0.04f, 0.008f, 0.07f}, sole);
        shape(shoe, "Heel", MeshShape::Capsule, {0, 0.07f, -0.12f}, {0.07f, 0.05f, 0.03f},
              shade(c, 0.8f));
    }
}

void bagParts(GameObject& item, Color c) {
    shape(item, "Body", MeshShape::Box, {0, 0.08f, 0}, {0.26f, 0.16f, 0.10f}, c);
    shape(item, "Flap", MeshShape::Box, {0, 0.135f, 0.002f}, {0.262f, 0.06f, 0.104f},
          shade(c, 0.8f));
    shape(item, "Clasp", MeshShape::Sphere, {0, 0.11f, 0.054f}, {0.02f, 0.02f, 0.012f},
          Color::rgb(220, 190, 90));
    GameObject& handle = item.createChild("Handle");
    handle.setLocalPosition({0, 0.16f, 0});
    shape(handle, "PostL", MeshShape::Cylinder, {-0.07f, 0.03f, 0}, {0.014f, 0.06f, 0.014f},
          shade(c, 0.6f));
    shape(handle, "PostR", MeshShape::Cylinder, {0.07f, 0.03f, 0}, {0.014f, 0.06f, 0.014f},
          shade(c, 0.6f));
    auto& bar = shape(handle, "Bar", MeshShape::Cylinder, {0, 0.06f, 0}, {0.014f, 0.154f, 0.014f},
                      shade(c, 0.6f));
    bar.setLocalRotation(Quat::axisAngle({0, 0, 1}, 90));
}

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
    AnimationLibrary::define(
        kFoldControllers[0], toShelf,
        clip(0.4f,
             {track("Body", P::Scale, {{0, {0.42f, 0.03f, 0.34f}}, {0.4f, {0.30f, 0.05f, 0.24f}}}),
              track("SleeveL", P::Position,
                    {{0, {-0.24f, 0.053f, -0.02f}}, {0.4f, {-0.1f, 0.053f, -0.02f}}}),
              track("SleeveR", P::Position,
                    {{0, {0.24f, 0.053f, -0.02f}}, {0.4f, {0.1f, 0.053f, -0.02f}}})}));
    AnimationLibrary::define(kFoldControllers[0], toBox,
                             clip(0.3f, {track("Body", P::Scale,
                                               {{0, {0.30f, 0.05f, 0.24f}},
                                                {0.15f, {0.30f, 0.08f, 0.14f}},
                                                {0.3f, {0.30f, 0.05f, 0.24f}}})}));
    AnimationLibrary::define(
        kFoldControllers[1], toShelf,
        clip(0.4f, {track("Legs", P::Scale,
                          {{0, {0.22f, 0.035f, 0.62f}}, {0.4f, {0.22f, 0.06f, 0.32f}}})}));
    AnimationLibrary::define(kFoldControllers[1], toBox,
                             clip(0.3f, {track("Legs", P::Scale,
                                               {{0, {0.22f, 0.06f, 0.32f}},
                                                {0.15f, {0.22f, 0.09f, 0.2f}},
                                                {0.3f, {0.22f, 0.06f, 0.32f}}})}));
    // Shoes: the pair comes together toe to toe.
    for (const char* state : {toShelf, toBox}) {
        float splay = state == toShelf ? 35.0f : 20.0f;
        AnimationLibrary::define(
            kFoldControllers[2], state,
            clip(0.35f, {track("ShoeL", P::Rotation, {{0, {0, -splay, 0}}, {0.35f, {0, 0, 0}}}),
                         track("ShoeR", P::Rotation, {{0, {0, splay, 0}}, {0.35f, {0, 0, 0}}})}));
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
    // The flaps hinge on the long top edges: open, each swings up and out over its side.
    AnimationLibrary::define(
        kBoxController, "box OpenAnim",
        clip(0.4f, {track("FlapL", P::Rotation, {{0, {0, 0, 0}}, {0.4f, {0, 0, 120}}}),
                    track("FlapR", P::Rotation, {{0, {0, 0, 0}}, {0.4f, {0, 0, -120}}})}));
    AnimationLibrary::define(
        kBoxController, "box OpenAnim close",
        clip(0.4f, {track("FlapL", P::Rotation, {{0, {0, 0, 120}}, {0.4f, {0, 0, 0}}}),
                    track("FlapR", P::Rotation, {{0, {0, 0, -120}}, {0.4f, {0, 0, 0}}})}));
}

GameObject& buildItem(Scene& t, int product) {
    KindVariant kv = *kindVariantOf(product);
    Color c = kLines[static_cast<size_t>(kv.kind)][static_cast<size_t>(kv.variant)];
    GameObject& item = t.createObject(itemTemplateName(product));
    switch (kv.kind) {
        case 0:
            shirtParts(item, c);
            break;
        case 1:
            pantParts(item, c);
            break;
        case 2:
            shoeParts(item, c);
            break;
        default:
            bagParts(item, c);
            break;
    }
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
    Color line = kLines[static_cast<size_t>(kind)][static_cast<size_t>(variant)];
    decorBox(box, "Swatch", {-0.24f, 0.08f, hz + 0.003f}, {0.14f, 0.14f, 0.004f}, line);
    GameObject& label = box.createChild("Label");
    label.setLocalPosition({0.08f, 0.08f, hz + 0.006f});
    auto& text = label.addComponent<WorldText>();
    static constexpr std::array<const char*, 4> kWords = {"SHIRTS", "PANTS", "SHOES", "BAGS"};
    text.text = kWords[static_cast<size_t>(kind)];
    text.height = 0.07f;
    text.color = Color::rgb(70, 48, 30);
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
    // Trousers lie across the box so that two fit side by side.
    const Quat slotTurn = kind == 1 ? Quat::axisAngle(Vec3::up(), 90) : Quat::identity();
    for (int n = 0; n < kBoxSlots; ++n) {
        int layer = n / 4, col = n % 4;
        GameObject& slot = box.createChild("Slot" + std::to_string(n));
        slot.setLocalPosition(
            {(col % 2 == 0 ? -0.18f : 0.18f),
             kBoxFloor + 0.005f +
                 static_cast<float>(layer) * kLayerPitch[static_cast<size_t>(kind)],
             (col < 2 ? 0.14f : -0.14f)});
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
