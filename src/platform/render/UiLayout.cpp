/*
 * Does the arithmetic behind the widgets: rectangles from anchors and offsets, slider positions
 * and values, UTF-8 steps and colour tints. The functions keep no state between calls.
 */
#include "platform/render/UiLayout.h"

#include <algorithm>

#include "platform/ui/Widgets.h"

namespace sg::ui {

Rect childRect(Rect pr, const UIRect* r, float scale) {
    if (!r) return pr;
    float x0 = pr.x + pr.w * r->anchorMin.x + r->offsetMin.x * scale;
    float y0 = pr.y + pr.h * r->anchorMin.y + r->offsetMin.y * scale;
    float x1 = pr.x + pr.w * r->anchorMax.x + r->offsetMax.x * scale;
    float y1 = pr.y + pr.h * r->anchorMax.y + r->offsetMax.y * scale;
    // Crossed anchors or offsets give a size of zero, not a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

SliderGeometry sliderGeometry(Rect r) {
    SliderGeometry g;
    // A 200 x 40 slider gets radius min(20, 50) = 20, so the handle centre runs from 20 to 180
    // pixels past its left edge.
    g.handleRadius = std::max(1.0f, std::min(r.h * 0.5f, r.w * 0.25f));
    g.trackHeight = std::max(4.0f, r.h * 0.32f);
    g.x0 = r.x + g.handleRadius;
    g.x1 = std::max(g.x0, r.x + r.w - g.handleRadius);
    g.centerY = r.y + r.h * 0.5f;
    return g;
}

float sliderFraction(float value, float min, float max) {
    if (max == min) return 0.0f;
    return clamp01((value - min) / (max - min));
}

float sliderValueAt(const SliderGeometry& g, float x, float min, float max) {
    float span = g.x1 - g.x0;
    float t = span > 1e-3f ? clamp01((x - g.x0) / span) : 0.0f;
    return min + (max - min) * t;
}

size_t nextCodePoint(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    // Continuation bytes have the form 10xxxxxx; skipping them lands on the next lead byte or the
    // end.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

Color Tint::lighten(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color Tint::darken(Color c, float t) {
    return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}

Color Tint::mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

float Tint::luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace sg::ui
