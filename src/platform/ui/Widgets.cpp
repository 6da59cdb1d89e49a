/*
 * Works out where widgets lie on the screen and applies the player's presses, drags and typing to
 * them. The describe methods tie field names to members. A player action first checks that its
 * widget is interactable and active and returns false if not; otherwise it returns true, even when
 * the value stays the same and no change event is raised. State is stored before the change event
 * goes out, so a listener that reads the widget sees the new value.
 */
#include "platform/ui/Widgets.h"

#include <cmath>

#include "platform/object/GameObject.h"

namespace sg {

void Canvas::describe(ClassBuilder<Canvas>& b) {
    b.field("sortOrder", &Canvas::sortOrder);
}

void UIRect::describe(ClassBuilder<UIRect>& b) {
    b.field("anchorMin", &UIRect::anchorMin)
        .field("anchorMax", &UIRect::anchorMax)
        .field("offsetMin", &UIRect::offsetMin)
        .field("offsetMax", &UIRect::offsetMax);
}

// Resolves the parent's rectangle first, by recursion. The climb ends at the whole screen when
// there is no parent, or the parent is a Canvas or has no UIRect.
Rect UIRect::screenRect(const GameObject& object, Vec2 screen) {
    const GameObject* parent = object.parent();
    Rect pr{0, 0, screen.x, screen.y};
    if (parent && !parent->getComponent<Canvas>() && parent->getComponent<UIRect>())
        pr = screenRect(*parent, screen);
    const UIRect* r = object.getComponent<UIRect>();
    if (!r) return pr;
    // Height alone sets the scale for both axes, so offsets keep their proportions on a wider
    // window: at 1920 x 1080 the scale is 1.5 and an offset of 10 becomes 15 pixels.
    float scale = screen.y / kUIReferenceHeight;
    float x0 = pr.x + pr.w * r->anchorMin.x + r->offsetMin.x * scale;
    float y0 = pr.y + pr.h * r->anchorMin.y + r->offsetMin.y * scale;
    float x1 = pr.x + pr.w * r->anchorMax.x + r->offsetMax.x * scale;
    float y1 = pr.y + pr.h * r->anchorMax.y + r->offsetMax.y * scale;
    // Edges that cross give a size of zero, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Text::describe(ClassBuilder<Text>& b) {
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("wrap", &Text::wrap);
}

void Image::describe(ClassBuilder<Image>& b) {
    b.field("color", &Image::color)
        .field("filled", &Image::filled)
        .field("fillAmount", &Image::m_fillAmount)
        .field("icon", &Image::icon)
        .field("raycastTarget", &Image::raycastTarget);
}

void Button::describe(ClassBuilder<Button>& b) {
    b.field("onClick", &Button::onClick).field("interactable", &Button::interactable);
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void Slider::describe(ClassBuilder<Slider>& b) {
    b.field("onValueChanged", &Slider::onValueChanged)
        .field("onRelease", &Slider::onRelease)
        .field("interactable", &Slider::interactable)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("minValue", &Slider::m_min)
        .field("maxValue", &Slider::m_max)
        .field("value", &Slider::m_value);
}

float Slider::clampValue(float v) const {
    // NaN fails every comparison and would slip through a clamp, so the current value is kept.
    if (std::isnan(v)) return m_value;
    // The ends are sorted because setRange stores them as given, possibly reversed.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = clampf(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setRange(float min, float max) {
    m_min = min;
    m_max = max;
    m_value = clampValue(m_value);
}

void Slider::setValue(float v) {
    m_value = clampValue(v);
}

bool Slider::playerSetValue(float v) {
    if (!interactable || !isActiveAndEnabled()) return false;
    float nv = clampValue(v);
    // Compared after clamping and rounding: with whole numbers and a value of 3, a move to 3.2
    // gives 3 again and raises nothing.
    if (nv == m_value) return true;
    m_value = nv;
    onValueChanged.invoke(std::to_string(nv));
    return true;
}

bool Slider::playerRelease() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onRelease.invoke(std::to_string(m_value));
    return true;
}

void InputField::describe(ClassBuilder<InputField>& b) {
    b.field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("text", &InputField::m_text);
}

namespace {
/// Cuts UTF-8 text after `limit` code points, never inside a sequence. A continuation byte that
/// no lead byte announced counts as a letter of its own, so stray bytes cannot run past the limit.
std::string cutToCodePoints(std::string s, size_t limit) {
    size_t count = 0, pending = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80 && pending > 0) {
            --pending;
            continue;
        }
        // Tested only where a new letter starts, so the last letter kept has all its bytes: "aé"
        // with a limit of 1 is cut at byte 1, with a limit of 2 it keeps all three bytes.
        if (count == limit) {
            s.resize(i);
            return s;
        }
        ++count;
        pending = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : (c >= 0xC0 ? 1 : 0));
    }
    return s;
}
}  // namespace

bool InputField::playerSetText(std::string t) {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Cut before comparing: with a limit of 3, typing a fourth letter after "abc" gives "abc"
    // again and raises no event.
    if (characterLimit > 0) t = cutToCodePoints(std::move(t), static_cast<size_t>(characterLimit));
    if (t == m_text) return true;
    m_text = std::move(t);
    onValueChanged.invoke(m_text);
    return true;
}

}  // namespace sg
