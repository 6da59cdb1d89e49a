#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sg::roundshapes {

/// Quarter discs kept in the shapes texture, in texels: every size to 16, then about 9% apart,
/// so that every corner finds one within half a pixel or 6% of its radius. A rounded corner is
/// drawn as one textured quad from the disc nearest its radius, read without filtering (the
/// software rasteriser's filtered texture reads were most of what the HUD cost; a disc drawn at
/// its own size needs none). The software rasteriser also pays for every thin triangle of a
/// tessellated, fringe-smoothed corner; four quads and three bands draw the same smooth shape
/// with a few triangles.
inline constexpr std::array<int, 40> kCornerSizes = {
    4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19,  21,  23,  25,  27,  29,
    32, 35, 38, 41, 45, 49, 53, 58, 64, 69, 75, 82, 90, 98, 107, 116, 127, 138, 150, 160};

/// Coverage (0..1) of texel (x, y) by a quarter disc of radius `size` centred on the texture's
/// bottom-right corner: the shape of a rounded rectangle's top-left corner.
float cornerCoverage(int size, int x, int y);

/// Index into kCornerSizes of the disc nearest in size to a corner of `radius` pixels (by
/// ratio; past the largest, the largest).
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

/// The shapes texture: a solid block and the quarter discs, one byte of coverage per texel (the
/// texture is white with it as alpha), to be sampled without filtering; and rounded rectangles
/// and discs drawn with it. Until the texture is made (setTexture), shapes are ImGui's own
/// polygons.
class CornerAtlas {
public:
    /// Lays out and paints the texture's coverage (kept until release()).
    void build();
    const std::vector<uint8_t>& coverage() const { return m_coverage; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// The pixels are no longer needed once they are in a texture.
    void release() { std::vector<uint8_t>().swap(m_coverage); }
    /// The texture made from the pixels (null: none, shapes are polygons again).
    void setTexture(ImTextureID texture) { m_texture = texture; }
    bool ready() const { return m_built && m_texture != nullptr; }

    /// A filled rectangle with rounded corners; without the texture it is ImGui's own.
    void fillRect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 color, float radius) const;
    void fillCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 color) const;

    /// Where disc `i` of kCornerSizes lies in the texture, in texels (its top-left corner).
    ImVec2 discOrigin(size_t i) const { return m_origin[i]; }

private:
    std::vector<uint8_t> m_coverage;
    int m_width = 0, m_height = 0;
    std::array<ImVec2, kCornerSizes.size()> m_origin{}, m_uv0{}, m_uv1{};
    ImVec2 m_white{};
    ImTextureID m_texture = nullptr;
    bool m_built = false;
};

}  // namespace sg::roundshapes
