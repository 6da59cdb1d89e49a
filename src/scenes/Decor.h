#pragma once
// Small moving touches of the scenes: tutorial arrows that bob and turn.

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

}  // namespace sg
