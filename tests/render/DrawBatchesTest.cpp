// The CPU side of the 3D pass: which meshes the view culls, the detail level a curved shape gets
// for its size on screen, and how the frame's meshes go into instanced draws (order, mirroring,
// see-through runs, outlines, the data each instance carries), down from the live scene.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/object/World.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/FrameScene.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextOcclusion.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"

namespace sg {
namespace {

constexpr Vec2 kScreen{1280, 720};

/// A camera at eye height at the origin looking along +z, as the player stands.
struct View {
    World world;
    GameObject& camObj = world.createObject("Camera");
    Camera& cam = camObj.addComponent<Camera>();
    View() { camObj.setLocalPosition({0, 1.6f, 0}); }
    BatchView batchView() const {
        BatchView v;
        Mat4 proj = cam.projectionMatrix(kScreen.x / kScreen.y);
        v.viewProj = proj * cam.viewMatrix();
        v.eye = camObj.position();
        v.pixelsPerMetre = proj.at(1, 1) * kScreen.y * 0.5f;
        return v;
    }
};

// ---- culling ------------------------------------------------------------------------------

/// True when some corner of model * [-0.5, 0.5]^3 is inside the clip volume.
bool anyCornerInside(const Mat4& viewProj, const Mat4& model) {
    for (int i = 0; i < 8; ++i) {
        Vec3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        Vec3 w = model.transformPoint(local);
        Vec4 c = viewProj.transform(Vec4{w.x, w.y, w.z, 1});
        if (c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w)
            return true;
    }
    return false;
}

TEST(RenderCulling, BoxesWhollyOutsideTheViewAreLeftOutAndAnyThatReachInAreKept) {
    View view;
    const Mat4 viewProj = view.batchView().viewProj;
    const Frustum frustum(viewProj);
    // Half the view's width 4 m ahead (60 degrees tall, 16:9).
    const float halfWidth4 = std::tan(30.0f * kDeg2Rad) * 4.0f * kScreen.x / kScreen.y;
    struct Case {
        const char* name;
        Mat4 model;
        bool shown;
    };
    const Quat none;
    const Case cases[] = {
        {"ahead", Mat4::trs({0, 1.6f, 4}, none, {0.3f, 0.3f, 0.3f}), true},
        {"behind the eye", Mat4::trs({0, 1.6f, -4}, none, {0.3f, 0.3f, 0.3f}), false},
        {"far to the left", Mat4::trs({-20, 1.6f, 4}, none, {1, 1, 1}), false},
        {"far to the right", Mat4::trs({20, 1.6f, 4}, none, {1, 1, 1}), false},
        {"above", Mat4::trs({0, 12, 4}, none, {1, 1, 1}), false},
        {"half over the left edge", Mat4::trs({-halfWidth4 - 0.3f, 1.6f, 4}, none, {1, 1, 1}),
         true},
        {"just past the left edge", Mat4::trs({-halfWidth4 - 1.5f, 1.6f, 4}, none, {1, 1, 1}),
         false},
        {"beyond the far plane", Mat4::trs({0, 1.6f, 260}, none, {1, 1, 1}), false},
        // The floor's centre is behind the player but it runs on ahead under the view.
        {"floor from behind", Mat4::trs({0, 0, -3}, none, {8, 0.1f, 20}), true},
        // A long bar whose centre is out to the left: lying along x it reaches into the view,
        // stood upright it stays out. Only the box's turned extent tells them apart.
        {"bar lying into view", Mat4::trs({-halfWidth4 - 4.0f, 1.6f, 4}, none, {10, 0.1f, 0.1f}),
         true},
        {"bar stood upright",
         Mat4::trs({-halfWidth4 - 4.0f, 1.6f, 4}, Quat::axisAngle(Vec3::forward(), 90),
                   {10, 0.1f, 0.1f}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frustum.mayShowUnitBox(c.model), c.shown);
        // Whatever is left out must really be out of GL's clip volume.
        if (!c.shown) {
            EXPECT_FALSE(anyCornerInside(viewProj, c.model));
        }
    }
}

// ---- detail levels ------------------------------------------------------------------------

TEST(RenderDetail, CurvedShapesTakeTheCoarsestLevelWithinHalfAPixel) {
    auto strayPx = [](float diameterPx, int level) {
        float n = static_cast<float>(meshes::segmentsForLevel(level));
        return 0.5f * diameterPx * (1.0f - std::cos(kPi / n));
    };
    const struct {
        float diameterPx;
        int level;
    } cases[] = {{400, 0}, {60, 0}, {40, 1}, {14, 1}, {12, 2}, {2, 2}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameterPx);
        const int level = detailLevelFor(c.diameterPx);
        EXPECT_EQ(level, c.level);
        if (level > 0) {
            EXPECT_LE(strayPx(c.diameterPx, level), 0.5f);
        }
        if (level < meshes::kDetailLevels - 1) {
            EXPECT_GT(strayPx(c.diameterPx, level + 1), 0.5f);
        }
    }
}

TEST(RenderDetail, TheLevelFollowsTheShapesSizeOnScreenAndFlatShapesKeepOne) {
    View view;
    const BatchView bv = view.batchView();
    auto item = [](MeshShape shape, Vec3 at, Vec3 size) {
        FrameScene::MeshItem m;
        m.shape = static_cast<int>(shape);
        m.model = Mat4::trs(at, Quat{}, size);
        if (shape == MeshShape::Capsule) m.capsuleKey = 17;
        return m;
    };
    const struct {
        const char* name;
        FrameScene::MeshItem item;
        MeshKey key;
    } cases[] = {
        {"head close by",
         item(MeshShape::Sphere, {0, 1.6f, 1.0f}, {0.25f, 0.25f, 0.25f}),
         {2, 0, 0}},
        {"button on a shelf",
         item(MeshShape::Sphere, {0, 1.0f, 5}, {0.012f, 0.006f, 0.012f}),
         {2, 0, 2}},
        {"post across the room",
         item(MeshShape::Cylinder, {1, 1, 9}, {0.3f, 1.0f, 0.3f}),
         {1, 0, 1}},
        {"far capsule keeps its cap",
         item(MeshShape::Capsule, {0, 1, 30}, {0.3f, 0.9f, 0.3f}),
         {3, 17, 2}},
        {"box far away", item(MeshShape::Box, {0, 1, 60}, {0.1f, 0.1f, 0.1f}), {0, 0, 0}},
        {"unknown shape draws a box",
         item(static_cast<MeshShape>(42), {0, 1, 3}, {1, 1, 1}),
         {0, 0, 0}},
        {"eye inside the sphere", item(MeshShape::Sphere, {0, 1.6f, 0}, {1, 1, 1}), {2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshKey k = BatchBuilder::meshKeyFor(c.item, bv);
        EXPECT_EQ(k.shape, c.key.shape);
        EXPECT_EQ(k.capsuleKey, c.key.capsuleKey);
        EXPECT_EQ(k.level, c.key.level);
    }
}

TEST(RenderDetail, WithLightAtTheVerticesOnlyLargeBoxesAreCutIntoCells) {
    View view;
    BatchView bv = view.batchView();
    auto item = [](MeshShape shape, Vec3 size, Quat rotation = {}) {
        FrameScene::MeshItem m;
        m.shape = static_cast<int>(shape);
        m.model = Mat4::trs({0, 1, 5}, rotation, size);
        return m;
    };
    const struct {
        const char* name;
        FrameScene::MeshItem item;
        int x, y, z;  ///< cells along the box's own axes; 0: the plain mesh
    } cases[] = {
        {"the floor", item(MeshShape::Box, {13, 0.1f, 17}), 13, 1, 17},
        {"a wall, turned", item(MeshShape::Box, {0.25f, 3.4f, 16}, Quat::euler(0, 90, 0)), 1, 4,
         16},
        {"a floor stripe", item(MeshShape::Box, {0.9f, 0.004f, 16}), 1, 1, 16},
        {"longer than the most cells", item(MeshShape::Box, {200, 1, 1}), 24, 1, 1},
        {"a shelf board stays plain", item(MeshShape::Box, {2.4f, 0.05f, 0.5f}), 0, 0, 0},
        {"a large sphere is no box", item(MeshShape::Sphere, {6, 6, 6}), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bv.vertexLighting = true;
        MeshKey k = BatchBuilder::meshKeyFor(c.item, bv);
        EXPECT_EQ(k.cellsX, c.x);
        EXPECT_EQ(k.cellsY, c.y);
        EXPECT_EQ(k.cellsZ, c.z);
        bv.vertexLighting = false;
        MeshKey pixel = BatchBuilder::meshKeyFor(c.item, bv);
        EXPECT_EQ(pixel.cellsX + pixel.cellsY + pixel.cellsZ, 0) << "lit per pixel: plain mesh";
        if (c.x > 0) {
            EXPECT_NE(k.packed(), pixel.packed()) << "the cut box needs its own mesh";
        }
    }
    // Every field reaches the packed key (the renderer's mesh cache and the draw order use it).
    MeshKey a{0, 0, 0, 24, 24, 24}, b = a;
    b.cellsZ = 23;
    EXPECT_NE(a.packed(), b.packed());
    EXPECT_GT(a.packed(), 0);
    b = a;
    b.cellsX = 23;
    EXPECT_NE(a.packed(), b.packed());
    EXPECT_NE((MeshKey{3, 50, 2}).packed(), (MeshKey{3, 49, 2}).packed());
}

/// Every detail level of the curved shapes is a closed surface inside the unit cube, facing out,
/// and each level has fewer triangles than the one before.
TEST(RenderDetail, EveryLevelIsClosedAndCoarserLevelsAreSmaller) {
    using PosKey = std::tuple<long, long, long>;
    auto key = [](Vec3 p) {
        return PosKey{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    const struct {
        const char* name;
        MeshData (*make)(int level);
    } shapes[] = {
        {"cylinder", [](int l) { return meshes::build(MeshShape::Cylinder, l); }},
        {"sphere", [](int l) { return meshes::build(MeshShape::Sphere, l); }},
        {"capsule", [](int l) { return meshes::build(MeshShape::Capsule, l); }},
        {"flat capsule", [](int l) { return meshes::capsuleAtLevel(0.12f, l); }},
    };
    for (const auto& s : shapes) {
        size_t previous = 0;
        for (int level = 0; level < meshes::kDetailLevels; ++level) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            MeshData m = s.make(level);
            ASSERT_FALSE(m.indices.empty());
            if (level > 0) {
                EXPECT_LT(m.indices.size(), previous);
            }
            previous = m.indices.size();
            // Each edge (by position) is used once in each direction: closed and consistently
            // wound.
            std::map<std::pair<PosKey, PosKey>, int> edges;
            Vec3 centreSum;
            for (const MeshVertex& v : m.vertices) {
                EXPECT_LE(std::fabs(v.position.x), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(v.position.y), 0.5f + 1e-5f);
                EXPECT_LE(std::fabs(v.position.z), 0.5f + 1e-5f);
            }
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const Vec3 p[3] = {m.vertices[m.indices[i]].position,
                                   m.vertices[m.indices[i + 1]].position,
                                   m.vertices[m.indices[i + 2]].position};
                for (int k = 0; k < 3; ++k) ++edges[{key(p[k]), key(p[(k + 1) % 3])}];
                // Outward: the winding normal points away from the shape's centre.
                Vec3 c = (p[0] + p[1] + p[2]) / 3.0f;
                EXPECT_GT(dot(cross(p[1] - p[0], p[2] - p[0]), c), 0) << "triangle " << i / 3;
            }
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1);
                auto back = edges.find({edge.second, edge.first});
                EXPECT_TRUE(back != edges.end() && back->second == 1);
            }
        }
    }
}

/// The blob lies flat in the unit disc facing up, covers each point once (its pixels are drawn
/// in one pass) and counts more layers of its colour the nearer a point is to the middle (its
/// shadow darkens inwards), none at the rim.
TEST(RenderDetail, TheBlobIsFlatFacesUpCoversOnceAndDarkensTowardsItsMiddle) {
    const MeshData m = meshes::build(MeshShape::Blob);
    ASSERT_FALSE(m.indices.empty());
    float reach = 0;
    for (const MeshVertex& v : m.vertices) {
        EXPECT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
        reach = std::max(reach, std::hypot(v.position.x, v.position.z));
    }
    EXPECT_NEAR(reach, 0.5f, 1e-5f);
    // The triangles covering a point (all wind counter-clockwise about +y) and the layers
    // there, blended from the triangle's corners.
    struct Cover {
        int count = 0;
        float layers = 0;
    };
    auto cover = [&m](float x, float z) {
        Cover c;
        const Vec3 p{x, 0, z}, up{0, 1, 0};
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const MeshVertex &va = m.vertices[m.indices[i]], &vb = m.vertices[m.indices[i + 1]],
                             &vc = m.vertices[m.indices[i + 2]];
            const Vec3 a = va.position, b = vb.position, d = vc.position;
            const float area = dot(cross(b - a, d - a), up);
            EXPECT_GT(area, 0) << "triangle " << i / 3;
            auto side = [&p, &up](Vec3 u, Vec3 v) { return dot(cross(v - u, p - u), up); };
            const float wa = side(b, d), wb = side(d, a), wc = side(a, b);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            ++c.count;
            c.layers = (wa * va.layers + wb * vb.layers + wc * vc.layers) / area;
        }
        return c;
    };
    float previous = meshes::kBlobLayers + 1;
    for (float r : {0.02f, 0.1f, 0.2f, 0.3f, 0.4f, 0.47f}) {
        const Cover c = cover(r * 0.8f, r * 0.6f);
        EXPECT_EQ(c.count, 1) << "at radius " << r;
        EXPECT_LT(c.layers, previous) << "at radius " << r;
        previous = c.layers;
    }
    EXPECT_NEAR(cover(0.001f, 0.001f).layers, meshes::kBlobLayers, 0.05f);
    EXPECT_LT(previous, 0.3f);
    EXPECT_EQ(cover(0.6f, 0.0f).count, 0);
}

// ---- batches ------------------------------------------------------------------------------

struct BatchFixture : ::testing::Test {
    View view;
    std::vector<FrameScene::MeshItem> items;
    BatchBuilder batches;

