#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/GlApi.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr int kMaxPointLights = 8;
constexpr float kOutlinePull = 0.25f;  ///< metres the rim is moved towards the eye

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * wp;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uEmission;
uniform int uTwoSided;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    if (uTwoSided != 0 && !gl_FrontFacing) n = -n;
    vec3 albedo = uColor.rgb * uColor.rgb;  // gamma 2 (cheap and close to sRGB)
    vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Slightly less ambient low down, so things sit on the floor instead of floating.
    light *= 0.78 + 0.22 * smoothstep(0.0, 1.2, vWorldPos.y);
    light += uDirColor * max(dot(n, uDirDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorldPos;
        float dist = length(d);
        float r = max(uPointPos[i].w, 0.001);
        float f = clamp(1.0 - (dist * dist) / (r * r), 0.0, 1.0);
        float lambert = max(dot(n, d / max(dist, 0.0001)), 0.0);
        // Smooth to zero at the range, with a soft inverse-square falloff inside it.
        light += uPointColor[i] * (f * f * lambert / (1.0 + 0.08 * dist * dist));
    }
    vec3 lit = albedo * light;
    // Soft shoulder instead of a hard clip where several lights add up.
    lit = lit / (1.0 + 0.12 * lit);
    vec3 c = mix(lit, albedo, clamp(uEmission, 0.0, 1.0));
    oColor = vec4(sqrt(clamp(c, 0.0, 1.0)), uColor.a);
}
)";

const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aOutline;
uniform mat4 uModel;
uniform mat3 uRot;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec2 uViewport;
uniform float uWidth;
uniform float uPull;
void main() {
    vec4 view = uView * (uModel * vec4(aPos, 1.0));
    // Pulled a little towards the eye, so the rim shows where the object meets the floor or a
    // shelf, while walls and people well in front still hide it.
    float dist = length(view.xyz);
    view.xyz -= view.xyz / max(dist, 1e-4) * min(uPull, dist * 0.5);
    vec4 clip = uProj * view;
    vec4 dir = uProj * (uView * vec4(uRot * aOutline, 0.0));
    // Screen direction of the outline vector at this point, in pixels.
    vec2 d = (dir.xy * clip.w - clip.xy * dir.w) * uViewport;
    float len = length(d);
    if (len > 1e-6) clip.xy += (d / len) * (2.0 * uWidth / uViewport) * clip.w;
    gl_Position = clip;
}
)";

const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

unsigned compile(GLenum type, const char* src, std::string& error) {
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &src, nullptr);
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

float toLinear(float c) {
    return std::pow(std::max(c, 0.0f), 2.2f);
}
Vec3 toLinear(Color c) {
    return {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
}

Vec3 column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}

/// Upper 3x3 of the inverse transpose, up to a positive factor (normals are renormalised).
void normalMatrix(const Mat4& m, float out[9]) {
    Vec3 c0 = column(m, 0), c1 = column(m, 1), c2 = column(m, 2);
    Vec3 n0 = cross(c1, c2), n1 = cross(c2, c0), n2 = cross(c0, c1);
    float s = dot(c0, n0) < 0 ? -1.0f : 1.0f;
    const Vec3 cols[3] = {n0 * s, n1 * s, n2 * s};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

/// Upper 3x3 with the scale taken out (the object's rotation).
void rotationMatrix(const Mat4& m, float out[9]) {
    for (int c = 0; c < 3; ++c) {
        Vec3 v = column(m, c).normalized();
        out[c * 3 + 0] = v.x;
        out[c * 3 + 1] = v.y;
        out[c * 3 + 2] = v.z;
    }
}

float determinant3(const Mat4& m) {
    return dot(column(m, 0), cross(column(m, 1), column(m, 2)));
}

template <class T>
bool isA(const Component& c) {
    return &c.classInfo() == &T::staticClass();
}

}  // namespace

// ---- FrameScene ---------------------------------------------------------------------------

void FrameScene::clear() {
    meshes.clear();
    lights.clear();
    texts.clear();
    canvases.clear();
}

