#include "scenes/TouchControlsHud.h"

#include "platform/input/TouchControls.h"
#include "platform/input/TouchLayout.h"
#include "scenes/SceneKit.h"

namespace sg {

namespace {

using namespace palette;

/// A round button that raises `key`, with the key's letter and a word under it.
GameObject& keyButton(GameObject& parent, const std::string& key, const std::string& word,
                      Vec2 center, float size, Color color) {
    Button& b = button(parent, "Key" + key, {}, anchor::BottomRight, center, {size, size},
                       Color{color.r, color.g, color.b, 0.85f}, nullptr, {});
    GameObject& o = *b.gameObject();
    o.getComponent<Image>()->cornerRadius = size * 0.5f;
    auto& raiser = o.addComponent<TouchKeyButton>();
    raiser.key = key;
    b.onClick.addCall(Ref<Component>(&raiser), "raise");
    label(o, "Letter", key, anchor::Center, {0, -size * 0.1f}, {size, size * 0.5f}, size * 0.34f,
          kText);
    label(o, "Word", word, anchor::Center, {0, size * 0.24f}, {size, size * 0.25f}, size * 0.15f,
          kText);
    return o;
}

}  // namespace

void buildTouchControls(GameObject& hud) {
    // Drawn first, so every other control lies above it; it has no picture of its own and
    // leaves taps to the world.
    GameObject& look = hud.createChild("LookArea");
    look.addComponent<UIRect>().stretch(0, 150, 0, 0);
    look.getComponent<UIRect>()->anchorMin = {0.42f, 0.0f};
    look.addComponent<TouchLookArea>();

    // The walking stick: a ring with a knob, big enough for a thumb.
    GameObject& stick = panel(hud, "WalkStick", anchor::BottomLeft, {170, -170}, {240, 240},
                              Color::rgb(255, 255, 255, 0.16f), 120);
    GameObject& ring = panel(stick, "Ring", anchor::Center, {0, 0}, {150, 150},
                             Color::rgb(255, 255, 255, 0.10f), 75);
    (void)ring;
    GameObject& knob = panel(stick, "Knob", anchor::Center, {0, 0}, {100, 100},
                             Color::rgb(255, 255, 255, 0.6f), 50);
    auto& walk = stick.addComponent<TouchStick>();
    walk.knob = &knob;
    // Where a thumb brings the stick when it follows the thumb: the stick's side of the screen
    // below the top bar, beside the look area. Not drawn.
    GameObject& zone = hud.createChild("StickZone");
    zone.addComponent<UIRect>().stretch(0, 150, 0, 0);
    zone.getComponent<UIRect>()->anchorMax = {0.42f, 1.0f};
    walk.zone = &zone;

    // Key buttons in the bottom-right corner, the most used one biggest and in the corner.
    GameObject& e = keyButton(hud, "E", "Grab / Drop", {-100, -100}, 140, kAccentDark);
    GameObject& t = keyButton(hud, "T", "Throw", {-255, -85}, 110, kRed);
    GameObject& p = keyButton(hud, "P", "Place", {-385, -85}, 110, kGreen);

    // The player's layout: mirrored for the left hand, in one of three sizes.
    auto& layout = hud.addComponent<TouchLayout>();
    layout.mirrored = {&look, &zone, &stick, &e, &t, &p};
    layout.scaled = {&stick, &e, &t, &p};
    layout.stick = &walk;
}

}  // namespace sg
