#pragma once
// A flight for the cutscenes (their cameras, the car that drives by): while its object is
// active it moves the object along a smooth curve through `points`, facing the matching
// `targets`, over `duration` seconds, and then holds the last pose. Every enabling starts the
// flight again.
//
// With camera flights reduced (a comfort setting) a flight that carries a camera glides no
// more: it cuts from one point to the next, holding each for an equal share of the time. What
// is not a camera (the car) drives on as before.

#include <vector>

#include "platform/object/Component.h"

namespace sg {

class CameraFlight : public Behaviour<CameraFlight> {
public:
    SG_COMPONENT(CameraFlight);
    static void describe(ClassBuilder<CameraFlight>& b);

    std::vector<Vec3> points;   ///< where the object passes, in order (at least one)
    std::vector<Vec3> targets;  ///< what it faces there (one per point)
    float duration = 10.0f;     ///< seconds from the first point to the last

    /// The player's choice: cameras cut between the points instead of gliding.
    static inline bool reducedFlights = false;

    /// Places the object where the flight is after `seconds`.
    void pose(float seconds);
    float elapsed() const { return m_elapsed; }

    void onEnable() override;
    void update() override;

private:
    float m_elapsed = 0.0f;
};

}  // namespace sg
