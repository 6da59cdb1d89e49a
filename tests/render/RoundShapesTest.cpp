// Rounded panels, pill buttons and discs drawn as a few quads from quarter discs kept in the UI
// atlas: the pieces must tile the shape exactly once (a pixel covered twice shows as a seam in
// a see-through panel), the discs must be smooth quarter discs, and each corner must face out.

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
    const struct {
        float radius;
        int disc;
    } picks[] = {{0.5f, 0}, {8, 0}, {8.5f, 1}, {30, 2}, {64, 3}, {100, 4}, {900, 4}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.radius);
        EXPECT_EQ(roundshapes::cornerSizeFor(p.radius), p.disc);
    }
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
        corners.reserve(*io.Fonts);
        io.Fonts->Build();
        corners.paint(*io.Fonts);
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    /// The atlas's coverage where a vertex's texture coordinate points.
    int alphaAt(ImVec2 uv) const {
        const int x = std::clamp(int(std::floor(uv.x * float(width))), 0, width - 1);
        const int y = std::clamp(int(std::floor(uv.y * float(height))), 0, height - 1);
        return pixels[y * width + x];
    }

    roundshapes::CornerAtlas corners;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

TEST_F(RoundShapesAtlas, EveryCornerIsClearAtItsTipAndSolidTowardsTheMiddle) {
    ASSERT_TRUE(corners.ready());
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ImVec2 a{10, 10}, b{210, 90};
    for (float radius : {6.0f, 24.0f, 40.0f, 150.0f}) {
        SCOPED_TRACE(radius);
        list._ResetForNewFrame();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list.PushClipRectFullScreen();
        corners.fillRect(list, a, b, IM_COL32(255, 255, 255, 255), radius);
        ASSERT_EQ(list.VtxBuffer.Size, 4 * (radius >= 40.0f ? 6 : 7));
        const float r = std::min(radius, 40.0f);
        int tips = 0, inner = 0;
        for (const ImDrawVert& v : list.VtxBuffer) {
            const bool atTipX = v.pos.x == a.x || v.pos.x == b.x;
            const bool atTipY = v.pos.y == a.y || v.pos.y == b.y;
            const bool innerX = v.pos.x == a.x + r || v.pos.x == b.x - r;
            const bool innerY = v.pos.y == a.y + r || v.pos.y == b.y - r;
            if (atTipX && atTipY) {
                ++tips;
                EXPECT_EQ(alphaAt(v.uv), 0) << "tip at " << v.pos.x << ", " << v.pos.y;
            } else if (innerX && innerY) {
                ++inner;
                EXPECT_EQ(alphaAt(v.uv), 255) << "inner corner at " << v.pos.x << ", " << v.pos.y;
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
    roundshapes::CornerAtlas unpainted;
    unpainted.fillCircle(list, {50, 50}, 20, IM_COL32(255, 0, 0, 255));
    EXPECT_GT(list.VtxBuffer.Size, 4 * 7) << "a polygon, as before the discs";
    list.PopClipRect();
    list.PopTextureID();
}

}  // namespace
}  // namespace sg
