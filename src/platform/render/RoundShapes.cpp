#include "platform/render/RoundShapes.h"

#include <algorithm>
#include <cmath>

namespace sg::roundshapes {

float cornerCoverage(int size, int x, int y) {
    // Distance of the texel's centre from the disc's centre, and a one-texel ramp across the
    // edge: the usual smooth edge, the same width at every size.
    const float s = static_cast<float>(size);
    const float dx = s - (static_cast<float>(x) + 0.5f);
    const float dy = s - (static_cast<float>(y) + 0.5f);
    const float d = std::sqrt(dx * dx + dy * dy);
    return std::clamp(s - d + 0.5f, 0.0f, 1.0f);
}

int cornerSizeFor(float radius) {
    for (size_t i = 0; i < kCornerSizes.size(); ++i)
        if (radius <= static_cast<float>(kCornerSizes[i])) return static_cast<int>(i);
    return static_cast<int>(kCornerSizes.size()) - 1;
}

int roundedPieces(ImVec2 a, ImVec2 b, float radius, std::array<Piece, 7>& out) {
    int n = 0;
    auto add = [&](ImVec2 p, ImVec2 q, Corner c) {
        if (q.x - p.x <= 0.0f || q.y - p.y <= 0.0f) return;
        out[static_cast<size_t>(n++)] = Piece{p, q, c};
    };
    const float w = b.x - a.x, h = b.y - a.y;
    if (w <= 0.0f || h <= 0.0f) return 0;
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float x0 = a.x + r, x1 = b.x - r, y0 = a.y + r, y1 = b.y - r;
    add(a, {x0, y0}, Corner::TopLeft);
    add({x0, a.y}, {x1, y0}, Corner::None);
    add({x1, a.y}, {b.x, y0}, Corner::TopRight);
    add({a.x, y0}, {b.x, y1}, Corner::None);
    add({a.x, y1}, {x0, b.y}, Corner::BottomLeft);
    add({x0, y1}, {x1, b.y}, Corner::None);
    add({x1, y1}, b, Corner::BottomRight);
    return n;
}

void CornerAtlas::reserve(ImFontAtlas& atlas) {
    m_ready = false;
    for (size_t i = 0; i < kCornerSizes.size(); ++i)
        m_ids[i] = atlas.AddCustomRectRegular(kCornerSizes[i], kCornerSizes[i]);
}

void CornerAtlas::paint(ImFontAtlas& atlas) {
    m_ready = false;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!pixels || width <= 0 || height <= 0) return;
    for (size_t i = 0; i < kCornerSizes.size(); ++i) {
        if (m_ids[i] < 0 || m_ids[i] >= atlas.CustomRects.Size) return;
        const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(m_ids[i]);
        const int size = kCornerSizes[i];
        if (!rect->IsPacked() || rect->X + size > width || rect->Y + size > height) return;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[(rect->Y + y) * width + rect->X + x] =
                    static_cast<unsigned char>(std::lround(cornerCoverage(size, x, y) * 255.0f));
        // Half a texel in from the disc's edges, so that filtering never reaches the
        // neighbouring glyphs' padding (a faint seam where a corner meets a band).
        ImVec2 uv0, uv1;
        atlas.CalcCustomRectUV(rect, &uv0, &uv1);
        const float hu = 0.5f / static_cast<float>(width), hv = 0.5f / static_cast<float>(height);
        m_uv0[i] = {uv0.x + hu, uv0.y + hv};
        m_uv1[i] = {uv1.x - hu, uv1.y - hv};
    }
    m_white = atlas.TexUvWhitePixel;
    m_ready = true;
}

void CornerAtlas::fillRect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 color, float radius) const {
    if (!m_ready || radius < 1.0f) {
        list.AddRectFilled(a, b, color, radius);
        return;
    }
    if ((color & IM_COL32_A_MASK) == 0) return;
    std::array<Piece, 7> pieces;
    const int n = roundedPieces(a, b, radius, pieces);
    if (n == 0) return;
    const float r = std::min(radius, std::min(b.x - a.x, b.y - a.y) * 0.5f);
    const auto disc = static_cast<size_t>(cornerSizeFor(r));
    const ImVec2 u0 = m_uv0[disc], u1 = m_uv1[disc];
    list.PrimReserve(6 * n, 4 * n);
    for (int i = 0; i < n; ++i) {
        const Piece& p = pieces[static_cast<size_t>(i)];
        if (p.corner == Corner::None) {
            list.PrimRectUV(p.a, p.b, m_white, m_white, color);
            continue;
        }
        // The disc is a top-left corner; the others are it mirrored.
        const bool right = p.corner == Corner::TopRight || p.corner == Corner::BottomRight;
        const bool bottom = p.corner == Corner::BottomLeft || p.corner == Corner::BottomRight;
        list.PrimRectUV(p.a, p.b, {right ? u1.x : u0.x, bottom ? u1.y : u0.y},
                        {right ? u0.x : u1.x, bottom ? u0.y : u1.y}, color);
    }
}

void CornerAtlas::fillCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 color) const {
    if (radius <= 0.0f) return;
    if (!m_ready) {
        list.AddCircleFilled(centre, radius, color, 32);
        return;
    }
    fillRect(list, {centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius},
             color, radius);
}

}  // namespace sg::roundshapes
