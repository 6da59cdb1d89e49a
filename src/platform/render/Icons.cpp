/*
 * Turns an icon name into shapes on an ImGui draw list. draw() looks the name up in a keyword
 * table, fits a centred square into the rectangle, picks a second colour that contrasts with the
 * first, and hands all of it to the matched painter as a Pen. Painters work in unit-square
 * fractions that the Pen scales to pixels, so their proportions hold at different sizes. Shapes
 * land in call order with later ones on top, so reordering a painter's calls can hide its details.
 * known() shares the lookup with draw().
 */
#include "platform/render/Icons.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/render/RoundShapes.h"
#include "platform/render/UiLayout.h"

namespace sg::icons {

namespace {

/// Maps the unit square [0,1]^2 (y down) onto the icon's square on screen.
struct Pen {
    ImDrawList* dl;
    float x, y, s;
    // In the methods below a colour argument of 0 stands for col, so transparent black, which
    // packs to 0, cannot be asked for.
    ImU32 col, shade;
    const roundshapes::CornerAtlas* corners;  ///< never null; unpainted, it draws ImGui's shapes
    ImVec2 p(float u, float v) const { return {x + u * s, y + v * s}; }
    // Strokes stay at least one pixel wide: at s = 10 a width of 0.05 gives 0.5, raised to 1.
    float w(float t) const { return std::max(1.0f, t * s); }
    void rect(float u0, float v0, float u1, float v1, float r = 0, ImU32 c = 0) const {
        corners->fillRect(*dl, p(u0, v0), p(u1, v1), c ? c : col, r * s);
    }
    void frame(float u0, float v0, float u1, float v1, float r, float t, ImU32 c = 0) const {
        dl->AddRect(p(u0, v0), p(u1, v1), c ? c : col, r * s, 0, w(t));
    }
    void circle(float u, float v, float r, ImU32 c = 0) const {
        corners->fillCircle(*dl, p(u, v), r * s, c ? c : col);
    }
    void ring(float u, float v, float r, float t, ImU32 c = 0) const {
        dl->AddCircle(p(u, v), r * s, c ? c : col, 32, w(t));
    }
    void line(float u0, float v0, float u1, float v1, float t, ImU32 c = 0) const {
        dl->AddLine(p(u0, v0), p(u1, v1), c ? c : col, w(t));
    }
    /// Filled polygon from unit-square points (any winding; convex or fanned from point 0).
    void poly(std::initializer_list<ImVec2> pts, ImU32 c = 0) const {
        // Points past the sixteenth are dropped; the painters here pass five at most.
        ImVec2 buf[16];
        int n = 0;
        for (ImVec2 q : pts)
            if (n < 16) buf[n++] = p(q.x, q.y);
        // ImGui anti-aliases convex fills wound clockwise on screen; make it so.
        float area = 0;
        // Shoelace sum, twice the signed area. With y down a positive sum means clockwise on
        // screen: (0,0), (1,0), (1,1) adds up to 1 and keeps its order, while the reverse order
        // gives -1 and is turned round.
        for (int i = 0; i < n; ++i) {
            ImVec2 a = buf[i], b = buf[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0) std::reverse(buf, buf + n);
        dl->AddConvexPolyFilled(buf, n, c ? c : col);
    }
};

// Angles from pi to 2 pi are the upper half circle, since y grows downwards. The arc ends at u =
// 0.5 - 0.2 = 0.3 and at 0.7, where the two lines carry it into the body.
void lock(const Pen& g) {
    g.dl->PathArcTo(g.p(0.5f, 0.42f), 0.2f * g.s, kPi, 2 * kPi, 16);
    g.dl->PathStroke(g.col, 0, g.w(0.09f));
    g.line(0.3f, 0.42f, 0.3f, 0.5f, 0.09f);
    g.line(0.7f, 0.42f, 0.7f, 0.5f, 0.09f);
    g.rect(0.18f, 0.46f, 0.82f, 0.92f, 0.08f);
    g.circle(0.5f, 0.64f, 0.065f, g.shade);
    g.rect(0.475f, 0.64f, 0.525f, 0.79f, 0, g.shade);
}

void check(const Pen& g) {
    ImVec2 pts[3] = {g.p(0.16f, 0.54f), g.p(0.41f, 0.78f), g.p(0.86f, 0.25f)};
    g.dl->AddPolyline(pts, 3, g.col, 0, g.w(0.14f));
}

void closeX(const Pen& g) {
    g.line(0.22f, 0.22f, 0.78f, 0.78f, 0.14f);
    g.line(0.78f, 0.22f, 0.22f, 0.78f, 0.14f);
}

void plus(const Pen& g) {
    g.rect(0.43f, 0.16f, 0.57f, 0.84f, 0.05f);
    g.rect(0.16f, 0.43f, 0.84f, 0.57f, 0.05f);
}

void minus(const Pen& g) {
    g.rect(0.16f, 0.43f, 0.84f, 0.57f, 0.05f);
}

void arrow(const Pen& g, float dx, float dy) {
    // Drawn pointing right, then rotated by the direction.
    auto rot = [&](float u, float v) {
        float cu = u - 0.5f, cv = v - 0.5f;
        return ImVec2{0.5f + cu * dx - cv * dy, 0.5f + cu * dy + cv * dx};
    };
    g.poly({rot(0.86f, 0.5f), rot(0.52f, 0.16f), rot(0.52f, 0.84f)});
    // The shaft runs on to 0.6, past the head's base at 0.52, so that no gap shows between them.
    ImVec2 a = rot(0.16f, 0.5f), b = rot(0.6f, 0.5f);
    g.line(a.x, a.y, b.x, b.y, 0.16f);
}

void coin(const Pen& g) {
    g.circle(0.5f, 0.5f, 0.4f);
    g.ring(0.5f, 0.5f, 0.3f, 0.05f, g.shade);
    g.rect(0.45f, 0.3f, 0.55f, 0.7f, 0.03f, g.shade);
}

void cart(const Pen& g) {
    ImVec2 pts[4] = {g.p(0.06f, 0.2f), g.p(0.2f, 0.2f), g.p(0.3f, 0.66f), g.p(0.8f, 0.66f)};
    g.dl->AddPolyline(pts, 4, g.col, 0, g.w(0.07f));
    g.poly({{0.22f, 0.3f}, {0.9f, 0.3f}, {0.82f, 0.56f}, {0.28f, 0.56f}});
    g.circle(0.36f, 0.82f, 0.07f);
    g.circle(0.74f, 0.82f, 0.07f);
}

void box(const Pen& g) {
    g.poly({{0.5f, 0.1f}, {0.9f, 0.28f}, {0.5f, 0.46f}, {0.1f, 0.28f}}, g.shade);
    g.poly({{0.1f, 0.28f}, {0.5f, 0.46f}, {0.5f, 0.92f}, {0.1f, 0.74f}});
    g.poly({{0.5f, 0.46f}, {0.9f, 0.28f}, {0.9f, 0.74f}, {0.5f, 0.92f}}, g.shade);
    g.line(0.3f, 0.19f, 0.7f, 0.37f, 0.06f, g.col);
}

void tshirt(const Pen& g, bool longSleeves) {
    float sleeveEnd = longSleeves ? 0.82f : 0.46f;
    g.poly({{0.3f, 0.16f},
            {0.12f, 0.3f},
            {0.06f, sleeveEnd},
            {0.2f, sleeveEnd + 0.04f},
            {0.3f, 0.4f}});
    g.poly({{0.7f, 0.16f},
            {0.7f, 0.4f},
            {0.8f, sleeveEnd + 0.04f},
            {0.94f, sleeveEnd},
            {0.88f, 0.3f}});
    g.poly({{0.3f, 0.16f}, {0.7f, 0.16f}, {0.72f, 0.9f}, {0.28f, 0.9f}});
    // Angles 0 to pi give the lower half circle, so the neckline hangs down to 0.16 + 0.1 = 0.26;
    // the front line of the long-sleeved version starts just below, at 0.27.
    g.dl->PathArcTo(g.p(0.5f, 0.16f), 0.1f * g.s, 0, kPi, 12);
    g.dl->PathFillConvex(g.shade);
    if (longSleeves) g.line(0.5f, 0.27f, 0.5f, 0.9f, 0.03f, g.shade);
}

void pants(const Pen& g) {
    g.rect(0.24f, 0.1f, 0.76f, 0.22f, 0.02f, g.shade);
    g.poly({{0.24f, 0.22f}, {0.5f, 0.22f}, {0.5f, 0.36f}, {0.44f, 0.92f}, {0.24f, 0.92f}});
    g.poly({{0.5f, 0.22f}, {0.76f, 0.22f}, {0.76f, 0.92f}, {0.56f, 0.92f}, {0.5f, 0.36f}});
}

void dress(const Pen& g) {
    g.poly({{0.38f, 0.1f}, {0.62f, 0.1f}, {0.64f, 0.4f}, {0.36f, 0.4f}});
    g.poly({{0.36f, 0.4f}, {0.64f, 0.4f}, {0.86f, 0.92f}, {0.14f, 0.92f}});
    g.rect(0.35f, 0.38f, 0.65f, 0.45f, 0.02f, g.shade);
}

void hat(const Pen& g) {
    g.dl->PathArcTo(g.p(0.5f, 0.62f), 0.3f * g.s, kPi, 2 * kPi, 20);
    g.dl->PathFillConvex(g.col);
    g.rect(0.08f, 0.6f, 0.92f, 0.72f, 0.06f);
    g.rect(0.2f, 0.52f, 0.8f, 0.6f, 0, g.shade);
}

void shoe(const Pen& g) {
    g.poly({{0.12f, 0.3f}, {0.4f, 0.3f}, {0.46f, 0.5f}, {0.12f, 0.7f}});
    g.poly({{0.12f, 0.5f}, {0.46f, 0.5f}, {0.86f, 0.58f}, {0.92f, 0.72f}, {0.12f, 0.72f}});
    g.rect(0.1f, 0.72f, 0.94f, 0.82f, 0.04f, g.shade);
    g.line(0.34f, 0.42f, 0.44f, 0.4f, 0.04f, g.shade);
}

void bag(const Pen& g) {
    g.dl->PathArcTo(g.p(0.5f, 0.36f), 0.18f * g.s, kPi, 2 * kPi, 16);
    g.dl->PathStroke(g.col, 0, g.w(0.07f));
    g.poly({{0.16f, 0.36f}, {0.84f, 0.36f}, {0.9f, 0.9f}, {0.1f, 0.9f}});
    g.rect(0.16f, 0.36f, 0.84f, 0.44f, 0, g.shade);
}

void star(const Pen& g) {
    ImVec2 pts[10];
    // Ten points 36 degrees apart, starting at the top, alternate between the outer and inner
    // radius. The centre sits at 0.53 because the star reaches 0.42 up but only about 0.34 down,
    // so it spans 0.11 to 0.87.
    for (int i = 0; i < 10; ++i) {
        float a = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        float r = (i % 2 == 0) ? 0.42f : 0.18f;
        pts[i] = g.p(0.5f + r * std::cos(a), 0.53f + r * std::sin(a));
    }
    // Concave: fan it from the centre without anti-aliased fringes (they would show as seams
    // between the triangles), then smooth the outer edge with a thin line.
    ImDrawListFlags saved = g.dl->Flags;
    g.dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    ImVec2 c = g.p(0.5f, 0.53f);
    for (int i = 0; i < 10; ++i) g.dl->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], g.col);
    g.dl->Flags = saved;
    g.dl->AddPolyline(pts, 10, g.col, ImDrawFlags_Closed, 1.0f);
}

void person(const Pen& g) {
    g.circle(0.5f, 0.3f, 0.17f);
    g.dl->PathArcTo(g.p(0.5f, 0.92f), 0.36f * g.s, kPi, 2 * kPi, 20);
    g.dl->PathFillConvex(g.col);
}

void gear(const Pen& g) {
    // Eight teeth 45 degrees apart, each a thick line from radius 0.2 to 0.42. The disc drawn next
    // has radius 0.3 and hides their inner ends.
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4.0f;
        float c = std::cos(a), s = std::sin(a);
        g.line(0.5f + c * 0.2f, 0.5f + s * 0.2f, 0.5f + c * 0.42f, 0.5f + s * 0.42f, 0.14f);
    }
    g.circle(0.5f, 0.5f, 0.3f);
    g.circle(0.5f, 0.5f, 0.12f, g.shade);
}

