#include "platform/scene/Camera.h"

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

void Camera::describe(ClassBuilder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("clearColor", &Camera::clearColor);
}

Mat4 Camera::viewMatrix() const {
    // The scene is left-handed (x right, y up, z forward, as seen through the camera); OpenGL's
    // view space looks down -z. Rows: right, up, -forward. The matrix mirrors, so the renderer
    // treats clockwise triangles (as seen on screen) as front faces.
    GameObject* o = gameObject();
    Vec3 eye = o ? o->position() : Vec3{};
    Quat q = o ? o->rotation() : Quat{};
    Vec3 r = q.rotate(Vec3::right()), u = q.rotate(Vec3::up()), f = q.rotate(Vec3::forward());
    Mat4 v;
    v.at(0, 0) = r.x;
    v.at(0, 1) = r.y;
    v.at(0, 2) = r.z;
    v.at(0, 3) = -dot(r, eye);
    v.at(1, 0) = u.x;
    v.at(1, 1) = u.y;
    v.at(1, 2) = u.z;
    v.at(1, 3) = -dot(u, eye);
    v.at(2, 0) = -f.x;
    v.at(2, 1) = -f.y;
    v.at(2, 2) = -f.z;
    v.at(2, 3) = dot(f, eye);
    return v;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 pixel, Vec2 screen) const {
    GameObject* o = gameObject();
    Vec3 eye = o ? o->position() : Vec3{};
    Quat r = o ? o->rotation() : Quat{};
    float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    float ndcX = screen.x > 0 ? (2.0f * pixel.x / screen.x - 1.0f) : 0.0f;
    float ndcY = screen.y > 0 ? (1.0f - 2.0f * pixel.y / screen.y) : 0.0f;
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Camera space: +z forward, +x right, +y up.
    Vec3 dirCam{ndcX * t * aspect, ndcY * t, 1.0f};
    return {eye, r.rotate(dirCam).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    GameObject* o = gameObject();
    Vec3 eye = o ? o->position() : Vec3{};
    Quat r = o ? o->rotation() : Quat{};
    Vec3 local = r.conjugate().rotate(world - eye);
    float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    if (local.z <= 1e-6f) return {0, 0, local.z};
    float ndcX = local.x / (local.z * t * aspect);
    float ndcY = local.y / (local.z * t);
    return {(ndcX + 1.0f) * 0.5f * screen.x, (1.0f - ndcY) * 0.5f * screen.y, local.z};
}

Camera* Camera::current() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    // The cameras come from the world's index by class. An active object's first camera counts
    // when it is enabled; of those the deepest wins, the first in scene order among equals.
    Camera* best = nullptr;
    for (Component* component : w->componentsOfClass(kClassName)) {
        auto* c = static_cast<Camera*>(component);
        GameObject* g = c->gameObject();
        if (!g || !g->activeInHierarchy() || !c->enabled() || g->getComponent<Camera>() != c)
            continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && ObjectIndex::before(*c, *best)))
            best = c;
    }
    return best;
}

}  // namespace sg
