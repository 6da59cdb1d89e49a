// The renderer's pure parts: primitive meshes, the view's winding, UI layout and text breaking,
// the UI's press handling (with a headless ImGui context) and PNG writing.

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/object/World.h"
#include "platform/render/Meshes.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiLayout.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Widgets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace sg {
namespace {

// ---- meshes -------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    MeshData mesh;
    // True when the surface encloses a volume. Such a shape must not be flagged two-sided, and the
    // watertightness test skips shapes where this is false, because a sheet's border edges have no
    // neighbour.
    bool closed;
    float area;  ///< expected surface area of the unit shape
};

/// Surface of a spheroid with equator radius a and polar radius c < a.
float oblateArea(float a, float c) {
    // The eccentricity of the profile. It must be above zero because the formula divides by it,
    // hence c < a strictly; with c equal to a the result would be not a number. For a = 0.5 and c
    // = 0.25, e is about 0.866 and the area about 2.17.
    float e = std::sqrt(1 - c * c / (a * a));
    return 2 * kPi * a * a * (1 + (1 - e * e) / e * std::atanh(e));
}

// The meshes shared by the general shape tests, with areas worked out by hand for a bounding size
// of 1. The cylinder is a side of pi * 1 * 1 plus two discs of radius 0.5. The capsule with caps
// 0.25 high keeps a straight part 0.5 high, which gives pi * 0.5, and its two caps together make
// one flattened spheroid. The round capsule states pi directly, since the spheroid formula does
// not cover equal radii.
std::vector<ShapeCase> shapes() {
    return {
        {"box", meshes::box(), true, 6.0f},
        {"box in cells", meshes::gridBox(3, 1, 5), true, 6.0f},
        {"cylinder", meshes::cylinder(), true, kPi * 1.0f + 2.0f * kPi * 0.25f},
        {"sphere", meshes::sphere(), true, kPi},
        {"capsule", meshes::capsule(0.25f), true, kPi * 0.5f + oblateArea(0.5f, 0.25f)},
        {"round capsule", meshes::capsule(0.5f), true, kPi},  // no straight part: a sphere
        {"plane", meshes::plane(), false, 1.0f},
        {"quad", meshes::quad(), false, 1.0f},
    };
}

using PosKey = std::tuple<long, long, long>;
// Rounds a position to a grid of 1/10000, so 0.5 becomes 5000. Corners that are stored several
// times, once for each face normal, then compare equal despite small rounding differences, and the
// tuple gives the ordering that sorting and map lookups need.
PosKey key(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Checks each mesh vertex by vertex for bounds and directions, then triangle by triangle for
// winding and total area. The summed area catches missing or doubled faces that the bounds alone
// would let through.
TEST(RenderMeshes, ShapesFillTheUnitCubeAndFaceOutwards) {
    for (const ShapeCase& c : shapes()) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        EXPECT_EQ(m.twoSided, !c.closed);
        // Both start beyond the opposite side of the half-unit cube, so the first vertex replaces
        // them.
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const MeshVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
            EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
            EXPECT_NEAR(v.outline.length(), 1.0f, 1e-4f);
            // The position doubles as the direction from the mesh's centre. A vertex exactly at
            // the origin would give zero and fail, so a mesh added to the list needs its vertices
            // away from the centre.
            EXPECT_GT(dot(v.outline, v.position), 0.0f) << "outline must point away";
        }
        for (float e : {hi.x, hi.y, hi.z, -lo.x, -lo.y, -lo.z}) EXPECT_LE(e, 0.5f + 1e-4f);
        // The full width is required along x alone, because the plane has no extent in y and the
        // quad none in z.
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-3f);
        float area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &d = m.vertices[m.indices[i + 2]];
            // The cross product gives both results at once: its direction follows the order of the
            // indices, and its length is twice the triangle's area.
            Vec3 n = cross(b.position - a.position, d.position - a.position);
            area += 0.5f * n.length();
            // Counter-clockwise around the outward normal.
            EXPECT_GT(dot(n, a.normal + b.normal + d.normal), 0.0f);
        }
        // Flat triangles inscribed in a curved surface cover slightly less than the true area, so
        // the tolerance is two percent of the expected value and not an absolute amount.
        EXPECT_NEAR(area, c.area, c.area * 0.02f);
    }
    // These two sheets are told apart by the axis they face: the plane lies flat and faces up, the
    // quad stands and faces along positive z.
    EXPECT_NEAR(meshes::plane().vertices[0].normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(meshes::quad().vertices[0].normal.z, 1.0f, 1e-6f);
}

