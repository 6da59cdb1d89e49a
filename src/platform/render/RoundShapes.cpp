#include "platform/render/RoundShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (!(radius > 0.0f)) return 0;
    // Nearest by ratio: the disc whose size over the radius, or the radius over it, is least.
    size_t best = 0;
    float bestMiss = std::numeric_limits<float>::max();
    for (size_t i = 0; i < kCornerSizes.size(); ++i) {
        const float q = static_cast<float>(kCornerSizes[i]) / radius;
        const float miss = q >= 1.0f ? q : 1.0f / q;
        if (miss < bestMiss) {
            bestMiss = miss;
            best = i;
        }
    }
    return static_cast<int>(best);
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

void CornerAtlas::build() {
    // Shelves of discs, largest first, a clear texel between them (nothing bleeds, even where a
    // quad's edge falls half a texel out), and a solid block for the bands in the last shelf.
    constexpr int kWidth = 1024, kGap = 1, kBlock = 4;
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i = kCornerSizes.size(); i-- > 0;) {
        const int size = kCornerSizes[i];
        if (x + size + kGap > kWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        m_origin[i] = {static_cast<float>(x), static_cast<float>(y)};
        x += size + kGap;
        shelf = std::max(shelf, size);
    }
    if (x + kBlock + kGap > kWidth) {
        x = kGap;
        y += shelf + kGap;
        shelf = 0;
    }
    const int blockX = x, blockY = y;
    shelf = std::max(shelf, kBlock);
    m_width = kWidth;
    m_height = y + shelf + kGap;
    m_coverage.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    auto put = [&](int px, int py, float coverage) {
        m_coverage[static_cast<size_t>(py) * static_cast<size_t>(m_width) +
                   static_cast<size_t>(px)] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    };
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    for (size_t i = 0; i < kCornerSizes.size(); ++i) {
        const int size = kCornerSizes[i];
        const int ox = static_cast<int>(m_origin[i].x), oy = static_cast<int>(m_origin[i].y);
        for (int ty = 0; ty < size; ++ty)
            for (int tx = 0; tx < size; ++tx) put(ox + tx, oy + ty, cornerCoverage(size, tx, ty));
        // A hair inside the disc's edges: a pixel centre that falls exactly on a quad's edge
        // reads the disc's own edge texel, not the clear one beside it (a mirrored corner
        // would show a seam down a button's middle).
        constexpr float kIn = 1.0f / 64.0f;
        const float fx = static_cast<float>(ox), fy = static_cast<float>(oy);
        const float fs = static_cast<float>(size);
        m_uv0[i] = {(fx + kIn) / w, (fy + kIn) / h};
        m_uv1[i] = {(fx + fs - kIn) / w, (fy + fs - kIn) / h};
    }
    for (int ty = 0; ty < kBlock; ++ty)
        for (int tx = 0; tx < kBlock; ++tx) put(blockX + tx, blockY + ty, 1.0f);
    m_white = {(static_cast<float>(blockX) + 0.5f * kBlock) / w,
               (static_cast<float>(blockY) + 0.5f * kBlock) / h};
    m_built = true;
}

void CornerAtlas::fillRect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 color, float radius) const {
    if (!ready()) {
        list.AddRectFilled(a, b, color, radius);
        return;
    }
    if ((color & IM_COL32_A_MASK) == 0) return;
    // Under a pixel of rounding: square corners, the whole shape one band.
    if (radius < 1.0f) radius = 0.0f;
    std::array<Piece, 7> pieces;
    const int n = roundedPieces(a, b, radius, pieces);
    if (n == 0) return;
    list.PushTextureID(m_texture);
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
    list.PopTextureID();
}

void CornerAtlas::fillCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 color) const {
    if (radius <= 0.0f) return;
    if (!ready()) {
        list.AddCircleFilled(centre, radius, color, 32);
        return;
    }
    fillRect(list, {centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius},
             color, radius);
}

}  // namespace sg::roundshapes
