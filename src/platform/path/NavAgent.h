#pragma once
// A navigation agent: walks its object in a straight line to a destination at `speed` metres a
// second and comes to rest `stoppingDistance` short of it, turning (upright, at most
// `angularSpeed` degrees a second) to face the way it walks. There is no obstacle avoidance and
// no physics. `isStopped` holds it where it stands without forgetting the destination; a
// speed of zero or less stands still. Deactivating the object holds it too.

#include "platform/object/Component.h"

namespace sg {

class NavAgent : public Behaviour<NavAgent> {
public:
    SG_COMPONENT(NavAgent);

    float speed = 3.5f;             ///< metres a second
    float angularSpeed = 360.0f;    ///< degrees a second; 0 or less turns at once
    float stoppingDistance = 0.0f;  ///< rests this far from the destination
    bool isStopped = false;

    static void describe(ClassBuilder<NavAgent>& b);

    void setDestination(Vec3 point);
    Vec3 destination() const { return m_destination; }
    bool hasDestination() const { return m_hasDestination; }
    void resetPath() { m_hasDestination = false; }
    void setStopped(bool stopped) { isStopped = stopped; }
    /// Straight-line distance left to the destination (0 without one).
    float remainingDistance() const;
    /// Has a destination and is within the stopping distance of it.
    bool arrived() const;

    void update() override;

private:
    Vec3 m_destination;
    bool m_hasDestination = false;
};

}  // namespace sg