TEST(RenderMeshes, ABoxInCellsHasTheCellsAskedForAndOneCellIsThePlainBox) {
    // The last row shows both ends of the clamping: 0 and -3 become 1, and 99 becomes 24.
    const struct {
        int x, y, z;
        int cx, cy, cz;  ///< the counts after clamping
    } cases[] = {{1, 1, 1, 1, 1, 1}, {13, 1, 17, 13, 1, 17}, {0, -3, 99, 1, 1, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y) + "x" + std::to_string(c.z));
        MeshData m = meshes::gridBox(c.x, c.y, c.z);
        // Opposite faces have the same grid, hence the factor of two. For 13 x 1 x 17 that is 2 *
        // (13 + 17 + 221) = 502 cells, and at two triangles a cell 3012 indices.
        const size_t cells = static_cast<size_t>(2 * (c.cx * c.cy + c.cy * c.cz + c.cz * c.cx));
        EXPECT_EQ(m.indices.size(), cells * 6);
        EXPECT_LE(m.vertices.size(), 65536u) << "indices are 16-bit";
    }
    // One cell each way is the plain box: the same triangles, wound the same way.
    auto triangles = [](const MeshData& m) {
        // Reduces a mesh to a list of triangles by corner position, so that two meshes compare
        // equal even if they number their vertices or order their triangles differently.
        std::vector<std::tuple<PosKey, PosKey, PosKey>> out;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            PosKey t[3] = {key(m.vertices[m.indices[i]].position),
                           key(m.vertices[m.indices[i + 1]].position),
                           key(m.vertices[m.indices[i + 2]].position)};
            int first = 0;  // rotated to start at the smallest corner: the winding stays
            for (int k = 1; k < 3; ++k)
                if (t[k] < t[first]) first = k;
            out.emplace_back(t[first], t[(first + 1) % 3], t[(first + 2) % 3]);
        }
        // The order in which faces were emitted must not matter, only which triangles exist.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(triangles(meshes::gridBox(1, 1, 1)), triangles(meshes::box()));
    // The outline of a box in cells pushes out exactly like the plain box's corners.
    for (const MeshVertex& v : meshes::gridBox(4, 2, 3).vertices) {
        // Picks the corner of the octant the vertex lies in. A coordinate of exactly zero, as in
        // the middle of four cells, counts as the positive side, so the mesh has to break that tie
        // the same way.
        Vec3 corner{v.position.x < 0 ? -0.5f : 0.5f, v.position.y < 0 ? -0.5f : 0.5f,
                    v.position.z < 0 ? -0.5f : 0.5f};
        EXPECT_LT((v.outline - corner.normalized()).length(), 1e-5f);
    }
}

// Works on positions, not on vertex indices: a hard edge has separate vertices for each face, and
// by index the neighbouring triangles would seem unconnected.
TEST(RenderMeshes, ClosedShapesAreWatertightAndTheOutlineHullStaysClosed) {
    for (const ShapeCase& c : shapes()) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        // Every directed edge must meet its reverse exactly once: no holes, no flipped faces.
        std::map<std::pair<PosKey, PosKey>, int> edges;
        const MeshData& m = c.mesh;
        for (size_t i = 0; i < m.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                // The three sides are taken in winding order, the last one running from corner 2
                // back to corner 0. Two neighbours wound alike cross their common side in opposite
                // directions.
                PosKey a = key(m.vertices[m.indices[i + static_cast<size_t>(k)]].position);
                PosKey b =
                    key(m.vertices[m.indices[i + static_cast<size_t>((k + 1) % 3)]].position);
                ++edges[{a, b}];
            }
        for (const auto& [e, n] : edges) {
            EXPECT_EQ(n, 1);
            auto back = edges.find({e.second, e.first});
            EXPECT_TRUE(back != edges.end() && back->second == 1);
        }
        // Vertices at one position push out the same way, or the outline would split there.
        std::map<PosKey, Vec3> dirs;
        for (const MeshVertex& v : m.vertices) {
            // The first vertex at a position sets the direction; emplace leaves that entry alone
            // for later ones, which are then compared with it.
            auto [it, fresh] = dirs.emplace(key(v.position), v.outline);
            if (!fresh) {
                EXPECT_LT((it->second - v.outline).length(), 1e-4f);
            }
        }
    }
}

