// The store's room and the looks of its furniture, shared by the gameplay scene and the street
// that the menu and the story show.

#include "scenes/StoreRoom.h"

#include <cmath>
#include <string>

#include "platform/object/GameObject.h"
#include "scenes/SceneKit.h"
#include "scenes/StoreDecor.h"

namespace sg::store {

namespace {

// Builds the store's shell (floor, walls, ceiling, lamps) and the visible bodies of its furniture
// under objects the caller supplies. buildRoom makes the shell and ends by handing the room to
// buildDecor; its solid flag decides whether the floor gets a collider and whether wall pieces
// come from solidBox or decorBox, with the same positions, sizes and colours. The furniture
// builders depend neither on buildRoom nor on each other: each lays its parts in the local frame
// of the object it is given.
constexpr Color kFloor = Color::rgb(178, 130, 88);
constexpr Color kFloorStripe = Color::rgb(162, 116, 78);
constexpr Color kWall = Color::rgb(238, 226, 204);
constexpr Color kPanel = Color::rgb(92, 120, 106);  ///< the panelling of the walls' lower part
constexpr Color kRail = Color::rgb(222, 204, 168);
constexpr Color kSkirting = Color::rgb(72, 52, 40);
constexpr Color kTrim = Color::rgb(90, 64, 44);
constexpr Color kGlass = Color::rgb(170, 214, 236);
constexpr Color kCeiling = Color::rgb(236, 228, 214);
constexpr Color kBeam = Color::rgb(132, 96, 66);
constexpr Color kShelfWood = Color::rgb(150, 108, 72);
constexpr Color kLampLight = Color::rgb(255, 206, 150);

constexpr float kPanelTop = 1.05f;

GameObject& wall(GameObject& room, bool solid, const char* name, Vec3 at, Vec3 size, Color c) {
    return solid ? solidBox(room, name, at, size, c) : decorBox(room, name, at, size, c);
}

/// The panelling, its rail and the skirting along one inner wall face: `at` is the middle of the
/// face at floor height, `along` the wall's direction, `in` the way into the room.
void panelling(GameObject& room, const char* side, Vec3 at, Vec3 along, Vec3 in, float length) {
    // Turns a size given relative to the wall (length, height, thickness) into room axes; fabs
    // keeps it positive where a direction is negative. For the left wall sized(l, h, t) gives {t,
    // h, l}. It holds only for unit vectors along x or z.
    auto sized = [&](float l, float h, float t) {
        return Vec3{std::fabs(along.x) * l + std::fabs(in.x) * t, h,
                    std::fabs(along.z) * l + std::fabs(in.z) * t};
    };
    const std::string s = side;
    // Each strip is pushed inwards by half its thickness, 0.01 for the 0.02 panel and 0.03 for the
    // 0.06 skirting, so its back lies on the wall's face; change both numbers together.
    decorBox(room, "Panel" + s, at + in * 0.01f + Vec3{0, kPanelTop * 0.5f, 0},
             sized(length, kPanelTop, 0.02f), kPanel);
    decorBox(room, "Rail" + s, at + in * 0.025f + Vec3{0, kPanelTop, 0},
             sized(length, 0.06f, 0.05f), kRail);
    decorBox(room, "Skirting" + s, at + in * 0.03f + Vec3{0, 0.06f, 0}, sized(length, 0.12f, 0.06f),
             kSkirting);
    decorBox(room, "Crown" + s, at + in * 0.03f + Vec3{0, kHeight - 0.05f, 0},
             sized(length, 0.1f, 0.06f), kRail);
}

void floorAndCeiling(GameObject& room, bool solid) {
    // The floor stands on one collider; what is seen of it is planks of the same height side by
    // side, in two shades. (Stripes laid on top showed their thin sides as dashed lines.)
    if (solid) colliderBox(room, "Floor", {0, -0.05f, 0}, {kHalfW * 2 + 1, 0.1f, kHalfD * 2 + 1});
    static_assert(kHalfW * 2 + 1 == 13.0f, "the planks are 1 m wide, centred on whole metres");
    // Thirteen planks centred on -6 to 6 cover x -6.5 to 6.5, the same width as the collider. The
    // bounds are literals, so a new room width needs them changed too. The test is != 0 because i
    // % 2 is -1 for negative odd i.
    for (int i = -6; i <= 6; ++i)
        decorBox(room, "FloorPlank", {static_cast<float>(i), -0.05f, 0},
                 {1.0f, 0.1f, kHalfD * 2 + 1}, i % 2 != 0 ? kFloorStripe : kFloor);
    // A rug in the middle, inside the customers' round.
    decorBox(room, "Rug", {0, 0.003f, -1.2f}, {3.2f, 0.006f, 3.0f}, Color::rgb(150, 52, 46));
    // The field's top is at 0.008 and the rug's at 0.006, so the field shows; blob shadows at
    // 0.014 lie above both.
    decorBox(room, "RugField", {0, 0.006f, -1.2f}, {2.7f, 0.004f, 2.5f}, Color::rgb(196, 150, 96));
    decorBox(room, "Ceiling", {0, kHeight + 0.05f, 0}, {kHalfW * 2 + 1, 0.1f, kHalfD * 2 + 1},
             kCeiling);
    // The beam at -3.35 lies halfway between the lamps at z -1.5 and -5.2, and the one at 1.3
    // between those at -1.5 and 3.8, so no cord runs through a beam.
    for (float z : {-3.35f, 1.3f})
        decorBox(room, "CeilingBeam", {0, kHeight - 0.09f, z}, {kHalfW * 2, 0.18f, 0.24f}, kBeam);
}

void walls(GameObject& room, bool solid) {
    wall(room, solid, "WallLeft", {-kHalfW - kWallT / 2, kHeight / 2, 0},
         {kWallT, kHeight, kHalfD * 2}, kWall);
    wall(room, solid, "WallRight", {kHalfW + kWallT / 2, kHeight / 2, 0},
         {kWallT, kHeight, kHalfD * 2}, kWall);
    wall(room, solid, "WallBack", {0, kHeight / 2, -kHalfD - kWallT / 2},
         {kHalfW * 2, kHeight, kWallT}, kWall);
    panelling(room, "Left", {-kHalfW, 0, 0}, {0, 0, 1}, {1, 0, 0}, kHalfD * 2);
    panelling(room, "Right", {kHalfW, 0, 0}, {0, 0, 1}, {-1, 0, 0}, kHalfD * 2);
    panelling(room, "Back", {0, 0, -kHalfD}, {1, 0, 0}, {0, 0, 1}, kHalfW * 2);
    // Front wall with the door gap and two shop windows.
    const float fz = kHalfD + kWallT / 2;
    // The pieces meet edge to edge, mirrored about x 0: edge from 6.0 to 5.1, window from 5.1 to
    // 2.1, inner piece from 2.1 to 1.1, then the door gap. These are literals, so changing one
    // width or kHalfW means reworking the others.
    wall(room, solid, "WallFrontLeftEdge", {-5.55f, kHeight / 2, fz}, {0.9f, kHeight, kWallT},
         kWall);
    wall(room, solid, "WallFrontRightEdge", {5.55f, kHeight / 2, fz}, {0.9f, kHeight, kWallT},
         kWall);
    wall(room, solid, "WallFrontLeftInner", {-1.6f, kHeight / 2, fz}, {1.0f, kHeight, kWallT},
         kWall);
    wall(room, solid, "WallFrontRightInner", {1.6f, kHeight / 2, fz}, {1.0f, kHeight, kWallT},
         kWall);
    for (float side : {-1.0f, 1.0f}) {
        float cx = side * 3.6f;
        // Sill, glass and head stack without a gap: 0 to 0.9, 0.9 to 2.6 and 2.6 to 3.4.
        wall(room, solid, "WindowSill", {cx, 0.45f, fz}, {3.0f, 0.9f, kWallT}, kWall);
        wall(room, solid, "WindowHead", {cx, 3.0f, fz}, {3.0f, 0.8f, kWallT}, kWall);
        auto& glass =
            wall(room, solid, "WindowGlass", {cx, 1.75f, fz}, {3.0f, 1.7f, 0.04f}, kGlass);
        glass.getComponent<MeshRenderer>()->emission = 0.55f;
        decorBox(room, "WindowFrame", {cx, 1.75f, fz - 0.06f}, {0.06f, 1.7f, 0.06f}, kTrim);
        decorBox(room, "WindowBoard", {cx, 0.92f, fz - 0.16f}, {3.1f, 0.04f, 0.1f}, kRail);
    }
    wall(room, solid, "DoorLintel", {0, (kDoorTop + kHeight) / 2, fz},
         {kDoorHalf * 2, kHeight - kDoorTop, kWallT}, kWall);
    decorBox(room, "DoorFrameL", {-kDoorHalf, kDoorTop / 2, fz - 0.13f}, {0.08f, kDoorTop, 0.06f},
             kTrim);
    decorBox(room, "DoorFrameR", {kDoorHalf, kDoorTop / 2, fz - 0.13f}, {0.08f, kDoorTop, 0.06f},
             kTrim);
    decorBox(room, "DoorMat", {0, 0.005f, kHalfD - 0.7f}, {2.0f, 0.01f, 1.1f},
             Color::rgb(92, 70, 60));
}

/// Pendant lamps over the goods and the counter: each pools its warm light below it, so the
/// middle of the room and its corners stay dimmer.
void lamps(GameObject& room) {
    constexpr Vec3 kAt[6] = {{-3.7f, 0, -1.5f}, {-3.7f, 0, -5.2f}, {3.7f, 0, -5.2f},
                             {3.7f, 0, -1.5f},  {3.1f, 0, 4.2f},   {-2.2f, 0, 3.8f}};
    for (const Vec3& p : kAt) {
        GameObject& lamp = room.createChild("Lamp");
        // The lamp's object stays at floor height, so its parts' heights count from the floor:
        // cord 3.4 to 2.8, shade 2.84 to 2.64, bulb just under it. They do not follow kHeight and
        // must be moved with it.
        lamp.setLocalPosition({p.x, 0, p.z});
        decorBox(lamp, "Cord", {0, 3.1f, 0}, {0.02f, 0.6f, 0.02f}, Color::rgb(40, 40, 44));
        shape(lamp, "Shade", MeshShape::Cylinder, {0, 2.74f, 0}, {0.5f, 0.2f, 0.5f},
              Color::rgb(34, 70, 62));
        auto& bulb = shape(lamp, "Bulb", MeshShape::Cylinder, {0, 2.63f, 0}, {0.36f, 0.02f, 0.36f},
                           Color::rgb(255, 236, 196));
        bulb.getComponent<MeshRenderer>()->emission = 1.0f;
        GameObject& light = lamp.createChild("LampLight");
        light.setLocalPosition({0, 2.55f, 0});
        auto& l = light.addComponent<Light>();
        l.type = Light::Point;
        l.color = kLampLight;
        l.intensity = 2.6f;
        // From 2.55 up, a reach of 6.2 meets the floor about 5.65 out, so lamps 3.7 apart along a
        // side wall overlap in their light.
        l.range = 6.2f;
    }
}

}  // namespace

void buildRoom(GameObject& room, bool solid) {
    floorAndCeiling(room, solid);
    walls(room, solid);
    lamps(room);
    buildDecor(room);
}

// Only the look is built here, so any collider has to come from the caller. The top spans 1.0 to
// 1.08, and till and keypad start at 1.075, sunk slightly into it.
void buildCounterLook(GameObject& counter) {
    const Color wood = Color::rgb(120, 84, 58), top = Color::rgb(234, 224, 202);
    blobShadow(counter, {0, 0.014f, 0}, {1.4f, 3.6f}, 0.15f);
    decorBox(counter, "Body", {0, 0.5f, 0}, {0.9f, 1.0f, 3.0f}, wood);
    decorBox(counter, "Plinth", {0, 0.05f, 0}, {0.86f, 0.1f, 2.96f}, Color::rgb(70, 50, 38));
    decorBox(counter, "Front", {-0.455f, 0.62f, 0}, {0.02f, 0.5f, 2.7f}, Color::rgb(36, 110, 118));
    decorBox(counter, "Top", {0, 1.04f, 0}, {1.0f, 0.08f, 3.1f}, top);
    decorBox(counter, "Till", {0.15f, 1.2f, 0.9f}, {0.45f, 0.25f, 0.4f}, Color::rgb(52, 56, 64));
    decorBox(counter, "Keypad", {0.1f, 1.1f, -0.6f}, {0.25f, 0.05f, 0.3f}, Color::rgb(40, 40, 46));
}

void buildDeskLook(GameObject& desk) {
    blobShadow(desk, {0, 0.014f, 0}, {2.3f, 1.3f}, 0.14f);
    decorBox(desk, "Desk", {0, 0.4f, 0}, {1.8f, 0.8f, 0.8f}, kShelfWood);
    decorBox(desk, "Screen", {0, 1.15f, -0.1f}, {0.9f, 0.55f, 0.05f}, Color::rgb(30, 34, 40));
    auto& glow = decorBox(desk, "ScreenGlow", {0, 1.15f, -0.07f}, {0.82f, 0.47f, 0.01f},
                          Color::rgb(90, 170, 230));
    glow.getComponent<MeshRenderer>()->emission = 0.9f;
}

// The returned text lets the caller replace the default words. It sits at z 0.06, ahead of the
// face's front at 0.04 and the frame's at 0.03.
WorldText& buildNameBoardLook(GameObject& board) {
    decorBox(board, "BoardFrame", {0, 0, -0.01f}, {3.8f, 0.8f, 0.08f}, kTrim);
    decorBox(board, "BoardFace", {0, 0, 0.02f}, {3.6f, 0.62f, 0.04f}, Color::rgb(36, 52, 70));
    return worldText(board, "StoreNameText", {0, 0, 0.06f}, "YOUR STORE", 0.28f,
                     Color::rgb(255, 214, 120));
}

// name is both the object's name and the words on the plate, so changing it changes both. The face
// stays at the board's origin: two faces on one board coincide unless the caller moves or hides
// one through the returned object.
GameObject& buildSignFace(GameObject& board, const char* name, Color plate) {
    GameObject& face = board.createChild(name);
    decorBox(face, "Plate", {0, 0, 0}, {0.7f, 0.32f, 0.03f}, plate);
    worldText(face, "Text", {0, 0, 0.03f}, name, 0.12f);
    return face;
}

void buildBinLook(GameObject& bin) {
    blobShadow(bin, {0, 0.014f, 0}, {0.95f, 0.95f}, 0.15f);
    shape(bin, "Body", MeshShape::Cylinder, {0, 0.4f, 0}, {0.6f, 0.8f, 0.6f},
          Color::rgb(70, 120, 80));
    shape(bin, "Lid", MeshShape::Cylinder, {0, 0.83f, 0}, {0.64f, 0.06f, 0.64f},
          Color::rgb(56, 96, 64));
}

}  // namespace sg::store