void computer(const Pen& g) {
    g.rect(0.08f, 0.14f, 0.92f, 0.7f, 0.05f);
    g.rect(0.14f, 0.2f, 0.86f, 0.64f, 0.02f, g.shade);
    g.rect(0.44f, 0.7f, 0.56f, 0.82f);
    g.rect(0.28f, 0.82f, 0.72f, 0.88f, 0.03f);
}

void clock(const Pen& g) {
    g.ring(0.5f, 0.5f, 0.38f, 0.09f);
    g.line(0.5f, 0.5f, 0.5f, 0.26f, 0.08f);
    g.line(0.5f, 0.5f, 0.68f, 0.6f, 0.08f);
}

void tag(const Pen& g) {
    g.poly({{0.14f, 0.14f}, {0.5f, 0.14f}, {0.88f, 0.52f}, {0.52f, 0.88f}, {0.14f, 0.5f}});
    g.circle(0.3f, 0.3f, 0.06f, g.shade);
}

void store(const Pen& g) {
    g.rect(0.14f, 0.42f, 0.86f, 0.9f, 0.02f);
    // Four stripes of 0.21 fill 0.08 to 0.92; the last starts at 0.08 + 3 * 0.21 = 0.71.
    for (int i = 0; i < 4; ++i) {
        float u0 = 0.08f + static_cast<float>(i) * 0.21f;
        g.poly({{u0, 0.14f}, {u0 + 0.21f, 0.14f}, {u0 + 0.21f, 0.38f}, {u0, 0.38f}},
               i % 2 ? g.shade : g.col);
    }
    g.rect(0.42f, 0.6f, 0.58f, 0.9f, 0, g.shade);
}

