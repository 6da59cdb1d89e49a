// The goods' looks: piles of folded T-shirts, folded trousers, pairs of shoes and bags, built of
// boxes only, in clear colour lines.

#include "scenes/StoreGoods.h"

#include <array>

#include "platform/object/GameObject.h"
#include "scenes/SceneKit.h"
#include "store/ProductKinds.h"

namespace sg {

namespace {

// Colour lines of each kind, by variant: saturated enough to tell apart across the room.
constexpr std::array<std::array<Color, 4>, 4> kLines = {{
    {Color::rgb(246, 246, 242), Color::rgb(88, 166, 232), Color::rgb(218, 46, 46),
     Color::rgb(38, 152, 82)},  // T-shirts: white, sky blue, red, green
    {Color::rgb(46, 82, 150), Color::rgb(34, 34, 40), Color::rgb(204, 174, 112),
     Color::rgb(150, 152, 160)},  // trousers: denim, black, khaki, grey
    {Color::rgb(244, 244, 244), Color::rgb(32, 32, 38), Color::rgb(128, 76, 40),
     Color::rgb(222, 42, 42)},  // shoes: white sneakers, black trainers, brown boots, red runners
    {Color::rgb(130, 80, 44), Color::rgb(34, 34, 40), Color::rgb(206, 34, 50),
     Color::rgb(208, 162, 104)},  // bags: brown tote, black backpack, red handbag, tan satchel
}};
// A second colour of each line: the T-shirts' prints, the sneakers' and runners' toes, the
// bags' trims.
constexpr std::array<std::array<Color, 4>, 4> kTrims = {{
    {Color::rgb(40, 56, 104), Color::rgb(246, 246, 242), Color::rgb(250, 236, 220),
     Color::rgb(236, 226, 190)},
    {Color::rgb(200, 160, 70), Color::rgb(90, 90, 98), Color::rgb(150, 120, 70),
     Color::rgb(110, 112, 120)},
    {Color::rgb(222, 56, 52), Color::rgb(236, 236, 236), Color::rgb(70, 44, 26),
     Color::rgb(246, 246, 246)},
    {Color::rgb(220, 190, 96), Color::rgb(210, 60, 56), Color::rgb(232, 198, 96),
     Color::rgb(120, 78, 44)},
}};

Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

GameObject& part(GameObject& parent, const char* name, Vec3 at, Vec3 size, Color c) {
    return decorBox(parent, name, at, size, c);
}

GameObject& group(GameObject& parent, const char* name, Vec3 at) {
    GameObject& g = parent.createChild(name);
    g.setLocalPosition(at);
    return g;
}

/// A part laid on `base`, a box part of size `baseSize`: `at` and `size` in metres from the
/// base's centre, through its scale (so that when a clip scales the base, the part goes with it).
GameObject& on(GameObject& base, Vec3 baseSize, const char* name, Vec3 at, Vec3 size, Color c) {
    const Vec3 inv{1.0f / baseSize.x, 1.0f / baseSize.y, 1.0f / baseSize.z};
    return part(base, name, {at.x * inv.x, at.y * inv.y, at.z * inv.z},
                {size.x * inv.x, size.y * inv.y, size.z * inv.z}, c);
}

// ---- T-shirts: three folded, the top one with its collar and print ------------------------------

constexpr Vec3 kShirtSize{0.30f, 0.046f, 0.24f};

void shirtPile(GameObject& item, Color c, Color trim) {
    const float h = kShirtSize.y;
    part(item, "Fold0", {-0.006f, h * 0.5f, 0.004f}, kShirtSize, shade(c, 0.84f))
        .setLocalRotation(Quat::axisAngle(Vec3::up(), 2.5f));
    part(item, "Fold1", {0.005f, h * 1.5f, -0.003f}, kShirtSize, shade(c, 0.92f))
        .setLocalRotation(Quat::axisAngle(Vec3::up(), -2.0f));
    GameObject& top = part(item, "Top", {0, h * 2.5f, 0}, kShirtSize, c);
    on(top, kShirtSize, "Collar", {0, h * 0.5f + 0.004f, 0.086f}, {0.12f, 0.01f, 0.05f},
       shade(c, 0.74f));
    on(top, kShirtSize, "Print", {0, h * 0.5f + 0.002f, -0.015f}, {0.15f, 0.006f, 0.08f}, trim);
}

// ---- trousers: two folded pairs, the top one with its waistband, button and crease -------------

constexpr Vec3 kPantSize{0.24f, 0.062f, 0.32f};

void trouserPile(GameObject& item, Color c, Color trim) {
    const float h = kPantSize.y;
    part(item, "Fold0", {0.004f, h * 0.5f, -0.004f}, kPantSize, shade(c, 0.86f))
        .setLocalRotation(Quat::axisAngle(Vec3::up(), -2.0f));
    GameObject& top = part(item, "Top", {0, h * 1.5f, 0}, kPantSize, c);
    on(top, kPantSize, "Waistband", {0, 0.002f, 0.148f}, {0.246f, h + 0.006f, 0.034f},
       shade(c, 0.74f));
    on(top, kPantSize, "Button", {0, h * 0.5f + 0.007f, 0.148f}, {0.022f, 0.006f, 0.014f}, trim);
    on(top, kPantSize, "Crease", {0, h * 0.5f + 0.001f, -0.02f}, {0.008f, 0.004f, 0.26f},
       shade(c, 0.68f));
}

// ---- shoes: a pair on a dark display riser, turned to show its side ----------------------------

constexpr float kRiser = 0.045f;
constexpr Color kRiserColour = Color::rgb(52, 50, 56);

void shoePair(GameObject& item, Color c, Color trim, int variant) {
    const bool boots = variant == 2;
    const bool lightUpper = c.r + c.g + c.b > 1.8f;
    const Color sole = boots        ? Color::rgb(58, 40, 28)
                       : lightUpper ? Color::rgb(236, 226, 204)
                                    : Color::rgb(246, 244, 238);
    part(item, "Riser", {0, kRiser * 0.5f, 0}, {0.26f, kRiser, 0.26f}, kRiserColour);
    GameObject& pair = group(item, "Pair", {0, kRiser, 0});
    pair.setLocalRotation(Quat::axisAngle(Vec3::up(), -28.0f));
    const float rear = boots ? 0.15f : 0.07f;
    const Vec3 upper{0.086f, rear, 0.14f};
    for (float side : {-1.0f, 1.0f}) {
        // The shoe's object is its upper (the fold clip turns it); sole and toe hang on it.
        GameObject& shoe =
            part(pair, side < 0 ? "ShoeL" : "ShoeR",
                 {side * 0.056f, 0.028f + rear * 0.5f, side * 0.02f - 0.055f}, upper, c);
        on(shoe, upper, "Sole", {0, -rear * 0.5f - 0.014f, 0.055f}, {0.09f, 0.028f, 0.26f}, sole);
        on(shoe, upper, "Vamp", {0, 0.022f - rear * 0.5f, 0.12f}, {0.082f, 0.044f, 0.12f},
           variant == 0 || variant == 3 ? trim : c);
    }
}

// ---- bags: a tote, a backpack, a handbag and a satchel
// -------------------------------------------

void handle(GameObject& bag, float y, float span, float rise, Color c) {
    GameObject& h = group(bag, "Handle", {0, y, 0});
    part(h, "PostL", {-span * 0.5f, rise * 0.5f, 0}, {0.016f, rise, 0.016f}, c);
    part(h, "PostR", {span * 0.5f, rise * 0.5f, 0}, {0.016f, rise, 0.016f}, c);
    part(h, "Bar", {0, rise, 0}, {span + 0.016f, 0.016f, 0.016f}, c);
}

void bag(GameObject& item, Color c, Color trim, int variant) {
    switch (variant) {
        case 0:  // tote: tall and open, two long handles
            part(item, "Body", {0, 0.11f, 0}, {0.27f, 0.22f, 0.1f}, c);
            part(item, "Hem", {0, 0.21f, 0}, {0.274f, 0.024f, 0.104f}, shade(c, 0.75f));
            part(item, "Tag", {0.08f, 0.15f, 0.052f}, {0.05f, 0.03f, 0.004f}, trim);
            handle(item, 0.22f, 0.14f, 0.08f, shade(c, 0.7f));
            break;
        case 1:  // backpack: a tall rounded pack with a front pocket and a top loop
            part(item, "Body", {0, 0.13f, 0}, {0.24f, 0.26f, 0.13f}, c);
            part(item, "Pocket", {0, 0.08f, 0.075f}, {0.18f, 0.12f, 0.03f}, trim);
            part(item, "Lid", {0, 0.255f, 0}, {0.22f, 0.02f, 0.12f}, shade(c, 1.3f));
            handle(item, 0.265f, 0.06f, 0.035f, shade(c, 1.6f));
            break;
        case 2:  // handbag: a flap over a low body, a brass clasp and a short handle
            part(item, "Body", {0, 0.08f, 0}, {0.26f, 0.16f, 0.1f}, c);
            part(item, "Flap", {0, 0.13f, 0.004f}, {0.264f, 0.07f, 0.104f}, shade(c, 0.8f));
            part(item, "Clasp", {0, 0.1f, 0.058f}, {0.03f, 0.026f, 0.008f}, trim);
            handle(item, 0.16f, 0.12f, 0.07f, shade(c, 0.65f));
            break;
        default:  // satchel: a wide flap to half way down, held by a strap
            part(item, "Body", {0, 0.1f, 0}, {0.28f, 0.2f, 0.09f}, c);
            part(item, "Flap", {0, 0.15f, 0.047f}, {0.282f, 0.1f, 0.008f}, shade(c, 0.86f));
            part(item, "Strap", {0, 0.12f, 0.052f}, {0.04f, 0.12f, 0.004f}, trim);
            handle(item, 0.2f, 0.1f, 0.05f, trim);
            break;
    }
}

}  // namespace

Color productColour(int product) {
    auto kv = kindVariantOf(product);
    if (!kv) return Color::rgb(200, 200, 200);
    return kLines[static_cast<size_t>(kv->kind)][static_cast<size_t>(kv->variant)];
}

Vec3 topGarmentSize(int kind) {
    return kind == 0 ? kShirtSize : kind == 1 ? kPantSize : Vec3{};
}

float goodsHeight(int kind) {
    switch (kind) {
        case 0:
            return kShirtSize.y * 3.0f + 0.004f;
        case 1:
            return kPantSize.y * 2.0f + 0.006f;
        case 2:
            return kRiser + 0.028f + 0.15f;
        default:
            return 0.28f;
    }
}

void buildGoodsLook(GameObject& item, int product) {
    auto kv = kindVariantOf(product);
    if (!kv) return;
    const auto k = static_cast<size_t>(kv->kind), v = static_cast<size_t>(kv->variant);
    const Color c = kLines[k][v], trim = kTrims[k][v];
    switch (kv->kind) {
        case 0:
            shirtPile(item, c, trim);
            break;
        case 1:
            trouserPile(item, c, trim);
            break;
        case 2:
            shoePair(item, c, trim, kv->variant);
            break;
        default:
            bag(item, c, trim, kv->variant);
            break;
    }
}

}  // namespace sg
