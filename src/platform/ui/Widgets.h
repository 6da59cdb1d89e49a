#pragma once
// The UI model: retained widgets as components on scene objects. The renderer draws them
// (window mode); headless they are plain state that the scenario driver clicks, types into and
// reads. Layout: every widget object has a UIRect placing it inside its parent's rectangle
// (the screen for a Canvas), in reference pixels of a 1280 x 720 screen, scaled to the window.

#include <string>

#include "platform/math/Ray.h"
#include "platform/object/Component.h"

namespace sg {

class GameObject;

constexpr float kUIReferenceWidth = 1280.0f;
constexpr float kUIReferenceHeight = 720.0f;

/// Root of a screen-space UI tree; higher sortOrder draws on top. Final: the touch controls
/// find canvases by their class name.
class Canvas final : public Behaviour<Canvas> {
public:
    SG_COMPONENT(Canvas);
    static void describe(ClassBuilder<Canvas>& b);
    int32_t sortOrder = 0;
};

/// Placement inside the parent rectangle: anchors (0..1, y down) give a sub-rectangle of the
/// parent, `offsetMin`/`offsetMax` move its edges in reference pixels.
class UIRect final : public Behaviour<UIRect> {
public:
    SG_COMPONENT(UIRect);
    static void describe(ClassBuilder<UIRect>& b);
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};

    /// Rectangle in screen pixels for a screen of the given size.
    static Rect screenRect(const GameObject& object, Vec2 screenSize);
    /// Fixed-size box of w x h reference pixels around an anchor point.
    void place(Vec2 anchor, Vec2 center, Vec2 size) {
        anchorMin = anchorMax = anchor;
        offsetMin = {center.x - size.x * 0.5f, center.y - size.y * 0.5f};
        offsetMax = {center.x + size.x * 0.5f, center.y + size.y * 0.5f};
    }
    /// Stretch over the parent with margins.
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        offsetMin = {left, top};
        offsetMax = {-right, -bottom};
    }
};

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };

class Text : public Behaviour<Text> {
public:
    SG_COMPONENT(Text);
    static void describe(ClassBuilder<Text>& b);
    std::string text;
    float fontSize = 24.0f;  ///< reference pixels
    Color color = Color::rgb(255, 255, 255);
    int32_t align = static_cast<int32_t>(TextAlign::Center);
    bool wrap = true;
};

/// A coloured rectangle (panels, icons, bars). A filled image shows `fillAmount` of its
/// width, clamped to 0..1.
class Image final : public Behaviour<Image> {
public:
    SG_COMPONENT(Image);
    static void describe(ClassBuilder<Image>& b);
    Color color = Color::rgb(255, 255, 255);
    bool filled = false;
    float cornerRadius = 8.0f;
    std::string icon;  ///< optional picture name the renderer knows (a product, a lock)
    /// Takes presses where it is drawn, keeping them from what lies behind; a decoration that
    /// sits over things to be tapped (the crosshair) does not.
    bool raycastTarget = true;
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float v) { m_fillAmount = clamp01(v); }

private:
    float m_fillAmount = 1.0f;
};

class Button final : public Behaviour<Button> {
public:
    SG_COMPONENT(Button);
    static void describe(ClassBuilder<Button>& b);
    Event onClick;
    bool interactable = true;
    /// A press by the player: raises onClick when the button is active and interactable.
    bool click();
};

/// A slider; code that sets its range or value raises no event, only the player's moves do.
/// `onRelease` follows when the player lets go of the handle (after the last change of a drag).
class Slider final : public Behaviour<Slider> {
public:
    SG_COMPONENT(Slider);
    static void describe(ClassBuilder<Slider>& b);
    Event onValueChanged;
    Event onRelease;
    bool interactable = true;
    bool wholeNumbers = false;
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    float value() const { return m_value; }
    void setRange(float min, float max);
    void setValue(float v);
    /// The player moved the handle: clamps, and raises onValueChanged when the value changed.
    bool playerSetValue(float v);
    /// The player let go of the handle: raises onRelease with the value.
    bool playerRelease();

private:
    float clampValue(float v) const;
    float m_min = 0, m_max = 1, m_value = 0;
};

/// A one-line text field; every edit by the player raises onValueChanged with the new text.
class InputField final : public Behaviour<InputField> {
public:
    SG_COMPONENT(InputField);
    static void describe(ClassBuilder<InputField>& b);
    Event onValueChanged;
    Event onEndEdit;
    std::string placeholder;
    int32_t characterLimit = 0;  ///< 0: no limit
    float fontSize = 26.0f;
    bool interactable = true;
    const std::string& text() const { return m_text; }
    /// Code sets the text; no event.
    void setText(std::string t) { m_text = std::move(t); }
    /// The player's edit: replaces the text (cut to the limit) and raises onValueChanged.
    bool playerSetText(std::string t);

private:
    std::string m_text;
};

}  // namespace sg
