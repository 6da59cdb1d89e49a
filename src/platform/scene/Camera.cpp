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
    GameObject* o = gameObject();
    Vec3 eye = o ? o->position() : Vec3{};
    Quat r = o ? o->rotation() : Quat{};
    return Mat4::lookAt(eye, eye + r.rotate(Vec3::forward()), r.rotate(Vec3::up()));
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
    Camera* best = nullptr;
    w->forEachLiveObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        if (auto* c = g.getComponent<Camera>())
            if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    });
    return best;
}

}  // namespace sg
