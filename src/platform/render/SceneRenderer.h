#pragma once
// The 3D pass: gathers what the live scenes show this frame (meshes, lights, world text,
// canvases) and draws the meshes with OpenGL 3.3 core: Lambert lighting from one directional
// and up to eight point lights over a warm-above / cool-below ambient, then the highlight
// outlines: a rim of a fixed number of pixels around each outlined mesh (the stencil buffer
// keeps the mesh itself clear; things well in front of it hide the rim).

#include <map>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Meshes.h"

namespace sg {

class Camera;
class GameObject;
class World;

/// Everything of the live scenes that is drawn this frame; vectors are reused between frames.
struct FrameScene {
    struct MeshItem {
        Mat4 model;
        Color color;
        float emission = 0;
        int shape = 0;
        int capsuleKey = 0;
        float outlineWidth = 0;
        Color outlineColor;
    };
    struct LightItem {
        int type = 0;
        Vec3 position;
        Vec3 direction;  ///< the way the light travels (its object's +z)
        Vec3 color;      ///< linear colour times intensity
        float range = 0;
    };
    struct TextItem {
        const std::string* text = nullptr;
        Vec3 position, right, up, forward;
        Color color;
        float height = 0;
    };
    struct CanvasItem {
        GameObject* object = nullptr;
        int sortOrder = 0;
    };
    std::vector<MeshItem> meshes;
    std::vector<LightItem> lights;
    std::vector<TextItem> texts;
    std::vector<CanvasItem> canvases;  ///< sorted by sortOrder, scene order among equals

    void clear();
    /// Walks the live scenes (active scene, then the persistent one), skipping inactive
    /// subtrees and disabled components.
    void collect(World& world);

private:
    void visit(GameObject& o, const Mat4& parentToWorld, float outlineWidth, Color outlineColor);
};

/// The renderer's view: Camera::viewMatrix (the scene is left-handed, the matrix mirrors), so
/// triangles that wind counter-clockwise around their outward normal appear clockwise on screen.
constexpr bool kFrontFacesClockwise = true;

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders and uploads the meshes (a GL context must be current).
    bool init(std::string& error);
    /// Draws the frame's meshes as seen by `camera` into a viewport of `size` pixels.
    void draw(const FrameScene& scene, const Camera& camera, Vec2 size);

    /// Outline thickness in pixels for an Outline width, on a screen `screenHeight` tall.
    static float outlinePixels(float outlineWidth, float screenHeight);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        bool twoSided = false;
    };
    struct LitProgram {
        unsigned id = 0;
        int model = -1, normalMat = -1, viewProj = -1, color = -1, emission = -1, twoSided = -1;
        int sky = -1, ground = -1, dirDir = -1, dirColor = -1;
        int pointCount = -1, pointPos = -1, pointColor = -1;
    };
    struct OutlineProgram {
        unsigned id = 0;
        int model = -1, rot = -1, view = -1, proj = -1, viewport = -1, width = -1, pull = -1;
        int color = -1;
    };

    GpuMesh upload(const MeshData& data);
    const GpuMesh& meshFor(const FrameScene::MeshItem& item);
    void setLights(const FrameScene& scene, Vec3 eye);
    void drawItem(const FrameScene::MeshItem& item, bool& cullOn);

    LitProgram m_lit;
    OutlineProgram m_outline;
    GpuMesh m_shapes[6];
    std::map<int, GpuMesh> m_capsules;
    struct Sorted {
        float distance2;  ///< from the eye, squared
        const FrameScene::MeshItem* item;
    };
    std::vector<Sorted> m_opaque, m_transparent;
    std::vector<const FrameScene::LightItem*> m_points;
};

}  // namespace sg
