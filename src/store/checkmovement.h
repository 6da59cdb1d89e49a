#pragma once
// A general mover: each time it is enabled it flies its object along an arc to a target object,
// the height following a curve over the flight.

#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;

class checkmovement : public Behaviour<checkmovement> {
public:
    SG_COMPONENT(checkmovement);
    static void describe(ClassBuilder<checkmovement>& b);

    /// Height profile: keys (time, value), straight lines between them, flat beyond the ends.
    std::vector<Vec2> curve;
    float duration = 1.0f;  ///< flight time in seconds
    float heigthy = 3.0f;   ///< full height of the arc
    Ref<GameObject> Endtarget;
    Vec3 starttar;

    Routine Curve(Vec3 start, Vec3 target);
    /// The curve's value at `t`.
    float evaluate(float t) const;

    void onEnable() override;
};

}  // namespace sg
