#pragma once
// Pure layout helpers of the UI renderer: rectangles, slider geometry, text line breaking and
// colour tints. No ImGui or GL here, so the rules can be checked in unit tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Ray.h"

namespace sg {

class UIRect;

namespace ui {

/// A widget's pixel rectangle inside its parent's (the same rule as UIRect::screenRect, without
/// walking up the parents again). `scale` = screen height / 720.
Rect childRect(Rect parent, const UIRect* r, float scale);

/// Where a slider's handle centre can travel: the track minus the handle radius at both ends.
struct SliderGeometry {
    float x0 = 0, x1 = 0;  ///< handle centre at min and at max
    float centerY = 0;
    float handleRadius = 0;
    float trackHeight = 0;
};
SliderGeometry sliderGeometry(Rect r);
/// Fraction 0..1 of the way from min to max (0 when the range is empty).
float sliderFraction(float value, float min, float max);
/// The value under a pointer at x (clamped to the range).
float sliderValueAt(const SliderGeometry& g, float x, float min, float max);

/// A line of laid-out text: bytes [begin, end) of the string and its width in pixels.
struct TextLine {
    uint32_t begin = 0, end = 0;
    float width = 0;
};

/// Byte index of the code point after the one at `i` (UTF-8).
size_t nextCodePoint(std::string_view s, size_t i);

/// Breaks text into lines: at '\n' always; when `wrap`, also at spaces so that lines fit
/// `maxWidth`, and inside words that are wider than a line on their own. `measure(begin, end)`
/// gives the width of bytes [begin, end). Spaces where a line breaks are dropped; a line's
/// width leaves out its trailing spaces. Returns the widest line's width; `out` is reused.
template <class Measure>
float layoutText(std::string_view text, bool wrap, float maxWidth, Measure&& measure,
                 std::vector<TextLine>& out);

/// The text sizes to try for a text of `basePx` (its size at the scenes' own scale) when the
/// player's text scale is `textScale`: the scaled size first, then smaller ones in steps of a
/// twentieth of the base down to the base (so a larger scale never draws a text smaller than a
/// smaller one does), then in tenths down to 60% of the base as without a scale. Returns the
/// first size that `fits`, else the smallest.
template <class Fits>
float fitTextSize(float basePx, float textScale, Fits&& fits) {
    for (int i = 0; textScale - 0.05f * static_cast<float>(i) > 1.001f; ++i) {
        const float size = basePx * (textScale - 0.05f * static_cast<float>(i));
        if (fits(size)) return size;
    }
    float size = basePx;
    for (int i = 0; i < 5; ++i) {
        size = basePx * (1.0f - 0.1f * static_cast<float>(i));
        if (fits(size)) return size;
    }
    return size;
}

struct Tint {
    static Color lighten(Color c, float amount);  ///< towards white, alpha kept
    static Color darken(Color c, float amount);   ///< towards black, alpha kept
    static Color mix(Color a, Color b, float t);
    static float luminance(Color c);
};

/// The top-most rectangle containing p, searching from the back (last drawn = top); -1 if none.
template <class Item>
int topmostAt(const std::vector<Item>& items, Vec2 p) {
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].rect.contains(p)) return static_cast<int>(i);
    return -1;
}

// ---- implementation -----------------------------------------------------------------------

namespace detail {
inline float trimmedWidth(std::string_view text, size_t b, size_t e, auto& measure) {
    while (e > b && text[e - 1] == ' ') --e;
    return e > b ? measure(b, e) : 0.0f;
}
}  // namespace detail

template <class Measure>
float layoutText(std::string_view text, bool wrap, float maxWidth, Measure&& measure,
                 std::vector<TextLine>& out) {
    out.clear();
    float widest = 0;
    auto push = [&](size_t b, size_t e) {
        float w = detail::trimmedWidth(text, b, e, measure);
        out.push_back({static_cast<uint32_t>(b), static_cast<uint32_t>(e), w});
        if (w > widest) widest = w;
    };
    size_t paraStart = 0;
    while (true) {
        size_t nl = text.find('\n', paraStart);
        size_t paraEnd = nl == std::string_view::npos ? text.size() : nl;
        if (!wrap || paraStart == paraEnd) {
            push(paraStart, paraEnd);
        } else {
            size_t pos = paraStart;
            while (pos < paraEnd) {
                size_t lineEnd = pos;  // end of the last word that fits
                float width = 0;       // width of [pos, lineEnd)
                while (lineEnd < paraEnd) {
                    size_t wordEnd = lineEnd;
                    while (wordEnd < paraEnd && text[wordEnd] == ' ') ++wordEnd;
                    while (wordEnd < paraEnd && text[wordEnd] != ' ') ++wordEnd;
                    float add = measure(lineEnd, wordEnd);
                    // The word fits if its visible part does (trailing spaces may overhang).
                    float visible = width + detail::trimmedWidth(text, lineEnd, wordEnd, measure);
                    if (visible > maxWidth && lineEnd > pos) break;
                    if (visible > maxWidth) {
                        // A word wider than the line: take as many code points as fit (one
                        // at least, so the loop always moves on).
                        size_t cut = nextCodePoint(text, pos);
                        while (cut < wordEnd) {
                            size_t next = nextCodePoint(text, cut);
                            if (measure(pos, next) > maxWidth) break;
                            cut = next;
                        }
                        lineEnd = cut;
                        break;
                    }
                    width += add;
                    lineEnd = wordEnd;
                }
                push(pos, lineEnd);
                pos = lineEnd;
                while (pos < paraEnd && text[pos] == ' ') ++pos;
            }
        }
        if (nl == std::string_view::npos) break;
        paraStart = nl + 1;
    }
    return widest;
}

}  // namespace ui
}  // namespace sg