    FrameScene::MeshItem& add(MeshShape shape, Vec3 at, float alpha = 1, Vec3 size = {1, 1, 1}) {
        FrameScene::MeshItem& m = items.emplace_back();
        m.shape = static_cast<int>(shape);
        m.model = Mat4::trs(at, Quat{}, size);
        m.color = Color{0.2f, 0.4f, 0.6f, alpha};
        return m;
    }
    void build() { batches.build(items, view.batchView()); }
    /// z of each instance of a batch, in draw order.
    std::vector<float> depths(const DrawBatch& b) const {
        std::vector<float> z;
        for (uint32_t i = b.first; i < b.first + b.count; ++i)
            z.push_back(batches.instances()[i].model[14]);
        return z;
    }
};

TEST_F(BatchFixture, OpaqueMeshesGoOneDrawPerKindNearestFirst) {
    add(MeshShape::Box, {0, 1, 9});
    add(MeshShape::Sphere, {0, 1, 3.5f}, 1, {0.5f, 0.5f, 0.5f});
    add(MeshShape::Box, {0, 1, 3});
    add(MeshShape::Sphere, {0, 1, 2}, 1, {0.5f, 0.5f, 0.5f});
    add(MeshShape::Box, {0, 1, 6});
    // Mirrored by a negative scale: the same box, but its triangles wind the other way.
    add(MeshShape::Box, {0, 1, 4}, 1, {-1, 1, 1});
    build();

    ASSERT_EQ(batches.opaque().size(), 3u);
    const DrawBatch &spheres = batches.opaque()[0], &boxes = batches.opaque()[1],
                    &mirrored = batches.opaque()[2];
    EXPECT_EQ(spheres.mesh.shape, static_cast<int>(MeshShape::Sphere));
    EXPECT_EQ(depths(spheres), (std::vector<float>{2, 3.5f}));
    EXPECT_EQ(boxes.mesh.shape, static_cast<int>(MeshShape::Box));
    EXPECT_FALSE(boxes.mirrored);
    EXPECT_EQ(depths(boxes), (std::vector<float>{3, 6, 9}));
    EXPECT_TRUE(mirrored.mirrored);
    EXPECT_EQ(depths(mirrored), (std::vector<float>{4}));
    EXPECT_TRUE(batches.transparent().empty());
    EXPECT_EQ(batches.instances().size(), items.size());
}

TEST_F(BatchFixture, SeeThroughMeshesKeepTheirFarToNearOrderAcrossKinds) {
    struct Case {
        const char* name;
        std::vector<std::pair<MeshShape, float>> meshes;        ///< shape and z, any order
        std::vector<std::pair<int, std::vector<float>>> draws;  ///< shape and z of each draw
    };
    const int box = 0, sphere = 2;
    const Case cases[] = {
        {"one kind, one draw",
         {{MeshShape::Box, 3}, {MeshShape::Box, 8}, {MeshShape::Box, 5}},
         {{box, {8, 5, 3}}}},
        {"another kind between splits the run",
         {{MeshShape::Box, 8}, {MeshShape::Sphere, 5}, {MeshShape::Box, 3}},
         {{box, {8}}, {sphere, {5}}, {box, {3}}}},
        {"neighbours of a kind share",
         {{MeshShape::Sphere, 2}, {MeshShape::Box, 9}, {MeshShape::Box, 7}},
         {{box, {9, 7}}, {sphere, {2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items.clear();
        for (auto [shape, z] : c.meshes) add(shape, {0, 1, z}, 0.5f);
        add(MeshShape::Box, {0, 1, 4});  // an opaque one never joins them
        build();
        ASSERT_EQ(batches.transparent().size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(batches.transparent()[i].mesh.shape, c.draws[i].first);
            EXPECT_EQ(depths(batches.transparent()[i]), c.draws[i].second);
        }
        ASSERT_EQ(batches.opaque().size(), 1u);
        EXPECT_EQ(batches.opaque()[0].count, 1u);
    }
}

TEST_F(BatchFixture, OutOfViewMeshesAreLeftOutButTheirOutlineStays) {
    add(MeshShape::Box, {0, 1, 5});
    FrameScene::MeshItem& behind = add(MeshShape::Box, {0, 1, -5});
    behind.outlineWidth = 7;
    add(MeshShape::Box, {-30, 1, 5});
    build();
    EXPECT_EQ(batches.culledCount(), 2u);
    ASSERT_EQ(batches.opaque().size(), 1u);
    EXPECT_EQ(depths(batches.opaque()[0]), (std::vector<float>{5}));
    ASSERT_EQ(batches.outlines().size(), 1u);
    EXPECT_EQ(depths(batches.outlines()[0]), (std::vector<float>{-5}));
}

TEST_F(BatchFixture, AShadowUnderAnOutlinedObjectIsNotOutlined) {
    FrameScene::MeshItem& body = add(MeshShape::Box, {0, 1, 5});
    body.outlineWidth = 7;
    FrameScene::MeshItem& shadow = add(MeshShape::Blob, {0, 0.01f, 5}, 0.2f, {3, 1, 1});
    shadow.outlineWidth = 7;  // as under an outlined shelf
    build();
    ASSERT_EQ(batches.outlines().size(), 1u);
    EXPECT_EQ(batches.outlines()[0].mesh.shape, static_cast<int>(MeshShape::Box));
    ASSERT_EQ(batches.transparent().size(), 1u);
    EXPECT_EQ(batches.transparent()[0].mesh.shape, static_cast<int>(MeshShape::Blob));
}

TEST_F(BatchFixture, OutlinesGroupByMeshWidthAndColour) {
    const Color yellow = Color::rgb(255, 214, 64), red = Color::rgb(255, 0, 0);
    auto outlined = [&](MeshShape shape, float z, float width, Color c) {
        FrameScene::MeshItem& m = add(shape, {0, 1, z});
        m.outlineWidth = width;
        m.outlineColor = c;
    };
    outlined(MeshShape::Box, 3, 7, yellow);
    outlined(MeshShape::Box, 4, 7, yellow);
    outlined(MeshShape::Box, 5, 7, red);
    outlined(MeshShape::Box, 6, 3, yellow);
    outlined(MeshShape::Cylinder, 7, 7, yellow);
    add(MeshShape::Box, {0, 1, 8});  // no outline
    build();
    std::map<std::tuple<int, float, float>, uint32_t> groups;  // shape, width, red -> count
    for (const DrawBatch& b : batches.outlines())
        groups[{b.mesh.shape, b.outlineWidth, b.outlineColor.g}] += b.count;
    ASSERT_EQ(batches.outlines().size(), 4u);
    EXPECT_EQ((groups[{0, 7.0f, yellow.g}]), 2u);
    EXPECT_EQ((groups[{0, 7.0f, red.g}]), 1u);
    EXPECT_EQ((groups[{0, 3.0f, yellow.g}]), 1u);
    EXPECT_EQ((groups[{1, 7.0f, yellow.g}]), 1u);
}

TEST_F(BatchFixture, InstancesCarryColourEmissionAndNormalsThatStayPerpendicular) {
    FrameScene::MeshItem& m = add(MeshShape::Box, {1, 1, 5});
    m.model = Mat4::trs({1, 1, 5}, Quat::euler(20, 35, 10), {3.0f, 0.5f, 1.5f});
    m.color = Color{0.9f, 0.1f, 0.3f, 1};
    m.emission = 0.55f;
    build();
    ASSERT_EQ(batches.instances().size(), 1u);
    const MeshInstance& inst = batches.instances()[0];
    EXPECT_FLOAT_EQ(inst.color[0], 0.9f);
    EXPECT_FLOAT_EQ(inst.color[1], 0.1f);
    EXPECT_FLOAT_EQ(inst.color[2], 0.3f);
    EXPECT_FLOAT_EQ(inst.emission, 0.55f);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(inst.model[i], m.model.m[i]);
    // A face's normal, through the normal matrix, stays perpendicular to the face's edges as
    // the object's scale stretches them, and points the same way out.
    auto normalOf = [&](Vec3 n) {
        const float* k = inst.normal;
        return Vec3{k[0] * n.x + k[3] * n.y + k[6] * n.z, k[1] * n.x + k[4] * n.y + k[7] * n.z,
                    k[2] * n.x + k[5] * n.y + k[8] * n.z};
    };
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int f = 0; f < 3; ++f) {
        Vec3 n = normalOf(axes[f]).normalized();
        for (int e = 0; e < 3; ++e)
            if (e != f) {
                EXPECT_NEAR(dot(n, m.model.transformDir(axes[e]).normalized()), 0, 1e-5f);
            }
        EXPECT_GT(dot(n, m.model.transformDir(axes[f])), 0);
    }
}

// ---- world text behind walls ------------------------------------------------------------------

TEST(RenderTextOcclusion, ALargeBoxBetweenEyeAndTextHidesItItsOwnBoardAndSmallPartsDoNot) {
    FrameScene scene;
    auto box = [&scene](Vec3 at, Vec3 size, Quat turn = Quat{}, float alpha = 1) {
        FrameScene::MeshItem& m = scene.meshes.emplace_back();
        m.shape = static_cast<int>(MeshShape::Box);
        m.model = Mat4::trs(at, turn, size);
        m.color = Color{0.5f, 0.5f, 0.5f, alpha};
    };
    box({0, 1.5f, 5}, {4, 3, 0.25f}, Quat::axisAngle(Vec3::up(), 20));  // a wall, turned
    box({5, 1.5f, 8}, {1, 1, 0.04f});                                   // a poster's board
    box({-4.5f, 1.5f, 6}, {0.3f, 0.3f, 0.3f});                          // an item: too small
    box({-3, 1.5f, 4}, {2, 2, 0.1f}, Quat{}, 0.4f);                     // see-through
    TextOccluders occluders;
    occluders.collect(scene);
    const Vec3 eye{0, 1.6f, 0};
    struct Case {
        Vec3 text;
        bool hidden;
    };
    for (const Case& c :
         {Case{{0, 1.6f, 9}, true}, Case{{0.5f, 1.2f, 6}, true}, Case{{0, 1.6f, 4}, false},
          Case{{5, 1.5f, 7.96f}, false}, Case{{-6, 1.5f, 8}, false}, Case{{-6, 1.5f, 12}, false},
          Case{{6, 1.5f, 4.5f}, false}}) {
        SCOPED_TRACE(std::to_string(c.text.x) + " " + std::to_string(c.text.z));
        EXPECT_EQ(occluders.hides(eye, c.text), c.hidden);
    }
    // Past the small item and the see-through pane both: nothing hides it.
    EXPECT_FALSE(occluders.hides(eye, {-6, 1.5f, 8}));
    // Behind the poster's board it is hidden: a text on a board's far side does not show.
    EXPECT_TRUE(occluders.hides(eye, {5, 1.5f, 8.2f}));
}

// ---- from the live scene ------------------------------------------------------------------

/// The batches are made again each frame from what the live scene shows, so a mesh that moves
/// moves its instance, and one that is hidden, switched off or destroyed leaves its draw.
TEST(RenderSceneBatches, ChangesInTheSceneReachTheNextFramesDraws) {
    World world;
    world.registerScene("store", [](Scene&) {});
    world.loadScene("store");
    GameObject& camObj = world.createObject("Camera");
    Camera& cam = camObj.addComponent<Camera>();
    camObj.setLocalPosition({0, 1.6f, 0});
    GameObject& shelf = world.createObject("Shelf");
    shelf.setLocalPosition({0, 0, 6});
    shelf.addComponent<MeshRenderer>(MeshShape::Box, Color::rgb(150, 108, 72));
    GameObject& item = shelf.createChild("Item");
    item.setLocalPosition({0.5f, 1, 0});
    MeshRenderer& itemMesh =
        item.addComponent<MeshRenderer>(MeshShape::Sphere, Color::rgb(40, 90, 200));
    GameObject& lamp = world.createObject("Lamp");
    lamp.setLocalPosition({0, 3, 4});
    lamp.addComponent<MeshRenderer>(MeshShape::Cylinder, Color::rgb(255, 250, 236));
    world.tick(1.0f / 60.0f);

    FrameScene scene;
    BatchBuilder batches;
    auto frame = [&] {
        scene.collect(world);
        BatchView v;
        Mat4 proj = cam.projectionMatrix(kScreen.x / kScreen.y);
        v.viewProj = proj * cam.viewMatrix();
        v.eye = camObj.position();
        v.pixelsPerMetre = proj.at(1, 1) * kScreen.y * 0.5f;
        batches.build(scene.meshes, v);
    };
    /// World positions of the instances of one shape, in draw order.
    auto drawn = [&](MeshShape shape) {
        std::vector<Vec3> at;
        for (const DrawBatch& b : batches.opaque())
            if (b.mesh.shape == static_cast<int>(shape))
                for (uint32_t i = b.first; i < b.first + b.count; ++i) {
                    const float* m = batches.instances()[i].model;
                    at.push_back({m[12], m[13], m[14]});
                }
        return at;
    };

    frame();
    EXPECT_EQ(drawn(MeshShape::Box), (std::vector<Vec3>{{0, 0, 6}}));
    EXPECT_EQ(drawn(MeshShape::Sphere), (std::vector<Vec3>{{0.5f, 1, 6}}));
    EXPECT_EQ(drawn(MeshShape::Cylinder).size(), 1u);

    shelf.setLocalPosition({1, 0, 7});  // the item goes with it
    frame();
    EXPECT_EQ(drawn(MeshShape::Box), (std::vector<Vec3>{{1, 0, 7}}));
    EXPECT_EQ(drawn(MeshShape::Sphere), (std::vector<Vec3>{{1.5f, 1, 7}}));

    itemMesh.setEnabled(false);
    frame();
    EXPECT_TRUE(drawn(MeshShape::Sphere).empty());
    itemMesh.setEnabled(true);
    shelf.setActive(false);
    frame();
    EXPECT_TRUE(drawn(MeshShape::Box).empty());
    EXPECT_TRUE(drawn(MeshShape::Sphere).empty());
    shelf.setActive(true);
    world.destroy(&lamp);
    world.tick(1.0f / 60.0f);
    frame();
    EXPECT_TRUE(drawn(MeshShape::Cylinder).empty());
    EXPECT_EQ(drawn(MeshShape::Sphere).size(), 1u);
    EXPECT_EQ(batches.instances().size(), 2u);
}

}  // namespace
}  // namespace sg