TEST(RenderMeshes, CapsuleCapsStayRoundUnderTheObjectsScale) {
    // Width and height of the scaled object. For 1.0 x 2.0 the cap radius is 0.5 and the upper
    // cap's centre sits at y = 0.5. The last pair has no straight part, so its centre is the
    // origin.
    const Vec2 sizes[] = {{0.5f, 1.8f}, {1.0f, 2.0f}, {0.3f, 0.6f}, {1.0f, 1.0f}};
    for (Vec2 s : sizes) {
        SCOPED_TRACE(std::to_string(s.x) + " x " + std::to_string(s.y));
        float cap = meshes::capsuleCapHeight(s.x, s.y);
        // The cap height goes through its key and back before the mesh is built, so any precision
        // lost in the key counts against the three percent allowed below.
        MeshData m = meshes::capsule(meshes::capsuleCapHeightForKey(meshes::capsuleKey(cap)));
        float r = s.x * 0.5f;
        Vec3 topCentre{0, s.y * 0.5f - r, 0};
        for (const MeshVertex& v : m.vertices) {
            Vec3 p{v.position.x * s.x, v.position.y * s.y, v.position.z * s.x};
            // Skips the straight side and the lower cap; just the points above the upper cap's
            // centre have to lie on its sphere.
            if (p.y <= topCentre.y + 1e-3f) continue;
            EXPECT_NEAR((p - topCentre).length(), r, r * 0.03f);
        }
    }
    EXPECT_FLOAT_EQ(meshes::capsuleCapHeight(2.0f, 1.0f), 0.5f);  // wider than tall: ellipsoid
}

// ---- the view ------------------------------------------------------------------------------

TEST(RenderView, ClipSpaceMatchesPickingAndFrontFacesWindTheConfiguredWay) {
    // Projects a box corner by corner through the camera matrices, compares each pixel with the
    // camera's own picking function, then checks that the winding on screen agrees with which
    // faces look at the eye. Several poses are used so that a sign error cannot hide in a
    // symmetric view.
    World world;
    GameObject& camObj = world.createObject("Camera");
    Camera& cam = camObj.addComponent<Camera>();
    const Vec2 screen{1280, 720};
    struct Pose {
        float yaw, pitch;
    };
    for (Pose pose : {Pose{0, 0}, Pose{90, 15}, Pose{200, -25}, Pose{-45, 40}}) {
        SCOPED_TRACE(std::to_string(pose.yaw) + "/" + std::to_string(pose.pitch));
        camObj.setLocalPosition({1, 1.6f, -2});
        camObj.setLocalRotation(Quat::euler(pose.pitch, pose.yaw, 0));
        Mat4 viewProj = cam.projectionMatrix(screen.x / screen.y) * cam.viewMatrix();
        Vec3 ahead = camObj.position() + camObj.forward() * 4.0f;
        // The box is turned and scaled unevenly, but its half diagonal is just under 1 while its
        // centre is 4 units ahead. Every corner therefore stays in front of the eye, which the
        // division by w relies on.
        Mat4 model = Mat4::trs(ahead, Quat::euler(10, 30, 0), {1.5f, 0.8f, 1.0f});
        MeshData box = meshes::box();
        auto ndc = [&](Vec3 local) {
            Vec3 w = model.transformPoint(local);
            Vec4 c = viewProj.transform(Vec4{w.x, w.y, w.z, 1});
            // The third component carries w, not a depth; the checks below use x and y alone.
            return Vec3{c.x / c.w, c.y / c.w, c.w};
        };
        int facing = 0;
        for (size_t i = 0; i < box.indices.size(); i += 3) {
            Vec3 p[3], n;
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = box.vertices[box.indices[i + static_cast<size_t>(k)]];
                p[k] = ndc(v.position);
                // Overwritten for each corner, so the last one is kept. That is enough because the
                // three corners of a box triangle share one face normal.
                n = model.transformDir(v.normal);
                // The pixel the GL pipeline puts it at is where picking says it is.
                Vec3 world3 = model.transformPoint(v.position);
                Vec3 px = cam.worldToScreenPoint(world3, screen);
                EXPECT_NEAR((p[k].x + 1) * 0.5f * screen.x, px.x, 0.05f);
                // Normalised coordinates grow upwards while screen pixels grow downwards, hence
                // the flip in y that x does not have.
                EXPECT_NEAR((1 - p[k].y) * 0.5f * screen.y, px.y, 0.05f);
            }
            // One corner of the triangle, not its middle. Any point in the face's plane gives the
            // same sign for the test against the eye.
            Vec3 centre = model.transformPoint(box.vertices[box.indices[i]].position);
            bool towardsEye = dot(n, camObj.position() - centre) > 0;
            // Twice the signed area of the projected triangle; the sign holds the winding.
            float area =
                (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            // A face seen edge-on projects to almost a line, and rounding would then decide its
            // sign.
            if (std::fabs(area) < 1e-6f) continue;
            if (towardsEye) ++facing;
            // GL's counter-clockwise is a positive area in normalised device coordinates.
            EXPECT_EQ(towardsEye, kFrontFacesClockwise ? area < 0 : area > 0);
        }
        // Makes sure that some face did look at the camera, or the winding check could pass
        // without having tested a front face.
        EXPECT_GT(facing, 0);
    }
}