void FrameScene::collect(World& world) {
    clear();
    Mat4 identity;
    if (Scene* active = world.activeScene())
        for (const auto& root : active->roots()) visit(*root, identity, 0, {});
    for (const auto& root : world.persistentScene().roots()) visit(*root, identity, 0, {});
    // Few canvases: an insertion sort keeps equal sort orders in scene order, allocation-free.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1].sortOrder > canvases[j].sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
}

void FrameScene::visit(GameObject& o, const Mat4& parentToWorld, float outlineWidth,
                       Color outlineColor) {
    if (!o.activeInHierarchy()) return;
    Mat4 toWorld = parentToWorld * Mat4::trs(o.localPosition(), o.localRotation(), o.localScale());
    const MeshRenderer* mesh = nullptr;
    for (const auto& cp : o.components()) {
        const Component& c = *cp;
        if (!c.enabled()) continue;
        if (isA<MeshRenderer>(c)) {
            mesh = static_cast<const MeshRenderer*>(&c);
        } else if (isA<Outline>(c)) {
            // The nearest outline (on the object or up its parents) decides.
            const auto& ol = static_cast<const Outline&>(c);
            outlineWidth = ol.OutlineWidth;
            outlineColor = ol.OutlineColor;
        } else if (isA<Light>(c)) {
            const auto& l = static_cast<const Light&>(c);
            LightItem li;
            li.type = l.type;
            li.position = column(toWorld, 3);
            li.direction = column(toWorld, 2).normalized();
            Vec3 lc = toLinear(l.color);
            li.color = lc * std::max(0.0f, l.intensity);
            li.range = l.range;
            lights.push_back(li);
        } else if (isA<WorldText>(c)) {
            const auto& t = static_cast<const WorldText&>(c);
            if (!t.text.empty())
                texts.push_back({&t.text, column(toWorld, 3), column(toWorld, 0).normalized(),
                                 column(toWorld, 1).normalized(), column(toWorld, 2).normalized(),
                                 t.color, t.height});
        } else if (isA<Canvas>(c)) {
            canvases.push_back({&o, static_cast<const Canvas&>(c).sortOrder});
        }
    }
    if (mesh) {
        MeshItem m;
        m.model = toWorld;
        m.color = mesh->color;
        m.emission = mesh->emission;
        m.shape = mesh->shape;
        if (m.shape == static_cast<int>(MeshShape::Capsule)) {
            float w = 0.5f * (column(toWorld, 0).length() + column(toWorld, 2).length());
            m.capsuleKey =
                meshes::capsuleKey(meshes::capsuleCapHeight(w, column(toWorld, 1).length()));
        }
        m.outlineWidth = outlineWidth;
        m.outlineColor = outlineColor;
        meshes.push_back(m);
    }
    for (const auto& child : o.children()) visit(*child, toWorld, outlineWidth, outlineColor);
}

// ---- SceneRenderer ------------------------------------------------------------------------

SceneRenderer::~SceneRenderer() {
    auto release = [](GpuMesh& m) {
        if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
        m = {};
    };
    if (!gl::DeleteBuffers) return;  // never initialised
    for (GpuMesh& m : m_shapes) release(m);
    for (auto& [key, m] : m_capsules) release(m);
    if (m_lit.id) gl::DeleteProgram(m_lit.id);
    if (m_outline.id) gl::DeleteProgram(m_outline.id);
}

