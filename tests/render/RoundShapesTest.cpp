// Rounded panels, pill buttons and discs drawn as a few quads from quarter discs kept in the
// shapes texture: the pieces must tile the shape exactly once (a pixel covered twice shows as a
// seam in a see-through panel), the discs must be smooth quarter discs drawn near their own size
// (the texture is read without filtering), and each corner must face out.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <numbers>

#include "platform/render/RoundShapes.h"

namespace sg {
namespace {

using roundshapes::Corner;
using roundshapes::Piece;

float area(const Piece& p) {
    return (p.b.x - p.a.x) * (p.b.y - p.a.y);
}

bool overlap(const Piece& p, const Piece& q) {
    return std::min(p.b.x, q.b.x) > std::max(p.a.x, q.a.x) &&
           std::min(p.b.y, q.b.y) > std::max(p.a.y, q.a.y);
}

/// The last draw command that draws anything.
const ImDrawCmd& lastDrawn(const ImDrawList& list) {
    for (int i = list.CmdBuffer.Size - 1; i > 0; --i)
        if (list.CmdBuffer[i].ElemCount > 0) return list.CmdBuffer[i];
    return list.CmdBuffer[0];
}

TEST(RoundShapes, PiecesTileTheShapeOnceWithASquareAtEachCorner) {
    const struct {
        const char* name;
        ImVec2 a, b;
        float radius, used;  // asked, and after clamping to half the shorter side
        int pieces;
    } cases[] = {
        {"pill button", {0, 0}, {200, 60}, 30, 30, 6},
        {"disc", {10, 10}, {110, 110}, 50, 50, 4},
        {"panel", {5, 7}, {305, 107}, 12, 12, 7},
        {"radius larger than the shape", {0, 0}, {100, 40}, 500, 20, 6},
        {"tall pill", {0, 0}, {40, 100}, 25, 20, 5},
        {"square corners", {0, 0}, {30, 20}, 0, 0, 1},
        {"negative radius", {0, 0}, {30, 20}, -4, 0, 1},
        {"empty", {10, 10}, {10, 40}, 5, 0, 0},
        {"inside out", {50, 50}, {10, 10}, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Piece, 7> pieces;
        const int n = roundshapes::roundedPieces(c.a, c.b, c.radius, pieces);
        ASSERT_EQ(n, c.pieces);
        if (n == 0) continue;
        float sum = 0;
        int corners = 0;
        for (int i = 0; i < n; ++i) {
            const Piece& p = pieces[static_cast<size_t>(i)];
            EXPECT_GT(area(p), 0.0f) << "piece " << i;
            EXPECT_TRUE(p.a.x >= c.a.x && p.a.y >= c.a.y && p.b.x <= c.b.x && p.b.y <= c.b.y)
                << "piece " << i << " leaves the shape";
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(p, pieces[static_cast<size_t>(j)]))
                    << "pieces " << j << " and " << i;
            sum += area(p);
            if (p.corner == Corner::None) continue;
            ++corners;
            EXPECT_FLOAT_EQ(p.b.x - p.a.x, c.used) << "corner " << i;
            EXPECT_FLOAT_EQ(p.b.y - p.a.y, c.used) << "corner " << i;
            const bool left = p.corner == Corner::TopLeft || p.corner == Corner::BottomLeft;
            const bool top = p.corner == Corner::TopLeft || p.corner == Corner::TopRight;
            EXPECT_FLOAT_EQ(left ? p.a.x : p.b.x, left ? c.a.x : c.b.x) << "corner " << i;
            EXPECT_FLOAT_EQ(top ? p.a.y : p.b.y, top ? c.a.y : c.b.y) << "corner " << i;
        }
        EXPECT_NEAR(sum, (c.b.x - c.a.x) * (c.b.y - c.a.y), 1e-3f);
        EXPECT_EQ(corners, c.used > 0 ? 4 : 0);
    }
}

TEST(RoundShapes, TheDiscsAreSmoothQuarterDiscsAndEachCornerGetsOneLargeEnough) {
    for (int size : roundshapes::kCornerSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(roundshapes::cornerCoverage(size, 0, 0), 0.0f) << "the far corner is outside";
        EXPECT_EQ(roundshapes::cornerCoverage(size, size - 1, size - 1), 1.0f);
        EXPECT_GT(roundshapes::cornerCoverage(size, 0, size - 1), 0.95f) << "the edges meet "
                                                                            "the bands whole";
        EXPECT_GT(roundshapes::cornerCoverage(size, size - 1, 0), 0.95f);
        float sum = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float c = roundshapes::cornerCoverage(size, x, y);
                sum += c;
                if (x > 0) {
                    EXPECT_LE(roundshapes::cornerCoverage(size, x - 1, y), c)
                        << "outward along row " << y << " at " << x;
                }
            }
        EXPECT_NEAR(sum, std::numbers::pi_v<float> * float(size * size) / 4.0f,
                    0.5f * static_cast<float>(size));
    }
    // Each corner is drawn from a disc within half a pixel or 6% of its size, up to the largest.
    for (float radius = 3.5f; radius <= 170.0f; radius += 0.25f) {
        const auto disc = static_cast<size_t>(roundshapes::cornerSizeFor(radius));
        ASSERT_LT(disc, roundshapes::kCornerSizes.size());
        const float size = static_cast<float>(roundshapes::kCornerSizes[disc]);
        const float most = roundshapes::kCornerSizes.back();
        if (radius <= most) {
            EXPECT_TRUE(std::fabs(size - radius) <= 0.5f ||
                        std::fabs(size / radius - 1.0f) <= 0.06f)
                << "radius " << radius << " drawn from " << size;
        } else {
            EXPECT_EQ(size, most) << "radius " << radius;
        }
    }
    EXPECT_EQ(roundshapes::cornerSizeFor(0.0f), 0);
    EXPECT_EQ(roundshapes::cornerSizeFor(-3.0f), 0);
    EXPECT_EQ(roundshapes::cornerSizeFor(900.0f), int(roundshapes::kCornerSizes.size()) - 1);
}

class RoundShapesAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {400, 300};
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
        io.Fonts->Build();
        corners.build();
        corners.setTexture(kShapes);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    /// The shapes texture's coverage at the texel a vertex's texture coordinate falls in (the
    /// texel whose near edge it is, for a vertex on the texel grid: what a pixel just inside the
    /// quad reads without filtering).
    int alphaAt(ImVec2 uv, ImVec2 inward) const {
        const float w = float(corners.width()), h = float(corners.height());
        const int x =
            std::clamp(int(std::floor(uv.x * w + 0.5f * inward.x)), 0, corners.width() - 1);
        const int y =
            std::clamp(int(std::floor(uv.y * h + 0.5f * inward.y)), 0, corners.height() - 1);
        return int(corners.coverage()[size_t(y) * size_t(corners.width()) + size_t(x)]);
    }

