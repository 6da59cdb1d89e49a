#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProfile.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr float kOutlinePull = 0.25f;  ///< metres the rim is moved towards the eye

// Per instance (attribute divisor 1): the model matrix at 3-6, the normal matrix at 7-9, the
// colour at 10 and the emission at 11 (MeshInstance); per vertex: position, normal, outline.
// Built once per number of point lights (POINT_LIGHTS) and lighting mode (VERTEX_LIGHTS),
// both defined in front of the bodies. A loop of a fixed length reads its lights at fixed
// places, which the software rasteriser runs far faster than a loop over a uniform count.
// uPointPos.w holds 1 / range^2.
//
// Per pixel (VERTEX_LIGHTS 0) the fragment shader lights each pixel. Per vertex the vertex
// shader lights the mesh's corners and each triangle blends their colours, so a pixel costs
// next to nothing; large boxes are then drawn in cells (BatchView::vertexLighting) so that the
// pools of lamp light on the floor and walls keep their shape.
const char* kLitCommon = R"(
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
// The colour of a surface of colour `base` (sRGB-ish) with normal `n` at `p`, before the alpha.
vec3 shade(vec3 base, float emission, vec3 n, vec3 p) {
    vec3 albedo = base * base;  // gamma 2 (cheap and close to sRGB)
    vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Slightly less ambient low down, so things sit on the floor instead of floating.
    light *= 0.78 + 0.22 * smoothstep(0.0, 1.2, p.y);
    light += uDirColor * max(dot(n, uDirDir), 0.0);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - p;
        float dist2 = max(dot(d, d), 1e-8);
        float f = clamp(1.0 - dist2 * uPointPos[i].w, 0.0, 1.0);
        // Lambert (n . d / |d|), smooth to zero at the range, with a soft inverse-square
        // falloff inside it: one reciprocal square root and one division per light.
        float lambert = max(dot(n, d), 0.0) * inversesqrt(dist2);
        light += uPointColor[i] * (f * f * lambert / (1.0 + 0.08 * dist2));
    }
#endif
    vec3 lit = albedo * light;
    // Soft shoulder instead of a hard clip where several lights add up.
    lit = lit / (1.0 + 0.12 * lit);
    vec3 c = mix(lit, albedo, clamp(emission, 0.0, 1.0));
    return sqrt(clamp(c, 0.0, 1.0));
}
)";

// Per instance (attribute divisor 1): the model matrix at 3-6, the normal matrix at 7-9, the
// colour at 10 and the emission at 11 (MeshInstance); per vertex: position, normal, outline and
// the layers of the colour's alpha at 12 (MeshVertex::layers; a see-through colour of alpha a
// covers a vertex of n layers as 1 - (1 - a)^n, which lets the blob shadow darken towards its
// middle with each pixel drawn once).
const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 12) in float aLayers;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
layout(location = 11) in float iEmission;
uniform mat4 uViewProj;
invariant gl_Position;
#if VERTEX_LIGHTS
uniform int uTwoSided;
uniform vec3 uEye;
out vec3 vShade;
#else
out vec3 vWorldPos;
out vec3 vNormal;
flat out vec3 vColor;
flat out float vEmission;
#endif
out float vAlpha;
void main() {
    vec4 wp = iModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * wp;
#if VERTEX_LIGHTS
    vec3 n = normalize(iNormalMat * aNormal);
    // A flat shape drawn from both sides is lit on the side that faces the eye.
    if (uTwoSided != 0 && dot(n, uEye - wp.xyz) < 0.0) n = -n;
    vShade = shade(iColor.rgb, iEmission, n, wp.xyz);
#else
    vWorldPos = wp.xyz;
    vNormal = iNormalMat * aNormal;
    vColor = iColor.rgb;
    vEmission = iEmission;
#endif
    vAlpha = aLayers == 1.0 ? iColor.a : 1.0 - pow(max(1.0 - iColor.a, 1e-6), aLayers);
}
)";

