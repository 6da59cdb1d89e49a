/*
 * Turns the frame's mesh items into one shared instance array and three lists of instanced draws:
 * opaque, see-through and outlined. build() gives each item a mesh key, a mirroring flag and a
 * squared distance, tests it against the frustum, and sorts small entries that refer to items by
 * index. emit() then merges neighbouring entries of equal key into one draw. Its three calls
 * append to the same instance array, so an outlined mesh in view is stored twice, and a draw's
 * first index counts from the start of the whole array.
 */
#include "platform/render/DrawBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Meshes.h"
#include "platform/scene/Renderables.h"

namespace sg {

namespace {

// For a model matrix, columns 0 to 2 are the object's axes in world space, as long as its scale,
// and column 3 is its position.
Vec3 column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}

Vec4 row(const Mat4& m, int r) {
    return {m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)};
}

Vec4 add(Vec4 a, Vec4 b, float sign) {
    return {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
}

// Negative when an odd number of axes is mirrored: a scale of (-1, 1, 1) gives -1, but (-1, -1, 1)
// gives 1, which is just a rotation.
float determinant3(const Mat4& m) {
    return dot(column(m, 0), cross(column(m, 1), column(m, 2)));
}

/// Upper 3x3 of the inverse transpose, up to a positive factor (normals are renormalised).
void normalMatrix(const Mat4& m, float out[9]) {
    Vec3 c0 = column(m, 0), c1 = column(m, 1), c2 = column(m, 2);
    // The cross products are the inverse transpose times the determinant, found without dividing,
    // so a flattened axis does no harm. Scale (2, 1, 1) gives diagonal (1, 2, 2), which is (0.5,
    // 1, 1) times 2.
    Vec3 n0 = cross(c1, c2), n1 = cross(c2, c0), n2 = cross(c0, c1);
    // This dot product is the determinant; when it is negative the sign is taken back out, or a
    // mirrored object's normals would point inwards.
    float s = dot(c0, n0) < 0 ? -1.0f : 1.0f;
    const Vec3 cols[3] = {n0 * s, n1 * s, n2 * s};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

bool curved(int shape) {
    return shape == static_cast<int>(MeshShape::Cylinder) ||
           shape == static_cast<int>(MeshShape::Sphere) ||
           shape == static_cast<int>(MeshShape::Capsule);
}

// Exact comparison is enough because the outline sort has already brought equal widths and colours
// together.
bool sameOutline(const DrawBatch& b, const FrameScene::MeshItem& item) {
    return b.outlineWidth == item.outlineWidth && b.outlineColor == item.outlineColor;
}

}  // namespace

// ---- Frustum ------------------------------------------------------------------------------

Frustum::Frustum(const Mat4& viewProj) {
    // Clip space keeps -w <= x, y, z <= w: each plane is the last row plus or minus another.
    const Vec4 w = row(viewProj, 3);
    // A point is inside a plane when its dot product with (x, y, z, 1) is not negative. The planes
    // are left unnormalised, since the box test only looks at signs.
    for (size_t i = 0; i < 3; ++i) {
        m_planes[i * 2] = add(w, row(viewProj, static_cast<int>(i)), 1.0f);
        m_planes[i * 2 + 1] = add(w, row(viewProj, static_cast<int>(i)), -1.0f);
    }
}

bool Frustum::mayShowUnitBox(const Mat4& model) const {
    const Vec3 c = column(model, 3);
    const Vec3 a0 = column(model, 0), a1 = column(model, 1), a2 = column(model, 2);
    for (const Vec4& p : m_planes) {
        const Vec3 n{p.x, p.y, p.z};
        // How far the box extends from its centre along n, whichever corner is the farthest. With
        // n = (1, 0, 0), p.w = 5 and a unit cube, reach is 0.5: a centre at x = -5.4 gives 0.1 and
        // stays, -5.6 gives -0.1 and is culled.
        float reach =
            0.5f * (std::fabs(dot(n, a0)) + std::fabs(dot(n, a1)) + std::fabs(dot(n, a2)));
        if (dot(n, c) + p.w + reach < 0) return false;
    }
    return true;
}

// ---- detail levels ------------------------------------------------------------------------

int detailLevelFor(float diameterPx) {
    // A polygon of n sides strays r (1 - cos(pi / n)) inside the circle of radius r it stands
    // for: take the coarsest level that keeps this under half a pixel.
    for (int level = meshes::kDetailLevels - 1; level > 0; --level) {
        const float n = static_cast<float>(meshes::segmentsForLevel(level));
        // A polygon of 8 sides, for example, would pass up to about 13 pixels across, as 1 -
        // cos(pi / 8) is about 0.076.
        if (0.5f * diameterPx * (1.0f - std::cos(kPi / n)) <= 0.5f) return level;
    }
    // Level 0 is the finest mesh and is taken even when its own error is above half a pixel.
    return 0;
}

int cellsForLength(float metres) {
    // Written as a negated test so that NaN also ends up as one cell.
    if (!(metres > kVertexLightCellMetres)) return 1;
    const float n = std::ceil(metres / kVertexLightCellMetres);
    // Compared as floats before the cast, because converting a value too large for int is
    // undefined. Past the cap, cells grow longer than kVertexLightCellMetres.
    return n >= static_cast<float>(meshes::kMaxGridCells) ? meshes::kMaxGridCells
                                                          : static_cast<int>(n);
}

MeshKey BatchBuilder::meshKeyFor(const FrameScene::MeshItem& item, const BatchView& view) {
    MeshKey key;
    // An unknown shape number falls back to shape 0 instead of producing a key with no mesh.
    key.shape = item.shape >= 0 && item.shape < kMeshShapeCount ? item.shape : 0;
    if (key.shape == static_cast<int>(MeshShape::Capsule)) key.capsuleKey = item.capsuleKey;
    const Vec3 a0 = column(item.model, 0), a1 = column(item.model, 1), a2 = column(item.model, 2);
    if (key.shape == static_cast<int>(MeshShape::Box) && view.vertexLighting) {
        const float lx = a0.length(), ly = a1.length(), lz = a2.length();
        const int x = cellsForLength(lx), y = cellsForLength(ly), z = cellsForLength(lz);
        // One long edge is enough to cut all three: 3 x 0.1 x 2.2 m asks for 3, 1 and 3 cells,
        // while a 2 m cube keeps zeros and shares the plain box mesh.
        if (std::max({lx, ly, lz}) > kVertexLightLargeMetres) {
            key.cellsX = x;
            key.cellsY = y;
            key.cellsZ = z;
        }
        return key;
    }
    if (!curved(key.shape)) return key;
    // The round part: all three axes of a sphere, the x-z section of a cylinder or capsule
    // (their caps are built round for the object's own proportions).
    float across = std::max(a0.length(), a2.length());
    if (key.shape == static_cast<int>(MeshShape::Sphere)) across = std::max(across, a1.length());
    // Its nearest point is at least the bounding sphere's radius closer than its centre.
    const float radius = 0.5f * std::sqrt(dot(a0, a0) + dot(a1, a1) + dot(a2, a2));
    const float distance = (column(item.model, 3) - view.eye).length() - radius;
    // The eye is at or inside the bounding sphere: keep the finest level, and avoid dividing by
    // zero or a negative distance.
    if (distance <= 1e-3f) return key;
    // A part 0.1 m across, 5 m away at 1000 pixels per metre, counts as 20 pixels.
    key.level = detailLevelFor(across * view.pixelsPerMetre / distance);
    return key;
}

// ---- BatchBuilder -------------------------------------------------------------------------

void BatchBuilder::build(const std::vector<FrameScene::MeshItem>& items, const BatchView& view) {
    m_instances.clear();
    m_opaque.clear();
    m_transparent.clear();
    m_outlines.clear();
    m_opaqueEntries.clear();
    m_transparentEntries.clear();
    m_outlineEntries.clear();
    m_culled = 0;

    const Frustum frustum(view.viewProj);
    for (size_t i = 0; i < items.size(); ++i) {
        const FrameScene::MeshItem& item = items[i];
        Entry e;
        e.item = static_cast<uint32_t>(i);
        e.mesh = meshKeyFor(item, view);
        e.mirrored = determinant3(item.model) < 0;
        // The lowest bit keeps mirrored meshes in draws of their own, since a draw has one winding
        // for all its instances.
        e.sortKey = static_cast<int64_t>(e.mesh.packed()) * 2 + (e.mirrored ? 1 : 0);
        const Vec3 d = column(item.model, 3) - view.eye;
        e.distance2 = dot(d, d);
        // A shadow on the ground has no outline of its own (it may hang under an outlined
        // object).
        if (item.outlineWidth > 0 && item.shape != static_cast<int>(MeshShape::Blob))
            m_outlineEntries.push_back(e);
        // Outline entries are queued before this test, so a mesh counted as culled can still have
        // an outline draw.
        if (!frustum.mayShowUnitBox(item.model)) {
            ++m_culled;
            continue;
        }
        (item.color.a < 0.999f ? m_transparentEntries : m_opaqueEntries).push_back(e);
    }

    // Opaque: one draw per mesh kind, its instances near to far, the draws by their nearest
    // instance (hidden pixels then mostly fail the depth test before they are shaded).
    std::sort(m_opaqueEntries.begin(), m_opaqueEntries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        if (a.distance2 != b.distance2) return a.distance2 < b.distance2;
        // The item index settles ties, as std::sort is not stable; equal input then gives the same
        // order every frame.
        return a.item < b.item;
    });
    emit(items, m_opaqueEntries, m_opaque, false);
    // Has to follow emit(), which fills in nearest2. Reordering draws is harmless to the
    // instances, because each draw carries its own first and count.
    std::stable_sort(m_opaque.begin(), m_opaque.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return a.nearest2 < b.nearest2;
    });

    // See-through: strictly far to near.
    std::sort(m_transparentEntries.begin(), m_transparentEntries.end(),
              [](const Entry& a, const Entry& b) {
                  // Distance comes before mesh kind here, so fewer draws merge: kinds A, A, B, A
                  // from far to near become three draws.
                  if (a.distance2 != b.distance2) return a.distance2 > b.distance2;
                  return a.item < b.item;
              });
    emit(items, m_transparentEntries, m_transparent, false);

    std::sort(m_outlineEntries.begin(), m_outlineEntries.end(),
              [&](const Entry& a, const Entry& b) {
                  // Distance plays no part; the order only serves to put meshes that can share an
                  // outline draw next to each other.
                  if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
                  const FrameScene::MeshItem &ia = items[a.item], &ib = items[b.item];
                  if (ia.outlineWidth != ib.outlineWidth) return ia.outlineWidth < ib.outlineWidth;
                  const Color &ca = ia.outlineColor, &cb = ib.outlineColor;
                  if (ca.r != cb.r) return ca.r < cb.r;
                  if (ca.g != cb.g) return ca.g < cb.g;
                  if (ca.b != cb.b) return ca.b < cb.b;
                  return a.item < b.item;
              });
    emit(items, m_outlineEntries, m_outlines, true);
}

