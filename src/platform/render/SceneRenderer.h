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
#include "platform/render/DrawBatches.h"
#include "platform/render/FrameScene.h"
#include "platform/render/Meshes.h"

namespace sg {

class Camera;
class GameObject;
class World;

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
    /// `depthFirst`: lay down the opaque meshes' depth before lighting them, which pays where
    /// shading the pixels costs more than going over the meshes twice (full resolution).
    void draw(const FrameScene& scene, const Camera& camera, Vec2 size, bool depthFirst = true);

    /// Point lights summed per vertex (cheaper, large surfaces drawn in cells) or per pixel.
    void setVertexLighting(bool on) { m_vertexLighting = on; }
    bool vertexLighting() const { return m_vertexLighting; }

    /// Outline thickness in pixels for an Outline width, on a screen `screenHeight` tall.
    static float outlinePixels(float outlineWidth, float screenHeight);

    /// What the last draw() sent to the GPU.
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int culled = 0;
        long triangles = 0;
    };
    const Stats& lastStats() const { return m_stats; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        bool twoSided = false;
    };
    static constexpr int kMaxPointLights = 8;
    struct LitProgram {
        unsigned id = 0;
        bool failed = false;
        int viewProj = -1, twoSided = -1;
        int sky = -1, ground = -1, dirDir = -1, dirColor = -1;
        int pointPos = -1, pointColor = -1;
        int eye = -1;
    };
    struct OutlineProgram {
        unsigned id = 0;
        int view = -1, proj = -1, viewport = -1, width = -1, pull = -1;
        int color = -1;
    };

    GpuMesh upload(const MeshData& data);
    const GpuMesh& meshFor(MeshKey key);
    /// The lit program for a number of point lights and a lighting mode, built on first use.
    const LitProgram* litProgram(int pointLights, bool vertexLights, std::string& error);
    /// Picks the frame's lights, binds the lit program for them and sets its uniforms.
    const LitProgram* useLitProgram(const FrameScene& scene, Vec3 eye, const Mat4& viewProj);
    /// One instanced draw of a batch (the program is bound; the instance buffer is filled):
    /// with `lit`, the lit pass (culling and winding per mesh), else the outline pass.
    void drawBatch(const DrawBatch& batch, bool& cullOn, const LitProgram* lit,
                   bool depthOnly = false);

    LitProgram m_litPrograms[2][kMaxPointLights + 1];  ///< per pixel, per vertex
    bool m_vertexLighting = false;
    OutlineProgram m_outline;
    std::map<int32_t, GpuMesh> m_meshes;  ///< by MeshKey::packed(), made on first use
    unsigned m_instanceBuffer = 0;
    struct DepthProgram {
        unsigned id = 0;
        int viewProj = -1;
    } m_depth;
    BatchBuilder m_batches;
    Stats m_stats;
    std::vector<const FrameScene::LightItem*> m_points;
};

}  // namespace sg
