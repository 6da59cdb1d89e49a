#include "scenes/ShopStreet.h"

#include "platform/object/World.h"
#include "platform/scene/Renderables.h"
#include "scenes/SceneKit.h"
#include "scenes/StoreRoom.h"
#include "scenes/StoreShowcase.h"

namespace sg {

namespace {

constexpr Color kWall = Color::rgb(238, 230, 214);
constexpr Color kTrimColor = Color::rgb(64, 84, 104);
constexpr Color kAwning = Color::rgb(206, 62, 56);
constexpr Color kAwningLight = Color::rgb(248, 238, 222);
/// The pavement's top: the store's floor stands level with it.
constexpr float kFloorY = 0.08f;

GameObject& box(GameObject& parent, bool solid, const char* name, Vec3 c, Vec3 size, Color col) {
    return solid ? solidBox(parent, name, c, size, col) : decorBox(parent, name, c, size, col);
}

void house(GameObject& street, bool solid, const char* name, float x0, float x1, float height,
           float zFront, Color wall, Color roof) {
    float w = x1 - x0, cx = 0.5f * (x0 + x1);
    box(street, solid, name, {cx, height * 0.5f, zFront - 4}, {w, height, 8}, wall);
    // Windows in rows, lit a little.
    for (float y = 1.6f; y < height - 0.8f; y += 2.2f)
        for (float x = x0 + 1.2f; x < x1 - 0.8f; x += 2.0f) {
            auto& win = decorBox(street, "Window", {x, y, zFront + 0.03f}, {1.0f, 1.2f, 0.06f},
                                 Color::rgb(150, 190, 214));
            win.getComponent<MeshRenderer>()->emission = 0.25f;
        }
    decorBox(street, "Roof", {cx, height + 0.15f, zFront - 4}, {w + 0.3f, 0.3f, 8.3f}, roof);
}

void lampPost(GameObject& street, float x, float z) {
    shape(street, "LampPost", MeshShape::Cylinder, {x, 1.9f, z}, {0.12f, 3.8f, 0.12f},
          Color::rgb(50, 56, 64));
    auto& head = shape(street, "LampHead", MeshShape::Sphere, {x, 3.9f, z}, {0.42f, 0.42f, 0.42f},
                       Color::rgb(255, 240, 200));
    head.getComponent<MeshRenderer>()->emission = 1.0f;
}

void tree(GameObject& street, float x, float z) {
    shape(street, "Trunk", MeshShape::Cylinder, {x, 1.0f, z}, {0.3f, 2.0f, 0.3f},
          Color::rgb(110, 80, 56));
    shape(street, "Crown", MeshShape::Sphere, {x, 2.7f, z}, {2.0f, 2.0f, 2.0f},
          Color::rgb(86, 150, 84));
}

/// The awning over the shop front: red and cream stripes side by side (each its own box, so no
/// two faces lie in one plane), sloping down towards the street, with a striped valance.
void awning(GameObject& street) {
    GameObject& a = street.createChild("Awning");
    a.setLocalPosition({0, 3.02f, 0});
    a.setLocalRotation(Quat::axisAngle(Vec3::right(), 12.0f));
    constexpr int kStripes = 20;
    constexpr float kWidth = 12.4f, kDepth = 1.45f;
    const float w = kWidth / static_cast<float>(kStripes);
    for (int i = 0; i < kStripes; ++i) {
        const float x = -kWidth * 0.5f + w * (static_cast<float>(i) + 0.5f);
        const Color c = i % 2 == 0 ? kAwning : kAwningLight;
        decorBox(a, "AwningStripe", {x, 0, kDepth * 0.5f}, {w, 0.08f, kDepth}, c);
        decorBox(a, "ValanceStripe", {x, -0.13f, kDepth + 0.02f}, {w, 0.18f, 0.04f}, c);
    }
}

/// The store of the gameplay scene behind the shop front, its front wall's outside face at z = 0
/// and its floor level with the pavement; the wall rises above the store's ceiling as a fascia
/// that carries the name board.
StoreShowcase& shop(GameObject& street, bool solid) {
    GameObject& store = street.createChild("Store");
    store.setLocalPosition({0, kFloorY, -(store::kHalfD + store::kWallT)});
    store::buildRoom(store, solid);
    StoreShowcase& show = buildStoreShowcase(store, {});
    const float top = store::kHeight + kFloorY, fascia = 4.6f - top;
    box(street, solid, "Fascia", {0, top + fascia * 0.5f, -store::kWallT * 0.5f},
        {store::kHalfW * 2 + store::kWallT * 2, fascia, store::kWallT}, kWall);
    decorBox(street, "FasciaTrim", {0, 4.62f, -store::kWallT * 0.5f},
             {store::kHalfW * 2 + 0.7f, 0.08f, store::kWallT + 0.12f}, kTrimColor);
    // The roof lies on the store's ceiling (0.1 thick), not in it: no two faces in one plane.
    decorBox(street, "Roof", {0, top + 0.17f, -(store::kHalfD + store::kWallT)},
             {store::kHalfW * 2 + store::kWallT * 2, 0.12f, store::kHalfD * 2 + store::kWallT},
             Color::rgb(96, 90, 88));
    awning(street);
    return show;
}

}  // namespace

ShopStreet buildShopStreet(Scene& s, bool solid, const char* boardText) {
    ShopStreet out;
    GameObject& street = s.createObject("Street");
    out.root = &street;
    box(street, solid, "Ground", {-10, -0.05f, 4}, {90, 0.1f, 40}, Color::rgb(120, 150, 96));
    decorBox(street, "Road", {-10, 0.005f, 7}, {90, 0.02f, 7}, Color::rgb(72, 76, 82));
    for (float x = -52; x < 34; x += 4)
        decorBox(street, "RoadLine", {x, 0.02f, 7}, {2.0f, 0.01f, 0.15f},
                 Color::rgb(236, 230, 200));
    box(street, solid, "Pavement", {-10, 0.04f, 1.75f}, {90, 0.08f, 3.5f},
        Color::rgb(186, 184, 178));
    decorBox(street, "FarPavement", {-10, 0.04f, 12}, {90, 0.08f, 3}, Color::rgb(186, 184, 178));

    out.showcase = &shop(street, solid);
    house(street, solid, "HouseL1", -13.5f, -6.4f, 6.5f, -0.2f, Color::rgb(206, 160, 130),
          Color::rgb(120, 70, 60));
    house(street, solid, "HouseL2", -24.0f, -13.7f, 8.0f, -0.6f, Color::rgb(160, 186, 206),
          Color::rgb(70, 84, 110));
    house(street, solid, "HouseL3", -36.0f, -24.2f, 5.5f, -0.2f, Color::rgb(220, 204, 150),
          Color::rgb(140, 100, 60));
    house(street, solid, "HouseR1", 6.4f, 13.0f, 7.0f, -0.4f, Color::rgb(170, 200, 170),
          Color::rgb(80, 110, 80));
    house(street, solid, "HouseR2", 13.2f, 24.0f, 6.0f, -0.2f, Color::rgb(214, 180, 200),
          Color::rgb(120, 80, 100));
    // Across the road: a row of low buildings and trees.
    const Color farWalls[3] = {Color::rgb(196, 176, 150), Color::rgb(166, 176, 196),
                               Color::rgb(200, 196, 180)};
    for (int i = 0; i < 6; ++i) {
        float x0 = -40.0f + 13.0f * static_cast<float>(i);
        decorBox(street, "FarHouse", {x0 + 5.5f, 3.0f, 18.0f}, {11.0f, 6.0f, 6.0f},
                 farWalls[i % 3]);
    }
    for (float x = -34; x < 24; x += 9) tree(street, x, 13.2f);
    for (float x = -30; x < 24; x += 10) lampPost(street, x + 3.0f, 3.3f);
    if (solid) {
        // Keep a walking player on the pavement, out of the road and inside the street.
        colliderBox(street, "Kerb", {-10, 0.6f, 3.7f}, {90, 1.2f, 0.2f});
        colliderBox(street, "StreetEndL", {-37, 1, 1.75f}, {0.2f, 2, 4});
        colliderBox(street, "StreetEndR", {25, 1, 1.75f}, {0.2f, 2, 4});
    }

    // The name board over the door, facing the street.
    GameObject& board = street.createChild("ShopBoard");
    board.setLocalPosition({0, 3.98f, 0.06f});
    decorBox(board, "BoardFrame", {0, 0, -0.02f}, {5.2f, 0.9f, 0.08f}, kTrimColor);
    decorBox(board, "BoardFace", {0, 0, 0.01f}, {5.0f, 0.74f, 0.04f}, Color::rgb(36, 52, 70));
    GameObject& text = board.createChild("StoreNameText");
    text.setLocalPosition({0, 0, 0.05f});
    auto& wt = text.addComponent<WorldText>();
    wt.text = boardText;
    wt.height = 0.38f;
    wt.color = Color::rgb(255, 214, 120);
    out.board = &wt;

    GameObject& sun = s.createObject("Daylight");
    sun.setLocalRotation(Quat::euler(48, 160, 0));
    auto& l = sun.addComponent<Light>();
    l.type = Light::Directional;
    l.color = Color::rgb(255, 246, 230);
    l.intensity = 0.9f;
    // The store's own lamps light it inside.
    return out;
}

}  // namespace sg