TEST(RenderView, TheFrameIsDrawnFromTheCameraThatCameraCurrentNames) {
    // One camera to create. The defaults describe a visible camera on an object of its own, so a
    // case spells out only what differs.
    struct Cam {
        int32_t depth;
        bool enabled = true, parentActive = true, secondOnSameObject = false;
    };
    const struct {
        const char* name;
        std::vector<Cam> cams;
        int expected;  // index into cams, -1 for none
    } cases[] = {
        {"one camera", {{0}}, 0},
        {"the deepest", {{0}, {2}, {1}}, 1},
        {"the deepest is switched off", {{0}, {2, false}, {1}}, 2},
        {"the deepest is under a hidden parent", {{0}, {2, true, false}, {1}}, 2},
        {"equal depths: the first in scene order", {{1}, {1}, {0}}, 0},
        {"none switched on", {{0, false}, {3, false}}, -1},
        // An object's first camera stands for it, switched off or not.
        {"a second camera on a switched-off one's object",
         {{0}, {1, false}, {5, true, true, true}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        std::vector<Camera*> made;
        GameObject* last = nullptr;
        for (const Cam& k : c.cams) {
            GameObject* o = nullptr;
            if (k.secondOnSameObject) {
                // Reuses the object of the entry before, so the first entry of a case must not set
                // this flag. The entry's parentActive has no effect here, as no new parent is
                // made.
                o = last;
            } else {
                GameObject& parent = world.createObject("Rig");
                // The parent is switched off, not the camera's object, so the case depends on
                // visibility being inherited.
                parent.setActive(k.parentActive);
                o = &parent.createChild("Camera");
            }
            Camera& cam = o->addComponent<Camera>();
            cam.depth = k.depth;
            cam.setEnabled(k.enabled);
            made.push_back(&cam);
            last = o;
        }
        FrameScene frame;
        frame.collect(world);
        Camera* expected = c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)];
        // Both answers are compared with the same expectation: the camera game code would ask for
        // and the one the collected frame is drawn from must not differ.
        EXPECT_EQ(Camera::current(), expected);
        EXPECT_EQ(frame.camera, expected);
    }
}

// ---- layout --------------------------------------------------------------------------------