struct Entry {
    const char* keyword;
    bool exact;  ///< short names must match whole
    void (*paint)(const Pen&);
};

// Order matters for names that contain several keywords: the first row that fits wins, so
// "shirt_box" draws the box. The exact rows are short words that turn up inside others, such as
// "x" in "box" or "top" in "laptop".
const Entry kEntries[] = {
    {"lock", false, lock},
    {"check", false, check},
    {"tick", true, check},
    {"ok", true, check},
    {"close", false, closeX},
    {"cross", false, closeX},
    {"x", true, closeX},
    {"plus", false, plus},
    {"add", true, plus},
    {"minus", false, minus},
    {"remove", true, minus},
    {"arrow_left", false, [](const Pen& g) { arrow(g, -1, 0); }},
    {"back", true, [](const Pen& g) { arrow(g, -1, 0); }},
    {"arrow_right", false, [](const Pen& g) { arrow(g, 1, 0); }},
    {"next", true, [](const Pen& g) { arrow(g, 1, 0); }},
    {"arrow_up", false, [](const Pen& g) { arrow(g, 0, -1); }},
    {"arrow_down", false, [](const Pen& g) { arrow(g, 0, 1); }},
    {"coin", false, coin},
    {"money", false, coin},
    {"cash", false, coin},
    {"cart", false, cart},
    {"basket", false, cart},
    {"box", false, box},
    {"package", false, box},
    {"parcel", false, box},
    {"delivery", false, box},
    {"jacket", false, [](const Pen& g) { tshirt(g, true); }},
    {"hoodie", false, [](const Pen& g) { tshirt(g, true); }},
    {"coat", false, [](const Pen& g) { tshirt(g, true); }},
    {"sweater", false, [](const Pen& g) { tshirt(g, true); }},
    {"shirt", false, [](const Pen& g) { tshirt(g, false); }},
    {"top", true, [](const Pen& g) { tshirt(g, false); }},
    {"pants", false, pants},
    {"jeans", false, pants},
    {"trousers", false, pants},
    {"shorts", false, pants},
    {"dress", false, dress},
    {"skirt", false, dress},
    {"hat", false, hat},
    {"cap", false, hat},
    {"shoe", false, shoe},
    {"sneaker", false, shoe},
    {"boot", false, shoe},
    {"bag", false, bag},
    {"purse", false, bag},
    {"star", false, star},
    {"person", false, person},
    {"customer", false, person},
    {"user", false, person},
    {"gear", false, gear},
    {"settings", false, gear},
    {"computer", false, computer},
    {"monitor", false, computer},
    {"pc", true, computer},
    {"clock", false, clock},
    {"time", false, clock},
    {"tag", false, tag},
    {"price", false, tag},
    {"store", false, store},
    {"shop", false, store},
};

