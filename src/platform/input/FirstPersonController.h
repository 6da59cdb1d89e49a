#pragma once
// The walking player: turns with the look input (mouse look or the touch look area), walks with
// W A S D or the on-screen stick, and slides along walls instead of passing through them.
// Sits on the player's root; the camera is a child (`head`) that tilts up and down.

#include "platform/object/Component.h"

namespace sg {

class GameObject;

class FirstPersonController : public Behaviour<FirstPersonController> {
public:
    SG_COMPONENT(FirstPersonController);
    static void describe(ClassBuilder<FirstPersonController>& b);

    Ref<GameObject> head;    ///< the child that carries the camera
    float walkSpeed = 3.0f;  ///< units per second
    float radius = 0.3f;
    float height = 1.7f;
    float minPitch = -70.0f;
    float maxPitch = 70.0f;

    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }
    void setLook(float yawDegrees, float pitchDegrees);
    /// Turns the player and the head so that the head looks at a world point.
    void lookAt(Vec3 target);

    void awake() override;
    void update() override;

private:
    void applyLook();
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
};

}  // namespace sg