TEST(RenderUiLayout, ChildRectsMatchUIRectScreenRect) {
    World world;
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<UIRect>().stretch(50, 50, 50, 50);  // ignored: children use the screen
    GameObject& panel = canvas.createChild("Panel");
    panel.addComponent<UIRect>().place({1, 0}, {-200, 150}, {300, 200});
    GameObject& inner = panel.createChild("Inner");
    inner.addComponent<UIRect>().stretch(10, 20, 30, 40);
    GameObject& group = inner.createChild("Group");  // no UIRect: children use the screen
    GameObject& leaf = group.createChild("Leaf");
    leaf.addComponent<UIRect>().place({0.5f, 1}, {0, -20}, {80, 40});
    GameObject& dot = inner.createChild("Dot");
    dot.addComponent<UIRect>().place({0.25f, 0.5f}, {0, 0}, {0, 0});

    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{800, 1280}}) {
        // The scale depends on the height alone, so the portrait screen in the list checks that
        // width does not enter into it.
        float scale = screen.y / kUIReferenceHeight;
        Rect s{0, 0, screen.x, screen.y};
        Rect p = ui::childRect(s, panel.getComponent<UIRect>(), scale);
        // Each rectangle is fed to the next level down, as a walk through the tree would do it.
        // The leaf starts again from the whole screen because its direct parent has no UIRect.
        Rect in = ui::childRect(p, inner.getComponent<UIRect>(), scale);
        Rect lf = ui::childRect(s, leaf.getComponent<UIRect>(), scale);
        Rect dt = ui::childRect(in, dot.getComponent<UIRect>(), scale);
        for (auto [mine, obj] : {std::pair{p, &panel}, {in, &inner}, {lf, &leaf}, {dt, &dot}}) {
            Rect want = UIRect::screenRect(*obj, screen);
            SCOPED_TRACE(obj->name());
            EXPECT_FLOAT_EQ(mine.x, want.x);
            EXPECT_FLOAT_EQ(mine.y, want.y);
            EXPECT_FLOAT_EQ(mine.w, want.w);
            EXPECT_FLOAT_EQ(mine.h, want.h);
        }
    }
}

