// The store's four shelves: the units, their slots, price tags and labels.

#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

namespace {
constexpr Color kShelfWood = Color::rgb(150, 108, 72);
constexpr Color kShelfBack = Color::rgb(232, 222, 204);
constexpr Color kWallAccent = Color::rgb(84, 120, 140);
}  // namespace

/// A shelf unit facing the room centre; the object carries the shelf component.
ShelfHandler_Cloth& buildShelf(Scene& s, const std::string& name, const std::string& tag,
                               const std::string& kind, const std::string& sign, Vec3 at,
                               float yaw) {
    GameObject& shelf = s.createObject(name);
    shelf.setTag(tag);
    shelf.setLocalPosition(at);
    shelf.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
    auto& col = shelf.addComponent<BoxCollider>();
    col.center = {0, 1.0f, 0};
    col.size = {2.6f, 2.0f, 0.7f};
    shelf.addComponent<Outline>();
    auto& handler = shelf.addComponent<ShelfHandler_Cloth>();
    handler.Shelfitem_name = kind;
    // Local frame: x along the shelf, +z towards the room, back panel at -z.
    decorBox(shelf, "Back", {0, 1.0f, -0.32f}, {2.6f, 2.0f, 0.06f}, kShelfBack);
    decorBox(shelf, "SideL", {-1.28f, 1.0f, 0}, {0.06f, 2.0f, 0.7f}, kShelfWood);
    decorBox(shelf, "SideR", {1.28f, 1.0f, 0}, {0.06f, 2.0f, 0.7f}, kShelfWood);
    for (int i = 0; i < 4; ++i)
        decorBox(shelf, "Board", {0, 0.12f + 0.6f * static_cast<float>(i), 0}, {2.5f, 0.05f, 0.64f},
                 kShelfWood);
    auto& header = decorBox(shelf, "Header", {0, 2.15f, -0.25f}, {2.6f, 0.3f, 0.08f}, kWallAccent);
    (void)header;
    GameObject& signObj = shelf.createChild("KindSign");
    signObj.setLocalPosition({0, 2.15f, -0.2f});
    auto& wt = signObj.addComponent<WorldText>();
    wt.text = sign;
    wt.height = 0.18f;
    wt.color = palette::kText;
    return handler;
}

}  // namespace sg
