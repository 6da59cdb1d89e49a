// Posters, clothes rails, a mannequin and plants for the store's room.

#include "scenes/StoreDecor.h"

#include <array>
#include <string>

#include "platform/object/GameObject.h"
#include "scenes/SceneKit.h"

namespace sg::store {

namespace {

// Dresses the store's room with boxes, cylinders, spheres and text, all added under the room
// passed in. Each prop gets one object from placed, which sets its spot and turn, and its parts
// are laid out in that object's local frame, so changing one call moves the whole prop. Props that
// stand on the floor have their origin at floor height. buildDecor holds the layout and keeps
// nothing between calls, so a second call on the same room adds a second set.
constexpr Color kFrame = Color::rgb(70, 50, 38);
constexpr Color kCream = Color::rgb(246, 236, 214);
constexpr Color kMetal = Color::rgb(170, 172, 178);
constexpr Color kPlastic = Color::rgb(232, 228, 222);

// The yaw is in degrees about the up axis: 0 leaves a prop facing the room's +z, 90 turns it to +x
// and -90 to -x, which is how props on the left and right walls look inwards.
GameObject& placed(GameObject& parent, const char* name, Vec3 at, float yaw) {
    GameObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    o.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
    return o;
}

enum class Graphic { Shirt, Trousers, Shoe, None };

/// A framed poster facing its +z, with a simple picture of a garment and a title under it.
void poster(GameObject& room, const char* name, Vec3 at, float yaw, Vec2 size, Color back,
            Color ink, Graphic g, const char* title) {
    GameObject& p = placed(room, name, at, yaw);
    decorBox(p, "Frame", {0, 0, 0}, {size.x + 0.08f, size.y + 0.08f, 0.03f}, kFrame);
    decorBox(p, "Face", {0, 0, 0.012f}, {size.x, size.y, 0.012f}, back);
    // The layers step forward so that the nearer one shows: the frame ends at z 0.015, the face at
    // 0.018, the picture's boxes at 0.025 and the neck at 0.027. gy lifts the picture by a share
    // of the height, 0.168 on a 1.4 tall poster, but the picture's own size stays fixed.
    const float z = 0.022f, gy = size.y * 0.12f;
    switch (g) {
        case Graphic::Shirt: {
            decorBox(p, "Body", {0, gy - 0.05f, z}, {0.34f, 0.4f, 0.006f}, ink);
            for (float s : {-1.0f, 1.0f})
                decorBox(p, "Sleeve", {s * 0.22f, gy + 0.08f, z}, {0.16f, 0.13f, 0.006f}, ink)
                    .setLocalRotation(Quat::axisAngle(Vec3::forward(), s * 28.0f));
            decorBox(p, "Neck", {0, gy + 0.15f, z + 0.002f}, {0.1f, 0.04f, 0.006f}, back);
            break;
        }
        case Graphic::Trousers:
            decorBox(p, "Waist", {0, gy + 0.2f, z}, {0.3f, 0.07f, 0.006f}, ink);
            for (float s : {-1.0f, 1.0f})
                decorBox(p, "Leg", {s * 0.08f, gy - 0.06f, z}, {0.13f, 0.48f, 0.006f}, ink)
                    .setLocalRotation(Quat::axisAngle(Vec3::forward(), s * 4.0f));
            break;
        case Graphic::Shoe:
            decorBox(p, "Sole", {0, gy - 0.12f, z}, {0.46f, 0.05f, 0.006f}, kCream);
            decorBox(p, "Upper", {-0.06f, gy - 0.02f, z}, {0.3f, 0.16f, 0.006f}, ink);
            decorBox(p, "Toe", {0.14f, gy - 0.06f, z}, {0.16f, 0.08f, 0.006f}, ink);
            break;
        case Graphic::None:
            break;
    }
    worldText(p, "Title", {0, -size.y * 0.34f, z + 0.004f}, title, size.y * 0.1f, kCream);
}

/// A clothes rail along its local x, the garments hanging across it, seen edge on from +z.
void rail(GameObject& room, const char* name, Vec3 at, float yaw, const std::array<Color, 7>& hung,
          float garmentLength) {
    GameObject& r = placed(room, name, at, yaw);
    const float half = 0.72f, top = 1.52f;
    for (float s : {-1.0f, 1.0f}) {
        decorBox(r, "Foot", {s * half, 0.02f, 0}, {0.05f, 0.04f, 0.5f}, kMetal);
        decorBox(r, "Upright", {s * half, top * 0.5f, 0}, {0.035f, top, 0.035f}, kMetal);
    }
    blobShadow(r, {0, 0.014f, 0}, {1.9f, 0.8f}, 0.13f);
    decorBox(r, "Bar", {0, top, 0}, {half * 2 + 0.04f, 0.03f, 0.03f}, kMetal);
    for (size_t i = 0; i < hung.size(); ++i) {
        // Seven garments 0.19 apart run from x -0.57 to 0.57, inside the uprights at 0.72 either
        // side. An eighth would land at 0.76, past the upright, so a longer array needs closer
        // spacing or a wider rail.
        const float x = -0.57f + 0.19f * static_cast<float>(i);
        GameObject& g = r.createChild("Garment");
        g.setLocalPosition({x, top, 0});
        // The turns repeat as -6, 0 and 6 degrees, so neighbours never hang parallel, yet each
        // build looks the same.
        g.setLocalRotation(Quat::axisAngle(Vec3::up(), static_cast<float>(i % 3) * 6.0f - 6.0f));
        decorBox(g, "Hanger", {0, -0.04f, 0}, {0.012f, 0.05f, 0.3f}, Color::rgb(120, 86, 56));
        // The cloth starts 0.07 below the bar's centre, so its hem is at 1.45 minus the length:
        // 0.83 for a length of 0.62 and 0.55 for 0.9.
        decorBox(g, "Cloth", {0, -0.07f - garmentLength * 0.5f, 0}, {0.05f, garmentLength, 0.4f},
                 hung[i]);
    }
}

// The parts stack from the floor up: the platform ends at 0.08, where the shoes start, and the
// shoes end at 0.15, where the legs start. A changed height has to be carried through the parts
// above.
void mannequin(GameObject& room, Vec3 at, float yaw) {
    GameObject& m = placed(room, "Mannequin", at, yaw);
    const Color top = Color::rgb(218, 46, 46), jeans = Color::rgb(46, 82, 150);
    blobShadow(m, {0, 0.014f, 0}, {1.1f, 1.1f}, 0.16f);
    shape(m, "Platform", MeshShape::Cylinder, {0, 0.04f, 0}, {0.8f, 0.08f, 0.8f},
          Color::rgb(52, 50, 56));
    for (float s : {-1.0f, 1.0f}) {
        decorBox(m, "Shoe", {s * 0.085f, 0.115f, 0.03f}, {0.11f, 0.07f, 0.24f}, kCream);
        decorBox(m, "Leg", {s * 0.085f, 0.55f, 0}, {0.13f, 0.8f, 0.15f}, jeans);
        // The arm's object sits at the shoulder, so its turn swings sleeve and forearm outwards
        // together; the forearm's centre, 0.42 down, moves out by about 0.05.
        GameObject& arm = m.createChild("Arm");
        arm.setLocalPosition({s * 0.24f, 1.5f, 0});
        arm.setLocalRotation(Quat::axisAngle(Vec3::forward(), s * 7.0f));
        decorBox(arm, "Sleeve", {0, -0.14f, 0}, {0.1f, 0.28f, 0.11f}, top);
        decorBox(arm, "Fore", {0, -0.42f, 0}, {0.075f, 0.3f, 0.085f}, kPlastic);
    }
    decorBox(m, "Hips", {0, 0.97f, 0}, {0.32f, 0.16f, 0.2f}, jeans);
    decorBox(m, "Chest", {0, 1.27f, 0}, {0.36f, 0.48f, 0.22f}, top);
    decorBox(m, "Shoulders", {0, 1.5f, 0}, {0.42f, 0.08f, 0.2f}, top);
    decorBox(m, "Print", {0, 1.32f, 0.111f}, {0.16f, 0.12f, 0.004f}, kCream);
    decorBox(m, "Neck", {0, 1.58f, 0}, {0.08f, 0.08f, 0.08f}, kPlastic);
    shape(m, "Head", MeshShape::Sphere, {0, 1.74f, 0}, {0.2f, 0.25f, 0.21f}, kPlastic);
}

void plant(GameObject& room, const char* name, Vec3 at) {
    GameObject& p = placed(room, name, at, 0);
    blobShadow(p, {0, 0.014f, 0}, {0.75f, 0.75f}, 0.15f);
    shape(p, "Pot", MeshShape::Cylinder, {0, 0.21f, 0}, {0.38f, 0.42f, 0.38f},
          Color::rgb(190, 104, 70));
    const Color leaf = Color::rgb(62, 132, 70), leafDark = Color::rgb(44, 104, 56);
    shape(p, "Leaves", MeshShape::Sphere, {0, 0.78f, 0}, {0.62f, 0.56f, 0.62f}, leaf);
    shape(p, "Leaves", MeshShape::Sphere, {-0.12f, 1.04f, 0.06f}, {0.42f, 0.4f, 0.42f}, leafDark);
    shape(p, "Leaves", MeshShape::Sphere, {0.14f, 0.98f, -0.08f}, {0.38f, 0.36f, 0.38f}, leaf);
}

}  // namespace

void buildDecor(GameObject& room) {
    poster(room, "PosterNewSeason", {-3.0f, 2.15f, -7.97f}, 0, {1.1f, 1.4f},
           Color::rgb(36, 110, 118), kCream, Graphic::Shirt, "NEW SEASON");
    poster(room, "PosterDenim", {3.0f, 2.15f, -7.97f}, 0, {1.1f, 1.4f}, Color::rgb(226, 172, 64),
           Color::rgb(44, 66, 112), Graphic::Trousers, "DENIM DAYS");
    poster(room, "PosterShoes", {5.97f, 2.1f, 1.2f}, -90, {1.0f, 1.25f}, Color::rgb(176, 86, 56),
           Color::rgb(250, 238, 220), Graphic::Shoe, "WALK IN STYLE");
    // The store's own sign over the rail by the window.
    GameObject& sign = placed(room, "StoreSign", {-5.97f, 2.45f, 1.45f}, 90);
    decorBox(sign, "Board", {0, 0, 0}, {1.7f, 0.5f, 0.04f}, Color::rgb(36, 52, 70));
    decorBox(sign, "Line", {0, -0.17f, 0.022f}, {1.3f, 0.02f, 0.004f}, Color::rgb(255, 176, 59));
    worldText(sign, "Words", {0, 0.03f, 0.025f}, "EST. MAPLE LANE", 0.16f,
              Color::rgb(255, 214, 120));

    // At yaw 90 the bar runs along the left wall, centred at z 1.45 like the sign above it, so
    // move the two together. The first four colours repeat the goods' T-shirt lines as literals; a
    // change there does not reach this rail.
    rail(room, "RailWindow", {-5.3f, 0, 1.45f}, 90,
         {Color::rgb(246, 246, 242), Color::rgb(88, 166, 232), Color::rgb(38, 152, 82),
          Color::rgb(218, 46, 46), Color::rgb(236, 132, 46), Color::rgb(246, 246, 242),
          Color::rgb(118, 72, 160)},
         0.62f);
    rail(room, "RailBack", {-3.6f, 0, -7.35f}, 0,
         {Color::rgb(46, 82, 150), Color::rgb(204, 174, 112), Color::rgb(34, 34, 40),
          Color::rgb(150, 152, 160), Color::rgb(46, 82, 150), Color::rgb(128, 36, 48),
          Color::rgb(204, 174, 112)},
         0.9f);
    mannequin(room, {3.6f, 0, -7.15f}, -15.0f);
    plant(room, "PlantDoor", {-2.15f, 0, 7.45f});
    plant(room, "PlantBack", {5.35f, 0, -7.4f});
}

}  // namespace sg::store