const char* kLitFragmentBody = R"(
out vec4 oColor;
#if VERTEX_LIGHTS
in vec3 vShade;
in float vAlpha;
void main() { oColor = vec4(vShade, vAlpha); }
#else
in vec3 vWorldPos;
in vec3 vNormal;
flat in vec3 vColor;
flat in float vEmission;
in float vAlpha;
uniform int uTwoSided;
void main() {
    vec3 n = normalize(vNormal);
    if (uTwoSided != 0 && !gl_FrontFacing) n = -n;
    oColor = vec4(shade(vColor, vEmission, n, vWorldPos), vAlpha);
}
#endif
)";

const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aOutline;
layout(location = 3) in mat4 iModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec2 uViewport;
uniform float uWidth;
uniform float uPull;
void main() {
    // The object's rotation: its axes with the scale taken out.
    mat3 rot = mat3(normalize(iModel[0].xyz), normalize(iModel[1].xyz), normalize(iModel[2].xyz));
    vec4 view = uView * (iModel * vec4(aPos, 1.0));
    // Pulled a little towards the eye, so the rim shows where the object meets the floor or a
    // shelf, while walls and people well in front still hide it.
    float dist = length(view.xyz);
    view.xyz -= view.xyz / max(dist, 1e-4) * min(uPull, dist * 0.5);
    vec4 clip = uProj * view;
    vec4 dir = uProj * (uView * vec4(rot * aOutline, 0.0));
    // Screen direction of the outline vector at this point, in pixels.
    vec2 d = (dir.xy * clip.w - clip.xy * dir.w) * uViewport;
    float len = length(d);
    if (len > 1e-6) clip.xy += (d / len) * (2.0 * uWidth / uViewport) * clip.w;
    gl_Position = clip;
}
)";

// The depth pass: the lit pass's own vertex shader (so the depths match exactly) and nothing to
// shade.
const char* kDepthFragment = R"(
void main() {}
)";

const char* kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

std::string litHeader(int pointLights, bool vertexLights) {
    return "#define POINT_LIGHTS " + std::to_string(pointLights) + "\n#define VERTEX_LIGHTS " +
           (vertexLights ? "1" : "0") + "\n";
}