// Tries a whole-name match first and a contained keyword only after that. "clock" needs this
// order, because it contains "lock", which stands earlier in the table. Case is ignored; an empty
// name or one over 64 characters finds nothing.
const Entry* find(std::string_view name) {
    if (name.empty() || name.size() > 64) return nullptr;
    char lower[65];
    for (size_t i = 0; i < name.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    std::string_view n(lower, name.size());
    for (const Entry& e : kEntries)
        if (n == e.keyword) return &e;
    for (const Entry& e : kEntries)
        if (!e.exact && n.find(e.keyword) != std::string_view::npos) return &e;
    return nullptr;
}

// Clamping comes before rounding because IM_COL32 only shifts its arguments into place, and a
// value above 255 would spill into the next channel. Example: 0.5 * 255 = 127.5 becomes 128.
ImU32 toU32(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace

bool known(std::string_view name) {
    return find(name) != nullptr;
}

bool draw(ImDrawList* list, std::string_view name, Rect r, Color color,
          const roundshapes::CornerAtlas* corners) {
    const Entry* e = find(name);
    if (!e || !list) return false;
    float s = std::min(r.w, r.h);
    // Too small to show anything, but the name is known, so the caller still gets true.
    if (s < 2) return true;
    // Bright colours get a darker second colour and dark ones a lighter one, so that details stand
    // out on either.
    Color shade = ui::Tint::luminance(color) > 0.45f ? ui::Tint::darken(color, 0.35f)
                                                     : ui::Tint::lighten(color, 0.35f);
    // A 100 x 40 rectangle gives s = 40, moved right by 30 and down by 0.
    const float x = r.x + (r.w - s) * 0.5f, y = r.y + (r.h - s) * 0.5f;
    // Built on the first call that gets here and then kept, so that the pointer in Pen is valid
    // when no atlas is passed.
    static const roundshapes::CornerAtlas kPolygons;  // no discs: ImGui's own shapes
    Pen pen{list, x, y, s, toU32(color), toU32(shade), corners ? corners : &kPolygons};
    e->paint(pen);
    return true;
}

}  // namespace sg::icons
