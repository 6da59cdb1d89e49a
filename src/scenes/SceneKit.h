#pragma once
// Small helpers that the scene builders use to lay out the 3D room and the screen UI.

#include <string>

#include "platform/math/Math.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"

namespace sg {

class Scene;
class Component;

namespace palette {
constexpr Color kPanel = Color::rgb(24, 30, 44, 0.92f);
constexpr Color kPanelLight = Color::rgb(250, 246, 238);
constexpr Color kAccent = Color::rgb(255, 176, 59);
constexpr Color kAccentDark = Color::rgb(214, 128, 24);
constexpr Color kGreen = Color::rgb(76, 175, 110);
constexpr Color kRed = Color::rgb(220, 84, 76);
constexpr Color kBlue = Color::rgb(66, 133, 214);
constexpr Color kText = Color::rgb(255, 255, 255);
constexpr Color kTextDark = Color::rgb(40, 44, 56);
constexpr Color kShadow = Color::rgb(0, 0, 0, 0.55f);
// On the dark cards (the counter's and the stock store's panels):
constexpr Color kCard = Color::rgb(24, 30, 44);          ///< opaque: nothing behind shows through
constexpr Color kRow = Color::rgb(38, 46, 64);           ///< a row or a field on a card
constexpr Color kTile = Color::rgb(58, 68, 92);          ///< a key or a tile at rest
constexpr Color kWell = Color::rgb(22, 27, 40);          ///< a sunken area on a card
constexpr Color kTextMuted = Color::rgb(176, 186, 206);  ///< captions and notes
constexpr Color kGrey = Color::rgb(120, 128, 146);       ///< a quiet button
constexpr Color kMoneyNote = Color::rgb(60, 140, 88);    ///< a bank note
constexpr Color kMoneyCoin = Color::rgb(150, 124, 60);   ///< a coin
}  // namespace palette

// ---- 3D ---------------------------------------------------------------------------------------

/// A coloured box of the given size centred at `center`, with a matching static collider.
GameObject& solidBox(GameObject& parent, const std::string& name, Vec3 center, Vec3 size, Color c);
GameObject& solidBox(Scene& scene, const std::string& name, Vec3 center, Vec3 size, Color c);
/// The same without a collider (decoration).
GameObject& decorBox(GameObject& parent, const std::string& name, Vec3 center, Vec3 size, Color c);
GameObject& decorBox(Scene& scene, const std::string& name, Vec3 center, Vec3 size, Color c);
/// A static box collider of the given size centred at `center`, with nothing drawn.
GameObject& colliderBox(GameObject& parent, const std::string& name, Vec3 center, Vec3 size);
GameObject& shape(GameObject& parent, const std::string& name, MeshShape s, Vec3 center, Vec3 size,
                  Color c);
/// A text standing in the world at `at`, readable from the parent's +z side.
WorldText& worldText(GameObject& parent, const std::string& name, Vec3 at, const std::string& text,
                     float height, Color c = palette::kText);
/// A soft round shadow on the ground under `parent`: a see-through blob `size` across (x, z)
/// lying at `at`, each of its layers of the given darkness (meshes::blob).
GameObject& blobShadow(GameObject& parent, Vec3 at, Vec2 size, float alpha = 0.16f);
GameObject& pointLight(Scene& scene, const std::string& name, Vec3 at, Color c, float intensity,
                       float range);
/// Adds a box collider that fills the object's unit mesh.
void addBoxCollider(GameObject& o, bool trigger = false);

// ---- UI ---------------------------------------------------------------------------------------

GameObject& canvas(Scene& scene, const std::string& name, int sortOrder);
/// A rectangle at an anchor point of its parent: `center` and `size` in reference pixels.
GameObject& panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 center, Vec2 size,
                  Color color, float radius = 14.0f);
/// A panel stretched over its parent with margins.
GameObject& fullPanel(GameObject& parent, const std::string& name, Color color, float margin = 0);
Text& label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 center, Vec2 size, float fontSize, Color color = palette::kText,
            TextAlign align = TextAlign::Center);
/// A button calling `method` of `target` when clicked.
Button& button(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
               Vec2 center, Vec2 size, Color color, Component* target, const std::string& method,
               float fontSize = 26.0f);
Slider& slider(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 center, Vec2 size,
               float min, float max, float value);
InputField& inputField(GameObject& parent, const std::string& name, const std::string& placeholder,
                       Vec2 anchor, Vec2 center, Vec2 size);

/// Anchor points.
namespace anchor {
constexpr Vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0};
constexpr Vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
constexpr Vec2 BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};
}  // namespace anchor

}  // namespace sg
