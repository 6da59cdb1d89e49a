#pragma once
// Small moving touches of the scenes: tutorial arrows that bob and turn, and the shadow that
// stays on the floor under a box however it is carried or thrown.

#include "platform/object/Component.h"

namespace sg {

class Bob : public Behaviour<Bob> {
public:
    SG_COMPONENT(Bob);
    static void describe(ClassBuilder<Bob>& b);
    float amplitude = 0.12f;
    float speed = 2.5f;  ///< radians per second
    float spin = 90.0f;  ///< degrees per second about the vertical

    void awake() override;
    void update() override;

private:
    Vec3 m_base;
    float m_phase = 0;
};

/// Keeps its object (a blob shadow, SceneKit's blobShadow) flat on the floor under its parent,
/// turned with the parent's heading; as the parent rises the shadow fades, gone at `fadeHeight`.
class FloorShadow : public Behaviour<FloorShadow> {
public:
    SG_COMPONENT(FloorShadow);
    static void describe(ClassBuilder<FloorShadow>& b);
    float floorY = 0.014f;     ///< where the shadow lies (above the rug and the door mat)
    float restHeight = 0.25f;  ///< the parent's height above the floor when it rests there
    float fadeHeight = 1.8f;   ///< above the rest height, where it is gone
    float alpha = 0.16f;       ///< of each of the blob's layers, at rest

    void lateUpdate() override;

private:
    Vec3 m_last{0, -1e9f, 0};
    float m_lastYaw = 0;
};

}  // namespace sg