    static inline const ImTextureID kShapes = reinterpret_cast<ImTextureID>(intptr_t{42});
    roundshapes::CornerAtlas corners;
};

TEST_F(RoundShapesAtlas, TheDiscsLieApartInTheTextureWithASolidBlockBesideThem) {
    ASSERT_GT(corners.width(), 0);
    ASSERT_GT(corners.height(), 0);
    ASSERT_EQ(corners.coverage().size(), size_t(corners.width()) * size_t(corners.height()));
    EXPECT_LE(corners.width() * corners.height(), 1024 * 256) << "a quarter of a megatexel at most";
    const auto& sizes = roundshapes::kCornerSizes;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const ImVec2 o = corners.discOrigin(i);
        EXPECT_GE(o.x, 1.0f);
        EXPECT_GE(o.y, 1.0f);
        EXPECT_LE(o.x + float(sizes[i]) + 1.0f, float(corners.width()));
        EXPECT_LE(o.y + float(sizes[i]) + 1.0f, float(corners.height()));
        for (size_t j = 0; j < i; ++j) {
            const ImVec2 p = corners.discOrigin(j);
            // With a clear texel between them.
            const bool apart =
                o.x >= p.x + float(sizes[j]) + 1.0f || p.x >= o.x + float(sizes[i]) + 1.0f ||
                o.y >= p.y + float(sizes[j]) + 1.0f || p.y >= o.y + float(sizes[i]) + 1.0f;
            EXPECT_TRUE(apart) << "discs " << sizes[j] << " and " << sizes[i];
        }
    }
}