TEST(RenderUiLayout, SliderMapsBetweenPositionAndValue) {
    Rect r{100, 50, 300, 40};
    ui::SliderGeometry g = ui::sliderGeometry(r);
    // The handle's travel is inset at both ends of the widget, so positions within those margins
    // count as the end values.
    EXPECT_GT(g.x0, r.x);
    EXPECT_LT(g.x1, r.x + r.w);
    struct Case {
        float x, min, max, want;
    };
    const float mid = (g.x0 + g.x1) * 0.5f;
    // Halfway between 5 and 50 is 27.5. Positions beyond the track clamp to its ends, a range from
    // 10 down to 0 runs backwards, and a range of 3 to 3 has one possible value.
    for (Case c : {Case{g.x0, 5, 50, 5}, Case{g.x1, 5, 50, 50}, Case{mid, 5, 50, 27.5f},
                   Case{r.x - 100, 5, 50, 5}, Case{r.x + 999, 5, 50, 50}, Case{g.x0, 10, 0, 10},
                   Case{g.x1, 10, 0, 0}, Case{mid, 3, 3, 3}}) {
        EXPECT_FLOAT_EQ(ui::sliderValueAt(g, c.x, c.min, c.max), c.want) << c.x;
        // Goes from value to fraction to position and back. An empty range is left out because its
        // fraction is fixed at 0 and says nothing about the value.
        if (c.min != c.max) {
            float t = ui::sliderFraction(c.want, c.min, c.max);
            EXPECT_NEAR(ui::sliderValueAt(g, g.x0 + (g.x1 - g.x0) * t, c.min, c.max), c.want,
                        1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(ui::sliderFraction(3, 3, 3), 0.0f);
    ui::SliderGeometry tiny = ui::sliderGeometry({0, 0, 2, 40});
    EXPECT_FLOAT_EQ(ui::sliderValueAt(tiny, 1, 0, 1), 0.0f);  // no travel, no division by zero
}

TEST(RenderUiLayout, TextBreaksIntoLinesThatFit) {
    // 10 pixels per code point.
    struct Case {
        const char* text;
        bool wrap;
        float width;
        std::vector<std::string> lines;
    };
    // Spaces at a break vanish, and a word wider than the line is cut: at five characters a line
    // "abcdefghijkl" gives "abcde" and "fghij", and the rest, "kl", still has room for " b". With
    // a width of 0 each line takes one code point, so the layout still ends. A final newline
    // yields an empty last line, and without wrapping just newlines break.
    const std::vector<Case> cases = {
        {"hello world", true, 200, {"hello world"}},
        {"hello world", true, 60, {"hello", "world"}},
        {"hello   world", true, 70, {"hello", "world"}},
        {"a abcdefghijkl b", true, 50, {"a", "abcde", "fghij", "kl b"}},
        {"one\ntwo three", true, 70, {"one", "two", "three"}},
        {"one\ntwo three", false, 10, {"one", "two three"}},
        {"", true, 100, {""}},
        {"line\n", true, 100, {"line", ""}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         true,
         30,
         {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
        {"abc", true, 0, {"a", "b", "c"}},
    };
    // Shared by all cases, so the layout must replace what an earlier call left here; stale lines
    // would fail the size check.
    std::vector<ui::TextLine> lines;
    for (const Case& c : cases) {
        std::string_view text(c.text);
        SCOPED_TRACE(std::string(text) + " @" + std::to_string(c.width));
        // Takes byte offsets but counts code points, so a two-byte character is 10 wide, not 20.
        // Cutting inside one would show up as a wrong line.
        auto measure = [&](size_t b, size_t e) {
            float n = 0;
            for (size_t i = b; i < e; i = ui::nextCodePoint(text, i)) n += 10;
            return n;
        };
        float widest = ui::layoutText(text, c.wrap, c.width, measure, lines);
        ASSERT_EQ(lines.size(), c.lines.size());
        float most = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string got(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
            while (!got.empty() && got.back() == ' ') got.pop_back();
            EXPECT_EQ(got, c.lines[i]);
            // The reported width leaves out trailing spaces, even where the line's byte range
            // still includes them. Centred or right-aligned text would otherwise shift.
            EXPECT_FLOAT_EQ(lines[i].width, measure(lines[i].begin, lines[i].begin + got.size()));
            most = std::max(most, lines[i].width);
        }
        EXPECT_FLOAT_EQ(widest, most);
    }
}

// ---- UI presses ----------------------------------------------------------------------------

/// A UI drawn into a headless ImGui context (no window, no GL), then pressed by pointers.
class UiPressTest : public ::testing::Test {
protected:
    // The tests press at the same numbers they place widgets with, which works as long as this
    // height gives a layout scale of 1.
    static constexpr Vec2 kScreen{1280, 720};

    // The order matters: the ImGui context comes first, then its display size and time step, which
    // a window backend would normally supply, then the renderer and its fonts. Clearing the ini
    // file name keeps ImGui from reading or writing saved settings.
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kScreen.x, kScreen.y);
        io.DeltaTime = 1.0f / 60.0f;
        ui = std::make_unique<UiRenderer>();
        ui->prepareFonts(kScreen.y);
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<UIRect>();
    }
    void TearDown() override {
        // The renderer goes before the context, so that its destructor still runs with a live
        // ImGui context.
        ui.reset();
        ImGui::DestroyContext();
    }

    // Places a child by its centre, measured from the parent's {0, 0} corner, so coordinates of
    // nested widgets are relative to the widget around them.
    GameObject& widget(GameObject& parent, const char* name, Vec2 center, Vec2 size) {
        GameObject& o = parent.createChild(name);
        o.addComponent<UIRect>().place({0, 0}, center, size);
        return o;
    }
    // Builds a button 200 x 60 with an icon and a label as children, which lie over it and so test
    // that a press on a child reaches the button. The listener keeps a reference to the counter,
    // which must outlive the last press.
    Button& button(GameObject& parent, const char* name, Vec2 center, int& clicks) {
        GameObject& o = widget(parent, name, center, {200, 60});
        o.addComponent<Image>().color = Color::rgb(255, 176, 59);
        Button& b = o.addComponent<Button>();
        b.onClick.addListener([&clicks](std::string_view) { ++clicks; });
        GameObject& icon = widget(o, "Icon", {30, 30}, {40, 40});
        icon.addComponent<Image>().icon = "tag";
        GameObject& label = widget(o, "Label", {110, 30}, {140, 40});
        label.addComponent<Text>().text = name;
        return b;
    }
    // Runs one whole UI frame without showing it. The tests call this after each change to the
    // widgets and before the next press, so that the pointer meets the updated layout.
    void frame() {
        scene.collect(world);
        ImGui::NewFrame();
        ui->drawCanvases(scene, kScreen);
        ImGui::Render();
        ui->applyTextEdits();
    }
    // Sends a full press, move and release for one pointer. The result is that of the press alone:
    // whether the UI took it. It says nothing about a click, which the counters show.
    bool tap(int32_t id, Vec2 p, Vec2 releaseAt) {
        bool over = ui->pointer(PointerEvent::Press, id, p);
        ui->pointer(PointerEvent::Move, id, releaseAt);
        ui->pointer(PointerEvent::Release, id, releaseAt);
        return over;
    }

    World world;
    FrameScene scene;
    std::unique_ptr<UiRenderer> ui;
    // Owned by the world; valid for the whole test.
    GameObject* canvas = nullptr;
};

TEST_F(UiPressTest, ButtonsClickOnlyWhenPressedAndReleasedOnThemAndVisible) {
    int clicks = 0, other = 0;
    Button& ok = button(*canvas, "OK", {300, 300}, clicks);
    button(*canvas, "Other", {700, 300}, other);
    // Spans 240 to 360 in both directions, while the button spans 200 to 400 across. So x = 300 is
    // covered and x = 210 is not.
    GameObject& cover = widget(*canvas, "Cover", {300, 300}, {120, 120});
    cover.addComponent<Image>().color = Color::rgb(20, 20, 30, 0.9f);
    cover.setActive(false);
    frame();

    EXPECT_TRUE(tap(0, {300, 300}, {300, 300}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tap(0, {225, 295}, {225, 295}));  // on the button's icon: still the button
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(tap(0, {300, 300}, {700, 300}));  // slid off onto another button
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(tap(0, {600, 600}, {600, 600}));  // empty screen: the world's

    cover.setActive(true);  // a visible panel drawn later takes the press
    frame();
    EXPECT_TRUE(tap(0, {300, 300}, {300, 300}));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(tap(0, {210, 300}, {210, 300}));  // the uncovered part still works
    EXPECT_EQ(clicks, 3);

    // A disabled button still takes the press, so a tap on it does not fall through to the world;
    // it just does not click.
    ok.interactable = false;
    frame();
    EXPECT_TRUE(tap(0, {210, 300}, {210, 300}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiPressTest, CanvasesStackBySortOrderAndFingersPressIndependently) {
    int clicks = 0, close = 0;
    canvas->getComponent<Canvas>()->sortOrder = 1;
    button(*canvas, "Under", {300, 300}, clicks);
    GameObject& dialog = world.createObject("Dialog");
    Canvas& dialogCanvas = dialog.addComponent<Canvas>();
    dialog.addComponent<UIRect>();
    // Fills the whole screen, so once the dialog is on top a tap meant for the button underneath
    // lands here and is swallowed.
    GameObject& dim = widget(dialog, "Dim", {640, 360}, {1280, 720});
    dim.addComponent<Image>().color = Color::rgb(0, 0, 0, 0.5f);
    button(dialog, "Close", {640, 500}, close);

    // Made later, but its lower sort order puts the dialog underneath.
    frame();
    EXPECT_TRUE(tap(0, {300, 300}, {300, 300}));
    EXPECT_EQ(clicks, 1);
    dialogCanvas.sortOrder = 5;
    frame();
    EXPECT_TRUE(tap(0, {300, 300}, {300, 300}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tap(0, {640, 500}, {640, 500}));
    EXPECT_EQ(close, 1);

    dialog.setActive(false);
    frame();
    // Finger 1 holds the world (walking), finger 2 taps the button meanwhile.
    EXPECT_FALSE(ui->pointer(PointerEvent::Press, 1, {900, 600}));
    // Each pointer id keeps the target it pressed: finger 1 goes on belonging to the world while
    // finger 2 completes a click, and neither event stream changes the other's result.
    EXPECT_TRUE(ui->pointer(PointerEvent::Press, 2, {300, 300}));
    EXPECT_FALSE(ui->pointer(PointerEvent::Move, 1, {950, 600}));
    EXPECT_TRUE(ui->pointer(PointerEvent::Release, 2, {300, 300}));
    EXPECT_FALSE(ui->pointer(PointerEvent::Release, 1, {950, 600}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPressTest, SlidersFollowTheDragAndTellTheGame) {
    GameObject& o = widget(*canvas, "Price", {400, 200}, {300, 40});
    Slider& s = o.addComponent<Slider>();
    s.setRange(5, 50);
    // Set before the listeners are added, so this change is not among those counted at the end.
    s.setValue(20);
    std::vector<std::string> told, released;
    s.onValueChanged.addListener([&](std::string_view v) { told.emplace_back(v); });
    s.onRelease.addListener([&](std::string_view v) { released.emplace_back(v); });
    frame();
    // The track's widget runs from x = 250 to 550, so 251 lies in the left margin and gives the
    // minimum.
    EXPECT_TRUE(ui->pointer(PointerEvent::Press, 0, {251, 200}));
    EXPECT_FLOAT_EQ(s.value(), 5);
    EXPECT_TRUE(ui->pointer(PointerEvent::Move, 0, {900, 240}));  // off the track: still held
    EXPECT_FLOAT_EQ(s.value(), 50);
    EXPECT_TRUE(released.empty()) << "held, not let go";
    ui->pointer(PointerEvent::Release, 0, {900, 240});
    ASSERT_EQ(released.size(), 1u) << "let go once, off the track too";
    EXPECT_FLOAT_EQ(std::stof(released[0]), 50);
    // After the release the pointer no longer holds the slider, so a move elsewhere is not the
    // UI's and leaves the value alone.
    EXPECT_FALSE(ui->pointer(PointerEvent::Move, 0, {400, 600}));
    EXPECT_FLOAT_EQ(s.value(), 50);
    // One call for the press, from 20 to 5, and one for the drag, from 5 to 50. The release and
    // the later move changed nothing and told nothing.
    EXPECT_EQ(told.size(), 2u);

    s.interactable = false;
    frame();
    // On an enabled slider this spot would pull the value down towards 5; here the press is taken
    // but the value stays and no release is reported.
    EXPECT_TRUE(tap(0, {260, 200}, {260, 200}));
    EXPECT_FLOAT_EQ(s.value(), 50);
    EXPECT_EQ(released.size(), 1u);
}

// ---- screenshots ---------------------------------------------------------------------------

TEST(RenderScreenshot, WritesRowsTopFirst) {
    // Width and height differ, so a mix-up of the two would show in the size read back.
    const int w = 2, h = 3;
    // Three bytes a pixel. Red encodes the row as 0, 100 or 200 and green the column as 0 or 200,
    // so each pixel read back tells where it came from.
    std::vector<uint8_t> bottomUp;
    for (int row = 0; row < h; ++row)  // row 0 is the bottom of the frame
        for (int x = 0; x < w; ++x)
            bottomUp.insert(bottomUp.end(),
                            {static_cast<uint8_t>(row * 100), static_cast<uint8_t>(x * 200), 7});
    auto path = std::filesystem::temp_directory_path() / "sg_render_shot_test.png";
    std::string error;
    ASSERT_TRUE(writePngBottomUp(path.string(), w, h, bottomUp, error)) << error;
    int rw = 0, rh = 0, n = 0;
    // Asks for three channels whatever the file holds, which keeps the pixel stride below at 3.
    // PNG is lossless, so the values can be compared exactly.
    unsigned char* px = stbi_load(path.string().c_str(), &rw, &rh, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (y * w + x) * 3;
            // The image's top row, y = 0, must hold red 200, which is the last row of the buffer.
            EXPECT_EQ(p[0], (h - 1 - y) * 100) << "row " << y;
            EXPECT_EQ(p[1], x * 200);
        }
    stbi_image_free(px);
    std::filesystem::remove(path);

    EXPECT_FALSE(writePngBottomUp("/nonexistent-dir/x.png", w, h, bottomUp, error));
    EXPECT_FALSE(error.empty());
    // Five bytes cannot fill 2 x 3 pixels of three bytes, which need 18, so the call has to refuse
    // the buffer.
    EXPECT_FALSE(writePngBottomUp(path.string(), w, h, std::vector<uint8_t>(5), error));
}

}  // namespace
}  // namespace sg
