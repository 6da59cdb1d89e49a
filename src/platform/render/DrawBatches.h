#pragma once
// The CPU side of the 3D pass: which meshes can be in view, how finely each curved shape is
// drawn for its size on screen, and the few instanced draws the frame's meshes go into. The
// software rasteriser pays for every draw and above all for every small triangle, so the store's
// hundreds of little parts (buttons, clasps, shoe toes) are drawn coarser when they are a few
// pixels wide, and all meshes of one kind go out in one draw with their transforms and colours
// as per-instance data.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/FrameScene.h"

namespace sg {

/// The six planes of a view-projection (left, right, bottom, top, near, far), facing inwards.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProj);
    /// False only when the box `model` * [-0.5, 0.5]^3 (every primitive fits in it) lies wholly
    /// behind one of the planes; boxes near a corner may pass without being seen.
    bool mayShowUnitBox(const Mat4& model) const;

private:
    Vec4 m_planes[6];
};

/// The detail level (meshes::segmentsForLevel) for a curved shape whose round part is
/// `diameterPx` pixels across on
/// screen: the edges of the coarser shape stay within half a pixel of the round one.
int detailLevelFor(float diameterPx);

/// Identifies one GPU mesh: the shape, its capsule cap key (0 for other shapes), the level and,
/// for a box cut into cells, the cells along x, y and z (0 for the plain mesh).
struct MeshKey {
    int shape = 0;
    int capsuleKey = 0;
    int level = 0;
    int cellsX = 0, cellsY = 0, cellsZ = 0;
    constexpr bool operator==(const MeshKey&) const = default;
    /// One number for sorting and for the renderer's mesh cache (cap keys are 0..50, cells
    /// 0..31).
    constexpr int32_t packed() const {
        return (((cellsZ * 32 + cellsY) * 32 + cellsX) * 64 + capsuleKey) * 32 + shape * 4 + level;
    }
};

/// With light summed at the vertices, a large box (the floor, walls, ceiling: any edge longer
/// than kVertexLightLargeMetres) is cut into cells no longer than kVertexLightCellMetres on each
/// side, so the light across it keeps its gradients; smaller ones are lit well enough at their
/// corners.
constexpr float kVertexLightCellMetres = 1.0f;
constexpr float kVertexLightLargeMetres = 2.5f;
/// Cells along an edge of `metres` (1 for anything up to one cell).
int cellsForLength(float metres);

/// What the lit and the outline shaders read per instance (the attribute layout is
/// SceneRenderer's). 120 bytes.
struct MeshInstance {
    float model[16];
    float normal[9];  ///< upper 3x3 of the inverse transpose, up to a positive factor
    float color[4];
    float emission;
};

/// One instanced draw: `count` instances from `first` in BatchBuilder::instances().
struct DrawBatch {
    MeshKey mesh;
    bool mirrored = false;  ///< a mirroring scale: its triangles wind the other way on screen
    uint32_t first = 0, count = 0;
    float nearest2 = 0;  ///< squared distance of its nearest instance from the eye
    float outlineWidth = 0;
    Color outlineColor;
};

/// The view the batches are built for.
struct BatchView {
    Mat4 viewProj;
    Vec3 eye;
    /// Screen pixels that one metre covers one metre in front of the eye (projection's y scale
    /// times half the screen height).
    float pixelsPerMetre = 1;
    /// Point lights summed per vertex: large boxes are drawn cut into cells.
    bool vertexLighting = false;
};

/// Builds the frame's instance data and draws. Vectors are kept between frames.
class BatchBuilder {
public:
    void build(const std::vector<FrameScene::MeshItem>& items, const BatchView& view);

    const std::vector<MeshInstance>& instances() const { return m_instances; }
    /// Opaque draws, nearest first (and each draw's instances near to far).
    const std::vector<DrawBatch>& opaque() const { return m_opaque; }
    /// See-through draws, far to near: consecutive meshes of one kind share a draw, so the
    /// blending order is exactly the one of the meshes' distances.
    const std::vector<DrawBatch>& transparent() const { return m_transparent; }
    /// Outlined meshes by mesh, width and colour (not culled: a rim may show beside the view).
    const std::vector<DrawBatch>& outlines() const { return m_outlines; }
    /// Meshes left out this frame as out of view.
    size_t culledCount() const { return m_culled; }

    /// The mesh key an item is drawn with, seen from `eye`.
    static MeshKey meshKeyFor(const FrameScene::MeshItem& item, const BatchView& view);

private:
    struct Entry {
        int64_t sortKey;  ///< mesh key and mirroring
        float distance2;
        uint32_t item;
        MeshKey mesh;
        bool mirrored;
    };
    void emit(const std::vector<FrameScene::MeshItem>& items, std::vector<Entry>& entries,
              std::vector<DrawBatch>& out, bool byOutline);

    std::vector<MeshInstance> m_instances;
    std::vector<DrawBatch> m_opaque, m_transparent, m_outlines;
    std::vector<Entry> m_opaqueEntries, m_transparentEntries, m_outlineEntries;
    size_t m_culled = 0;
};

}  // namespace sg
