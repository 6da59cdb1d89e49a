#include "scenes/ShopStreet.h"

#include "platform/object/World.h"
#include "platform/scene/Renderables.h"
#include "scenes/SceneKit.h"

namespace sg {

namespace {

constexpr Color kWall = Color::rgb(238, 230, 214);
constexpr Color kTrimColor = Color::rgb(64, 84, 104);
constexpr Color kAwning = Color::rgb(214, 84, 76);
constexpr Color kGlass = Color::rgb(170, 214, 236);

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

void shopRoom(GameObject& street, bool solid) {
    const float depth = 10.0f, height = 4.5f;
    // Front wall with a doorway (x 1.0 .. 2.6) and a shop window (x -4 .. -1).
    box(street, solid, "FrontLeft", {-4.5f, height * 0.5f, -0.2f}, {1.0f, height, 0.4f}, kWall);
    box(street, solid, "FrontMiddle", {0.0f, height * 0.5f, -0.2f}, {2.0f, height, 0.4f}, kWall);
    box(street, solid, "FrontRight", {3.8f, height * 0.5f, -0.2f}, {2.4f, height, 0.4f}, kWall);
    decorBox(street, "UnderWindow", {-2.5f, 0.45f, -0.2f}, {3.0f, 0.9f, 0.4f}, kWall);
    decorBox(street, "OverWindow", {-2.5f, 3.55f, -0.2f}, {3.0f, 1.9f, 0.4f}, kWall);
    decorBox(street, "OverDoor", {1.8f, 3.5f, -0.2f}, {1.6f, 2.0f, 0.4f}, kWall);
    auto& glass =
        decorBox(street, "ShopWindow", {-2.5f, 1.75f, -0.2f}, {3.0f, 1.7f, 0.06f}, kGlass);
    glass.getComponent<MeshRenderer>()->emission = 0.35f;
    if (solid) addBoxCollider(glass);
    decorBox(street, "DoorFrame", {1.8f, 2.55f, 0.02f}, {1.8f, 0.1f, 0.1f}, kTrimColor);
    decorBox(street, "Awning", {0, 2.95f, 0.7f}, {10.4f, 0.18f, 1.4f}, kAwning);
    decorBox(street, "AwningStripe", {0, 2.84f, 1.38f}, {10.4f, 0.16f, 0.04f},
             Color::rgb(250, 240, 226));
    // The room behind.
    decorBox(street, "ShopFloor", {0, 0.01f, -depth * 0.5f}, {10, 0.02f, depth},
             Color::rgb(196, 160, 120));
    box(street, solid, "SideWallL", {-5.1f, height * 0.5f, -depth * 0.5f}, {0.2f, height, depth},
        Color::rgb(226, 218, 236));
    box(street, solid, "SideWallR", {5.1f, height * 0.5f, -depth * 0.5f}, {0.2f, height, depth},
        Color::rgb(226, 218, 236));
    box(street, solid, "BackWall", {0, height * 0.5f, -depth - 0.1f}, {10.4f, height, 0.2f},
        Color::rgb(214, 226, 236));
    decorBox(street, "Ceiling", {0, height + 0.05f, -depth * 0.5f}, {10.4f, 0.1f, depth + 0.4f},
             Color::rgb(246, 244, 240));
    for (float z : {-3.0f, -7.0f}) {
        auto& lamp = decorBox(street, "CeilingLamp", {0, height - 0.03f, z}, {2.0f, 0.04f, 0.5f},
                              Color::rgb(255, 250, 236));
        lamp.getComponent<MeshRenderer>()->emission = 1.0f;
    }
    // Shelves along the side walls, stocked with folded clothes in bright colours.
    const Color kinds[4] = {Color::rgb(66, 133, 214), Color::rgb(220, 84, 76),
                            Color::rgb(76, 175, 110), Color::rgb(255, 176, 59)};
    int n = 0;
    for (float x : {-4.5f, 4.5f})
        for (float z : {-3.0f, -6.5f}) {
            decorBox(street, "Shelf", {x, 1.0f, z}, {0.8f, 2.0f, 2.6f}, Color::rgb(150, 112, 78));
            for (int row = 0; row < 3; ++row)
                for (int k = 0; k < 4; ++k)
                    decorBox(street, "Stock",
                             {x + (x < 0 ? 0.42f : -0.42f), 0.45f + 0.6f * static_cast<float>(row),
                              z - 0.9f + 0.6f * static_cast<float>(k)},
                             {0.1f, 0.32f, 0.46f}, kinds[(n + row + k) % 4]);
            ++n;
        }
    // The counter at the back with a till.
    decorBox(street, "Counter", {1.5f, 0.55f, -8.6f}, {3.6f, 1.1f, 1.0f}, Color::rgb(110, 84, 60));
    decorBox(street, "CounterTop", {1.5f, 1.12f, -8.6f}, {3.8f, 0.06f, 1.1f},
             Color::rgb(70, 70, 78));
    auto& till =
        decorBox(street, "Till", {2.5f, 1.35f, -8.6f}, {0.6f, 0.4f, 0.5f}, Color::rgb(40, 44, 56));
    till.getComponent<MeshRenderer>()->emission = 0.2f;
    // A clothes rail in the middle of the room.
    shape(street, "Rail", MeshShape::Cylinder, {-1.0f, 1.6f, -5.0f}, {0.05f, 3.0f, 0.05f},
          Color::rgb(180, 184, 190))
        .setLocalRotation(Quat::axisAngle(Vec3::right(), 90));
    for (int i = 0; i < 7; ++i)
        decorBox(street, "Shirt", {-1.0f, 1.15f, -6.3f + 0.42f * static_cast<float>(i)},
                 {0.06f, 0.8f, 0.36f}, kinds[i % 4]);
}

}  // namespace

GameObject& buildFigure(GameObject& parent, const char* name, Vec3 at, float yaw, Color shirt,
                        Color hair) {
    GameObject& f = parent.createChild(name);
    f.setLocalPosition(at);
    f.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
    shape(f, "Legs", MeshShape::Box, {0, 0.45f, 0}, {0.36f, 0.9f, 0.24f}, Color::rgb(52, 60, 84));
    shape(f, "Body", MeshShape::Capsule, {0, 1.2f, 0}, {0.5f, 0.8f, 0.3f}, shirt);
    shape(f, "Head", MeshShape::Sphere, {0, 1.72f, 0}, {0.3f, 0.32f, 0.3f},
          Color::rgb(236, 196, 164));
    shape(f, "Hair", MeshShape::Sphere, {0, 1.8f, -0.03f}, {0.32f, 0.2f, 0.32f}, hair);
    for (float x : {-0.06f, 0.06f})
        shape(f, "Eye", MeshShape::Sphere, {x, 1.74f, 0.135f}, {0.04f, 0.04f, 0.03f},
              Color::rgb(40, 40, 50));
    return f;
}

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

    shopRoom(street, solid);
    house(street, solid, "HouseL1", -13.5f, -5.2f, 6.5f, -0.2f, Color::rgb(206, 160, 130),
          Color::rgb(120, 70, 60));
    house(street, solid, "HouseL2", -24.0f, -13.7f, 8.0f, -0.6f, Color::rgb(160, 186, 206),
          Color::rgb(70, 84, 110));
    house(street, solid, "HouseL3", -36.0f, -24.2f, 5.5f, -0.2f, Color::rgb(220, 204, 150),
          Color::rgb(140, 100, 60));
    house(street, solid, "HouseR1", 5.2f, 13.0f, 7.0f, -0.4f, Color::rgb(170, 200, 170),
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
    board.setLocalPosition({0, 3.7f, 0.08f});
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
    pointLight(s, "ShopLight", {0, 4, -5}, Color::rgb(255, 240, 220), 1.2f, 12);
    pointLight(s, "DoorLight", {0, 3.5f, 2.5f}, Color::rgb(255, 236, 210), 0.8f, 8);
    return out;
}

}  // namespace sg
