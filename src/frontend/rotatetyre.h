#pragma once
// Spins its object about its own vertical axis by a fixed angle every frame (a car's tyres).

#include "platform/object/Component.h"

namespace sg {

class rotatetyre : public Behaviour<rotatetyre> {
public:
    SG_COMPONENT(rotatetyre);
    static void describe(ClassBuilder<rotatetyre>& b);

    /// Degrees per frame; the spin follows the frame rate, not the clock.
    float getSpeed() const { return speed; }

    void update() override;

private:
    float speed = -150.0f;
};

}  // namespace sg
