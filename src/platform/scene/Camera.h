#pragma once
// A camera: the view the renderer draws and the origin of touch rays.

#include "platform/math/Ray.h"
#include "platform/object/Component.h"

namespace sg {

/// Final: Camera::current() finds cameras by their class name.
class Camera final : public Behaviour<Camera> {
public:
    SG_COMPONENT(Camera);
    static void describe(ClassBuilder<Camera>& b);

    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200.0f;
    int32_t depth = 0;  ///< the active camera with the highest depth is drawn
    Color clearColor = Color::rgb(168, 200, 230);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    /// Ray from the camera through a pixel of a screen of the given size (y down).
    Ray screenPointToRay(Vec2 pixel, Vec2 screenSize) const;
    /// Pixel where a world point is seen; z > 0 when it is in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;

    /// The camera the player sees through: active, enabled, highest depth.
    static Camera* current();
};

}  // namespace sg
