#pragma once
// How the screen UI is drawn for the player's reading settings, and which widget the keyboard
// is on. The renderer reads both every frame; without a window they are plain state (the
// scenario driver and the tests read them).

namespace sg {

class GameObject;

namespace ui {

struct Style {
    /// Text of the HUD and the panels, 1 = the sizes the scenes give. A text grows inside its
    /// own rectangle and shrinks back as far as it must to fit it, so no panel changes its size.
    float textScale = 1.0f;
    /// Panels drawn opaque and dark, text in pure white (or black on light cards) with a dark
    /// edge, buttons with an outline.
    bool highContrast = false;
};
Style& style();

/// The widget the keyboard is on: the renderer draws a ring round it while it is shown. Null
/// (the default) draws none.
void setFocus(GameObject* widget);
GameObject* focused();

}  // namespace ui
}  // namespace sg