TEST_F(RoundShapesAtlas, EveryCornerIsClearAtItsTipAndSolidTowardsTheMiddle) {
    ASSERT_TRUE(corners.ready());
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ImVec2 a{10, 10}, b{210, 90};
    const ImTextureID fonts = ImGui::GetIO().Fonts->TexID;
    for (float radius : {6.0f, 24.0f, 40.0f, 150.0f}) {
        SCOPED_TRACE(radius);
        list._ResetForNewFrame();
        list.PushTextureID(fonts);
        list.PushClipRectFullScreen();
        list.AddText({0, 0}, IM_COL32_WHITE, "before");
        corners.fillRect(list, a, b, IM_COL32(255, 255, 255, 255), radius);
        const int shapeStart = list.VtxBuffer.Size - 4 * (radius >= 40.0f ? 6 : 7);
        list.AddText({0, 100}, IM_COL32_WHITE, "after");
        // The shape is its own draw, with the shapes texture; the text around it keeps the fonts.
        ASSERT_EQ(list.CmdBuffer.Size, 3);
        EXPECT_EQ(list.CmdBuffer[0].TextureId, fonts);
        EXPECT_EQ(list.CmdBuffer[1].TextureId, kShapes);
        EXPECT_EQ(list.CmdBuffer[1].ElemCount, unsigned(6 * (radius >= 40.0f ? 6 : 7)));
        EXPECT_EQ(list.CmdBuffer[2].TextureId, fonts);
        const float r = std::min(radius, 40.0f);
        int tips = 0, inner = 0;
        for (int k = shapeStart; k < shapeStart + 4 * (radius >= 40.0f ? 6 : 7); ++k) {
            const ImDrawVert& v = list.VtxBuffer[k];
            // Into the quad, in texels (a corner's texture may be mirrored): towards the quad's
            // opposite vertex, two on in its four.
            const int opposite = k - (k - shapeStart) % 4 + ((k - shapeStart) % 4 + 2) % 4;
            const ImVec2 far = list.VtxBuffer[opposite].uv;
            const ImVec2 in{far.x > v.uv.x ? 1.0f : -1.0f, far.y > v.uv.y ? 1.0f : -1.0f};
            const bool atTipX = v.pos.x == a.x || v.pos.x == b.x;
            const bool atTipY = v.pos.y == a.y || v.pos.y == b.y;
            const bool innerX = v.pos.x == a.x + r || v.pos.x == b.x - r;
            const bool innerY = v.pos.y == a.y + r || v.pos.y == b.y - r;
            if (atTipX && atTipY) {
                ++tips;
                EXPECT_EQ(alphaAt(v.uv, in), 0) << "tip at " << v.pos.x << ", " << v.pos.y;
            } else if (innerX && innerY) {
                ++inner;
                EXPECT_EQ(alphaAt(v.uv, in), 255)
                    << "inner corner at " << v.pos.x << ", " << v.pos.y;
                // A pixel centre exactly on the edge between two corners reads its own disc,
                // not the clear texel beside it (a seam down the middle of a round button).
                EXPECT_EQ(alphaAt(v.uv, {0, 0}), 255)
                    << "on the edge at " << v.pos.x << ", " << v.pos.y;
            }
        }
        EXPECT_EQ(tips, 4);
        EXPECT_GE(inner, 4);
        list.PopClipRect();
        list.PopTextureID();
    }
}

TEST_F(RoundShapesAtlas, WithoutTheDiscsShapesAreImGuisOwnAndInvisibleOnesAreLeftOut) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRectFullScreen();
    corners.fillRect(list, {0, 0}, {100, 40}, IM_COL32(0, 0, 0, 0), 20);
    EXPECT_EQ(list.VtxBuffer.Size, 0) << "a clear shape draws nothing";
    corners.fillRect(list, {0, 0}, {100, 40}, IM_COL32(0, 0, 0, 255), 0);
    EXPECT_EQ(list.VtxBuffer.Size, 4) << "square corners: one quad";
    EXPECT_EQ(lastDrawn(list).TextureId, kShapes);
    roundshapes::CornerAtlas unpainted, untextured;
    untextured.build();  // its texture could not be made
    for (const roundshapes::CornerAtlas* atlas : {&unpainted, &untextured}) {
        const int before = list.VtxBuffer.Size;
        atlas->fillCircle(list, {50, 50}, 20, IM_COL32(255, 0, 0, 255));
        EXPECT_GT(list.VtxBuffer.Size - before, 4 * 7) << "a polygon, as before the discs";
        EXPECT_EQ(lastDrawn(list).TextureId, ImGui::GetIO().Fonts->TexID);
    }
    list.PopClipRect();
    list.PopTextureID();
}

}  // namespace
}  // namespace sg