/// Compiles a shader body behind the version (and precision) header of the GL in use.
unsigned compile(GLenum type, const char* src, std::string& error) {
    GLuint s = gl::CreateShader(type);
    const char* parts[] = {glprofile::kShaderHeader, src};
    gl::ShaderSource(s, 2, parts, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

unsigned link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl::DeleteShader(v);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// ---- SceneRenderer ------------------------------------------------------------------------

SceneRenderer::~SceneRenderer() {
    if (!gl::DeleteBuffers) return;  // never initialised
    for (auto& [key, m] : m_meshes) {
        if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
    }
    if (m_instanceBuffer) gl::DeleteBuffers(1, &m_instanceBuffer);
    for (const auto& mode : m_litPrograms)
        for (const LitProgram& p : mode)
            if (p.id) gl::DeleteProgram(p.id);
    if (m_outline.id) gl::DeleteProgram(m_outline.id);
    if (m_depth.id) gl::DeleteProgram(m_depth.id);
}

bool SceneRenderer::init(std::string& error) {
    // The store's lights; other counts are built when a scene first has them.
    if (!litProgram(6, false, error) || !litProgram(6, true, error)) return false;
    m_outline.id = link(kOutlineVertex, kOutlineFragment, error);
    if (!m_outline.id) return false;
    const std::string depthVertex = litHeader(0, false) + kLitCommon + kLitVertexBody;
    m_depth.id = link(depthVertex.c_str(), kDepthFragment, error);
    if (!m_depth.id) return false;
    m_depth.viewProj = gl::GetUniformLocation(m_depth.id, "uViewProj");

    auto loc = [](unsigned p, const char* name) { return gl::GetUniformLocation(p, name); };
    m_outline.view = loc(m_outline.id, "uView");
    m_outline.proj = loc(m_outline.id, "uProj");
    m_outline.pull = loc(m_outline.id, "uPull");
    m_outline.viewport = loc(m_outline.id, "uViewport");
    m_outline.width = loc(m_outline.id, "uWidth");
    m_outline.color = loc(m_outline.id, "uColor");

    gl::GenBuffers(1, &m_instanceBuffer);
    // The shapes every scene has, at every level, made now rather than in the first frames.
    for (int s = 0; s < kMeshShapeCount; ++s)
        for (int level = 0; level < meshes::kDetailLevels; ++level)
            meshFor({s,
                     s == static_cast<int>(MeshShape::Capsule)
                         ? meshes::capsuleKey(meshes::capsuleCapHeight(1, 2))
                         : 0,
                     level});
    m_points.reserve(64);
    return true;
}

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
    GpuMesh g;
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, outline)));
    gl::EnableVertexAttribArray(12);
    gl::VertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, layers)));
    // The instance attributes advance once per instance; their pointers are set per draw.
    for (GLuint a = 3; a <= 11; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
    g.indexCount = static_cast<int>(data.indices.size());
    g.twoSided = data.twoSided;
    return g;
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(MeshKey key) {
    auto it = m_meshes.find(key.packed());
    if (it != m_meshes.end()) return it->second;
    MeshData data =
        key.cellsX > 0 ? meshes::gridBox(key.cellsX, key.cellsY, key.cellsZ)
        : key.shape == static_cast<int>(MeshShape::Capsule)
            ? meshes::capsuleAtLevel(meshes::capsuleCapHeightForKey(key.capsuleKey), key.level)
            : meshes::build(static_cast<MeshShape>(key.shape), key.level);
    return m_meshes.emplace(key.packed(), upload(data)).first->second;
}

const SceneRenderer::LitProgram* SceneRenderer::litProgram(int pointLights, bool vertexLights,
                                                           std::string& error) {
    pointLights = std::clamp(pointLights, 0, kMaxPointLights);
    LitProgram& p = m_litPrograms[vertexLights ? 1 : 0][static_cast<size_t>(pointLights)];
    if (p.id) return &p;
    if (p.failed) return nullptr;
    const std::string header = litHeader(pointLights, vertexLights);
    const std::string vertex = header + kLitCommon + kLitVertexBody;
    const std::string fragment = header + kLitCommon + kLitFragmentBody;
    p.id = link(vertex.c_str(), fragment.c_str(), error);
    if (!p.id) {
        p.failed = true;
        return nullptr;
    }
    auto loc = [&](const char* name) { return gl::GetUniformLocation(p.id, name); };
    p.viewProj = loc("uViewProj");
    p.twoSided = loc("uTwoSided");
    p.sky = loc("uSky");
    p.ground = loc("uGround");
    p.dirDir = loc("uDirDir");
    p.dirColor = loc("uDirColor");
    p.pointPos = loc("uPointPos");
    p.pointColor = loc("uPointColor");
    p.eye = loc("uEye");
    return &p;
}

float SceneRenderer::outlinePixels(float outlineWidth, float screenHeight) {
    if (outlineWidth <= 0) return 0;
    return std::max(1.5f, outlineWidth * 0.75f * screenHeight / kUIReferenceHeight);
}

const SceneRenderer::LitProgram* SceneRenderer::useLitProgram(const FrameScene& scene, Vec3 eye,
                                                              const Mat4& viewProj) {
    const FrameScene::LightItem* sun = nullptr;
    const FrameScene::LightItem* ambient = nullptr;
    m_points.clear();
    for (const auto& l : scene.lights) {
        if (l.type == Light::Directional) {
            if (!sun) sun = &l;
        } else if (l.type == Light::Ambient) {
            if (!ambient) ambient = &l;
        } else {
            m_points.push_back(&l);
        }
    }
    // More than eight point lights: keep the ones nearest the eye.
    if (m_points.size() > static_cast<size_t>(kMaxPointLights)) {
        std::partial_sort(m_points.begin(), m_points.begin() + kMaxPointLights, m_points.end(),
                          [&](const auto* a, const auto* b) {
                              Vec3 da = a->position - eye, db = b->position - eye;
                              return dot(da, da) < dot(db, db);
                          });
        m_points.resize(kMaxPointLights);
    }
    std::string error;
    const LitProgram* lit = litProgram(static_cast<int>(m_points.size()), m_vertexLighting, error);
    if (!lit) {
        if (!error.empty()) log::error("scene shader: " + error);
        return nullptr;
    }
    gl::UseProgram(lit->id);
    gl::UniformMatrix4fv(lit->viewProj, 1, GL_FALSE, viewProj.m);
    if (lit->eye >= 0) gl::Uniform3f(lit->eye, eye.x, eye.y, eye.z);

    // Ambient: a little warmer from above than from below.
    if (ambient) {
        const Vec3 a = ambient->color;
        gl::Uniform3f(lit->sky, a.x, a.y, a.z);
        gl::Uniform3f(lit->ground, a.x * 0.36f, a.y * 0.4f, a.z * 0.5f);
    } else {
        gl::Uniform3f(lit->sky, 0.46f, 0.43f, 0.38f);
        gl::Uniform3f(lit->ground, 0.17f, 0.18f, 0.23f);
    }
    if (sun) {
        Vec3 d = -sun->direction;
        gl::Uniform3f(lit->dirDir, d.x, d.y, d.z);
        gl::Uniform3f(lit->dirColor, sun->color.x, sun->color.y, sun->color.z);
    } else if (m_points.empty()) {
        // A scene without lights still reads: a soft key light from above and in front.
        Vec3 d = Vec3{0.35f, 1.0f, -0.45f}.normalized();
        gl::Uniform3f(lit->dirDir, d.x, d.y, d.z);
        gl::Uniform3f(lit->dirColor, 0.75f, 0.72f, 0.68f);
    } else {
        gl::Uniform3f(lit->dirColor, 0, 0, 0);
    }
    float pos[kMaxPointLights * 4] = {};
    float col[kMaxPointLights * 3] = {};
    for (size_t i = 0; i < m_points.size(); ++i) {
        const float r = std::max(m_points[i]->range, 0.001f);
        pos[i * 4 + 0] = m_points[i]->position.x;
        pos[i * 4 + 1] = m_points[i]->position.y;
        pos[i * 4 + 2] = m_points[i]->position.z;
        pos[i * 4 + 3] = 1.0f / (r * r);
        col[i * 3 + 0] = m_points[i]->color.x;
        col[i * 3 + 1] = m_points[i]->color.y;
        col[i * 3 + 2] = m_points[i]->color.z;
    }
    const auto n = static_cast<GLsizei>(m_points.size());
    if (n > 0) {
        gl::Uniform4fv(lit->pointPos, n, pos);
        gl::Uniform3fv(lit->pointColor, n, col);
    }
    return lit;
}

void SceneRenderer::drawBatch(const DrawBatch& batch, bool& cullOn, const LitProgram* lit,
                              bool depthOnly) {
    const GpuMesh& mesh = meshFor(batch.mesh);
    if (lit || depthOnly) {
        if (lit) gl::Uniform1i(lit->twoSided, mesh.twoSided ? 1 : 0);
        if (mesh.twoSided == cullOn) {
            cullOn = !mesh.twoSided;
            cullOn ? gl::Enable(GL_CULL_FACE) : gl::Disable(GL_CULL_FACE);
        }
        // A mirroring scale turns the winding round.
        gl::FrontFace(kFrontFacesClockwise != batch.mirrored ? GL_CW : GL_CCW);
    }
    gl::BindVertexArray(mesh.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const size_t base = static_cast<size_t>(batch.first) * sizeof(MeshInstance);
    auto attrib = [&](GLuint location, GLint components, size_t offset) {
        gl::VertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offset));
    };
    for (GLuint c = 0; c < 4; ++c)
        attrib(3 + c, 4, offsetof(MeshInstance, model) + sizeof(float) * 4 * c);
    for (GLuint c = 0; c < 3; ++c)
        attrib(7 + c, 3, offsetof(MeshInstance, normal) + sizeof(float) * 3 * c);
    attrib(10, 4, offsetof(MeshInstance, color));
    attrib(11, 1, offsetof(MeshInstance, emission));
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(batch.count));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(batch.count);
}

