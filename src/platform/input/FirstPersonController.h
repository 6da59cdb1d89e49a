#pragma once
// The walking player: turns with the look input (mouse look or the touch look area), walks with
// W A S D or the on-screen stick, and slides along walls instead of passing through them. It
// walks level and stands on the ground: what it runs into (a box it carries, a customer, a
// shelf) never lifts it, and it falls onto the floor when there is nothing under its feet.
// Sits on the player's root; the camera is a child (`head`) that tilts up and down.

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class PhysicsWorld;

class FirstPersonController : public Behaviour<FirstPersonController> {
public:
    SG_COMPONENT(FirstPersonController);
    static void describe(ClassBuilder<FirstPersonController>& b);

    /// The player's comfort settings for every walking view: the head camera's field of view
    /// (vertical degrees; 0 leaves the camera's own) and how far the head bobs up and down while
    /// walking (metres; 0: not at all).
    struct Comfort {
        float fieldOfView = 0.0f;
        float bob = 0.0f;
    };
    static Comfort& comfort();

    Ref<GameObject> head;  ///< the child that carries the camera
    /// The on-screen walking controls, if the scene gives them: while they are hidden nothing
    /// walks the player, the keys included (a talk, a cutscene).
    Ref<GameObject> controls;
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
    static constexpr float kLift = 0.1f;          ///< the capsule floats this far above the feet
    static constexpr float kGravity = 9.81f;      ///< m/s^2
    static constexpr float kFastestFall = 20.0f;  ///< m/s
    static constexpr float kLostBelow = 10.0f;    ///< this far below the last ground is no ground
    static constexpr float kRest = 0.02f;         ///< a landing this close to the feet is no step

    static constexpr float kStride = 0.7f;  ///< metres walked per step (one bob)

    void applyLook();
    /// The head's bob and field of view, after a walk of `walked` metres this frame.
    void applyComfort(float walked);
    float fall(PhysicsWorld& physics, Vec3 feet);
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_fallSpeed = 0.0f;
    Vec3 m_lastGround{};
    Vec3 m_headRest{};        ///< the head's local position without the bob
    float m_bobPhase = 0.0f;  ///< radians; a step is half a turn
    float m_bobShown = 0.0f;  ///< the head's lift now
};

}  // namespace sg