// Needs entries already sorted, as it only compares neighbours. Each entry appends exactly one
// instance, which keeps every draw's instances contiguous.
void BatchBuilder::emit(const std::vector<FrameScene::MeshItem>& items, std::vector<Entry>& entries,
                        std::vector<DrawBatch>& out, bool byOutline) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const FrameScene::MeshItem& item = items[e.item];
        // The first entry always opens a draw, so out.back() exists by the time it is read.
        const bool joins = i > 0 && entries[i - 1].sortKey == e.sortKey &&
                           (!byOutline || sameOutline(out.back(), item));
        if (!joins) {
            DrawBatch b;
            b.mesh = e.mesh;
            b.mirrored = e.mirrored;
            b.first = static_cast<uint32_t>(m_instances.size());
            b.nearest2 = e.distance2;
            // When byOutline is false, these are just the first item's values; the others in the
            // draw may differ.
            b.outlineWidth = item.outlineWidth;
            b.outlineColor = item.outlineColor;
            out.push_back(b);
        }
        DrawBatch& b = out.back();
        ++b.count;
        // Needed for the see-through list, where the nearest instance comes last, and for
        // outlines, which are not in distance order.
        b.nearest2 = std::min(b.nearest2, e.distance2);
        MeshInstance& inst = m_instances.emplace_back();
        std::memcpy(inst.model, item.model.m, sizeof inst.model);
        normalMatrix(item.model, inst.normal);
        inst.color[0] = item.color.r;
        inst.color[1] = item.color.g;
        inst.color[2] = item.color.b;
        inst.color[3] = item.color.a;
        inst.emission = item.emission;
    }
}

}  // namespace sg
