#pragma once
// Taps on the 3D scene: each press of the primary touch casts a ray from the tap camera through
// the touch point and hands the object hit to the action its tag selects.

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace sg {

class Camera;

class InputManager : public Behaviour<InputManager> {
public:
    SG_COMPONENT(InputManager);
    static void describe(ClassBuilder<InputManager>& b);

    Ref<Camera> _maincamera;  ///< the camera taps are cast from

    /// The tap dispatch for a press at a screen point (pixels, y down).
    void StartTouch(Vec2 screenPoint);
    void EndTouch() {}

    void update() override;
};

}  // namespace sg