void SceneRenderer::draw(const FrameScene& scene, const Camera& camera, Vec2 size,
                         bool depthFirst) {
    m_stats = {};
    if (size.x < 1 || size.y < 1) return;
    Mat4 view = camera.viewMatrix();
    Mat4 proj = camera.projectionMatrix(size.x / size.y);
    Mat4 viewProj = proj * view;
    const GameObject* camObj = camera.gameObject();
    Vec3 eye = camObj ? camObj->position() : Vec3{};

    BatchView bv;
    bv.viewProj = viewProj;
    bv.eye = eye;
    bv.pixelsPerMetre = std::fabs(proj.at(1, 1)) * size.y * 0.5f;
    bv.vertexLighting = m_vertexLighting;
    m_batches.build(scene.meshes, bv);
    const auto& instances = m_batches.instances();
    m_stats.instances = static_cast<int>(instances.size());
    m_stats.culled = static_cast<int>(m_batches.culledCount());
    if (instances.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                   instances.data(), GL_STREAM_DRAW);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    bool cullOn = true;

    const LitProgram* lit = useLitProgram(scene, eye, viewProj);
    if (!lit) return;

    // Opaque meshes near to far (hidden pixels then fail the depth test early), see-through
    // ones afterwards.
    // Depth first: the opaque meshes lay down the nearest depth without shading, so the lit
    // pass below shades each pixel once (the per-pixel lights are most of a frame's cost in
    // the software rasteriser at full resolution; drawn smaller, the second trip over the
    // meshes costs more than it saves).
    if (depthFirst) {
        gl::UseProgram(m_depth.id);
        gl::UniformMatrix4fv(m_depth.viewProj, 1, GL_FALSE, viewProj.m);
        gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const DrawBatch& b : m_batches.opaque()) drawBatch(b, cullOn, nullptr, true);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::DepthMask(GL_FALSE);
    }
    gl::UseProgram(lit->id);
    for (const DrawBatch& b : m_batches.opaque()) drawBatch(b, cullOn, lit);
    gl::DepthMask(GL_TRUE);

    // See-through meshes last, far to near, blended, without writing depth.
    if (!m_batches.transparent().empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (const DrawBatch& b : m_batches.transparent()) drawBatch(b, cullOn, lit);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }

    // Highlight outlines: first every outlined mesh marks its whole silhouette in the stencil
    // buffer, then the meshes pushed out by the outline width are drawn (depth-tested) where
    // no silhouette is, which leaves an even rim around the object and never covers it.
    if (!m_batches.outlines().empty()) {
        gl::UseProgram(m_outline.id);
        gl::UniformMatrix4fv(m_outline.view, 1, GL_FALSE, view.m);
        gl::UniformMatrix4fv(m_outline.proj, 1, GL_FALSE, proj.m);
        gl::Uniform2f(m_outline.viewport, size.x, size.y);
        gl::Disable(GL_CULL_FACE);
        gl::DepthMask(GL_FALSE);
        gl::Enable(GL_STENCIL_TEST);
        gl::StencilMask(0xFF);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                gl::Disable(GL_DEPTH_TEST);
                gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
                gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            } else {
                gl::Enable(GL_DEPTH_TEST);
                gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                gl::StencilFunc(GL_NOTEQUAL, 1, 0xFF);
                gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            }
            gl::Uniform1f(m_outline.pull, pass == 0 ? 0.0f : kOutlinePull);
            for (const DrawBatch& b : m_batches.outlines()) {
                gl::Uniform1f(m_outline.width,
                              pass == 0 ? 0.0f : outlinePixels(b.outlineWidth, size.y));
                const Color& oc = b.outlineColor;
                gl::Uniform4f(m_outline.color, oc.r, oc.g, oc.b, 1.0f);
                drawBatch(b, cullOn, nullptr);
            }
        }
        gl::Disable(GL_STENCIL_TEST);
        gl::DepthMask(GL_TRUE);
    }

    gl::BindVertexArray(0);
    gl::UseProgram(0);
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace sg