bool SceneRenderer::init(std::string& error) {
    m_lit.id = link(kLitVertex, kLitFragment, error);
    if (!m_lit.id) return false;
    m_outline.id = link(kOutlineVertex, kOutlineFragment, error);
    if (!m_outline.id) return false;

    auto loc = [](unsigned p, const char* name) { return gl::GetUniformLocation(p, name); };
    m_lit.model = loc(m_lit.id, "uModel");
    m_lit.normalMat = loc(m_lit.id, "uNormalMat");
    m_lit.viewProj = loc(m_lit.id, "uViewProj");
    m_lit.color = loc(m_lit.id, "uColor");
    m_lit.emission = loc(m_lit.id, "uEmission");
    m_lit.twoSided = loc(m_lit.id, "uTwoSided");
    m_lit.sky = loc(m_lit.id, "uSky");
    m_lit.ground = loc(m_lit.id, "uGround");
    m_lit.dirDir = loc(m_lit.id, "uDirDir");
    m_lit.dirColor = loc(m_lit.id, "uDirColor");
    m_lit.pointCount = loc(m_lit.id, "uPointCount");
    m_lit.pointPos = loc(m_lit.id, "uPointPos");
    m_lit.pointColor = loc(m_lit.id, "uPointColor");
    m_outline.model = loc(m_outline.id, "uModel");
    m_outline.rot = loc(m_outline.id, "uRot");
    m_outline.view = loc(m_outline.id, "uView");
    m_outline.proj = loc(m_outline.id, "uProj");
    m_outline.pull = loc(m_outline.id, "uPull");
    m_outline.viewport = loc(m_outline.id, "uViewport");
    m_outline.width = loc(m_outline.id, "uWidth");
    m_outline.color = loc(m_outline.id, "uColor");

    for (int s = 0; s < 6; ++s) m_shapes[s] = upload(meshes::build(static_cast<MeshShape>(s)));
    m_opaque.reserve(512);
    m_transparent.reserve(64);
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
    gl::BindVertexArray(0);
    g.indexCount = static_cast<int>(data.indices.size());
    g.twoSided = data.twoSided;
    return g;
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(const FrameScene::MeshItem& item) {
    if (item.shape == static_cast<int>(MeshShape::Capsule)) {
        auto it = m_capsules.find(item.capsuleKey);
        if (it == m_capsules.end())
            it = m_capsules
                     .emplace(
                         item.capsuleKey,
                         upload(meshes::capsule(meshes::capsuleCapHeightForKey(item.capsuleKey))))
                     .first;
        return it->second;
    }
    int s = item.shape >= 0 && item.shape < 6 ? item.shape : 0;
    return m_shapes[s];
}

float SceneRenderer::outlinePixels(float outlineWidth, float screenHeight) {
    if (outlineWidth <= 0) return 0;
    return std::max(1.5f, outlineWidth * 0.75f * screenHeight / kUIReferenceHeight);
}

void SceneRenderer::setLights(const FrameScene& scene, Vec3 eye) {
    const FrameScene::LightItem* sun = nullptr;
    m_points.clear();
    for (const auto& l : scene.lights) {
        if (l.type == Light::Directional) {
            if (!sun) sun = &l;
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

    // Ambient: a little warmer from above than from below.
    gl::Uniform3f(m_lit.sky, 0.46f, 0.43f, 0.38f);
    gl::Uniform3f(m_lit.ground, 0.17f, 0.18f, 0.23f);
    if (sun) {
        Vec3 d = -sun->direction;
        gl::Uniform3f(m_lit.dirDir, d.x, d.y, d.z);
        gl::Uniform3f(m_lit.dirColor, sun->color.x, sun->color.y, sun->color.z);
    } else if (m_points.empty()) {
        // A scene without lights still reads: a soft key light from above and in front.
        Vec3 d = Vec3{0.35f, 1.0f, -0.45f}.normalized();
        gl::Uniform3f(m_lit.dirDir, d.x, d.y, d.z);
        gl::Uniform3f(m_lit.dirColor, 0.75f, 0.72f, 0.68f);
    } else {
        gl::Uniform3f(m_lit.dirColor, 0, 0, 0);
    }
    float pos[kMaxPointLights * 4] = {};
    float col[kMaxPointLights * 3] = {};
    for (size_t i = 0; i < m_points.size(); ++i) {
        pos[i * 4 + 0] = m_points[i]->position.x;
        pos[i * 4 + 1] = m_points[i]->position.y;
        pos[i * 4 + 2] = m_points[i]->position.z;
        pos[i * 4 + 3] = m_points[i]->range;
        col[i * 3 + 0] = m_points[i]->color.x;
        col[i * 3 + 1] = m_points[i]->color.y;
        col[i * 3 + 2] = m_points[i]->color.z;
    }
    const auto n = static_cast<GLsizei>(m_points.size());
    gl::Uniform1i(m_lit.pointCount, n);
    if (n > 0) {
        gl::Uniform4fv(m_lit.pointPos, n, pos);
        gl::Uniform3fv(m_lit.pointColor, n, col);
    }
}

void SceneRenderer::drawItem(const FrameScene::MeshItem& item, bool& cullOn) {
    const GpuMesh& mesh = meshFor(item);
    float nm[9];
    normalMatrix(item.model, nm);
    gl::UniformMatrix4fv(m_lit.model, 1, GL_FALSE, item.model.m);
    gl::UniformMatrix3fv(m_lit.normalMat, 1, GL_FALSE, nm);
    gl::Uniform4f(m_lit.color, item.color.r, item.color.g, item.color.b, item.color.a);
    gl::Uniform1f(m_lit.emission, item.emission);
    gl::Uniform1i(m_lit.twoSided, mesh.twoSided ? 1 : 0);
    if (mesh.twoSided == cullOn) {
        cullOn = !mesh.twoSided;
        cullOn ? gl::Enable(GL_CULL_FACE) : gl::Disable(GL_CULL_FACE);
    }
    // A mirroring scale turns the winding round.
    bool cw = kFrontFacesClockwise != (determinant3(item.model) < 0);
    gl::FrontFace(cw ? GL_CW : GL_CCW);
    gl::BindVertexArray(mesh.vao);
    gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void SceneRenderer::draw(const FrameScene& scene, const Camera& camera, Vec2 size) {
    if (size.x < 1 || size.y < 1) return;
    Mat4 view = camera.viewMatrix();
    Mat4 proj = camera.projectionMatrix(size.x / size.y);
    Mat4 viewProj = proj * view;
    const GameObject* camObj = camera.gameObject();
    Vec3 eye = camObj ? camObj->position() : Vec3{};

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    bool cullOn = true;

    gl::UseProgram(m_lit.id);
    gl::UniformMatrix4fv(m_lit.viewProj, 1, GL_FALSE, viewProj.m);
    setLights(scene, eye);

    // Opaque meshes near to far (hidden pixels then fail the depth test early), see-through
    // ones afterwards.
    m_opaque.clear();
    m_transparent.clear();
    for (const auto& item : scene.meshes) {
        Vec3 d = column(item.model, 3) - eye;
        (item.color.a < 0.999f ? m_transparent : m_opaque).push_back({dot(d, d), &item});
    }
    std::sort(m_opaque.begin(), m_opaque.end(),
              [](const Sorted& a, const Sorted& b) { return a.distance2 < b.distance2; });
    for (const Sorted& o : m_opaque) drawItem(*o.item, cullOn);

    // See-through meshes last, far to near, blended, without writing depth.
    if (!m_transparent.empty()) {
        std::sort(m_transparent.begin(), m_transparent.end(),
                  [](const Sorted& a, const Sorted& b) { return a.distance2 > b.distance2; });
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (const Sorted& t : m_transparent) drawItem(*t.item, cullOn);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }

    // Highlight outlines: first every outlined mesh marks its whole silhouette in the stencil
    // buffer, then the meshes pushed out by the outline width are drawn (depth-tested) where
    // no silhouette is, which leaves an even rim around the object and never covers it.
    bool anyOutline = false;
    for (const auto& item : scene.meshes) anyOutline = anyOutline || item.outlineWidth > 0;
    if (anyOutline) {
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
            for (const auto& item : scene.meshes) {
                if (item.outlineWidth <= 0) continue;
                const GpuMesh& mesh = meshFor(item);
                float rot[9];
                rotationMatrix(item.model, rot);
                gl::UniformMatrix4fv(m_outline.model, 1, GL_FALSE, item.model.m);
                gl::UniformMatrix3fv(m_outline.rot, 1, GL_FALSE, rot);
                gl::Uniform1f(m_outline.width,
                              pass == 0 ? 0.0f : outlinePixels(item.outlineWidth, size.y));
                const Color& oc = item.outlineColor;
                gl::Uniform4f(m_outline.color, oc.r, oc.g, oc.b, 1.0f);
                gl::BindVertexArray(mesh.vao);
                gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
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
