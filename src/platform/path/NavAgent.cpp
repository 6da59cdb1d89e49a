/*
 * Walks an object straight at a stored point. setDestination only records the goal; update does
 * the moving, measuring afresh from the object's current position each frame, so a move made
 * elsewhere is taken into account.
 */
#include "platform/path/NavAgent.h"

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/path/Steering.h"

namespace sg {

void NavAgent::describe(ClassBuilder<NavAgent>& b) {
    b.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("isStopped", &NavAgent::isStopped)
        .method("setStopped", &NavAgent::setStopped)
        .method("resetPath", &NavAgent::resetPath);
}

void NavAgent::setDestination(Vec3 point) {
    m_destination = point;
    m_hasDestination = true;
}

float NavAgent::remainingDistance() const {
    if (!m_hasDestination || !gameObject()) return 0.0f;
    return distance(gameObject()->position(), m_destination);
}

bool NavAgent::arrived() const {
    // The small slack absorbs rounding in the last step, which may leave the object a hair outside
    // the stopping distance.
    return m_hasDestination && remainingDistance() <= stoppingDistance + 1e-4f;
}

void NavAgent::update() {
    if (!m_hasDestination || isStopped || speed <= 0.0f) return;
    GameObject& self = *gameObject();
    Vec3 to = m_destination - self.position();
    float left = to.length() - stoppingDistance;
    if (left <= 0.0f) return;
    float step = speed * Time::deltaTime();
    if (step <= 0.0f) return;
    // Keeps the agent from overshooting: at speed 4 a frame of 0.5 s gives a step of 2, but with
    // 1.2 left only 1.2 is walked.
    if (step > left) step = left;
    self.setPosition(self.position() + to * (step / to.length()));
    self.setRotation(steering::turnTowards(self.rotation(), to, angularSpeed * Time::deltaTime()));
}

}  // namespace sg
