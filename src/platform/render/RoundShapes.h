#pragma once

#include <imgui.h>

#include <array>

namespace sg::roundshapes {

/// Quarter discs kept in the UI atlas, in texels. A rounded corner is drawn as one textured
/// quad from the smallest disc at least as large as its radius (so filtering shrinks it by less
/// than half, and only the largest is ever enlarged). The software rasteriser pays for every
/// thin triangle of a tessellated, fringe-smoothed corner; four quads and three bands draw the
/// same smooth shape with a few triangles.
inline constexpr std::array<int, 5> kCornerSizes = {8, 16, 32, 64, 128};

/// Coverage (0..1) of texel (x, y) by a quarter disc of radius `size` centred on the texture's
/// bottom-right corner: the shape of a rounded rectangle's top-left corner.
float cornerCoverage(int size, int x, int y);

/// Index into kCornerSizes of the disc used for a corner of `radius` pixels.
int cornerSizeFor(float radius);

enum class Corner { None, TopLeft, TopRight, BottomRight, BottomLeft };

/// One piece of a rounded rectangle: a solid band (Corner::None) or a corner square.
struct Piece {
    ImVec2 a, b;
    Corner corner = Corner::None;
};

/// The pieces that tile the rounded rectangle a..b exactly, without overlap (blended pieces
/// must not cover a pixel twice). The radius is clamped to half the shorter side; empty bands
/// are left out. Returns the number of pieces written (at most 7).
int roundedPieces(ImVec2 a, ImVec2 b, float radius, std::array<Piece, 7>& out);

/// The quarter discs in an ImGui font atlas, and rounded rectangles and discs drawn with them.
class CornerAtlas {
public:
    /// Reserves the discs' places; call before the atlas is built.
    void reserve(ImFontAtlas& atlas);
    /// Paints the discs into the built atlas (its 8-bit coverage, before the texture is made).
    void paint(ImFontAtlas& atlas);
    bool ready() const { return m_ready; }

    /// A filled rectangle with rounded corners; without painted discs it is ImGui's own.
    void fillRect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 color, float radius) const;
    void fillCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 color) const;

private:
    std::array<int, kCornerSizes.size()> m_ids{};
    std::array<ImVec2, kCornerSizes.size()> m_uv0{}, m_uv1{};
    ImVec2 m_white{};
    bool m_ready = false;
};

}  // namespace sg::roundshapes
