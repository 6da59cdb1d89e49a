// One fixed physics step: forces in, Bullet steps, dynamic poses out, triggers checked.

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace sg {

using namespace phys;

void PhysicsWorld::Impl::step() {
    {
        Busy guard(*this);
        for (BodySlot& s : bodies) {
            if (!s.alive) continue;
            Rigidbody* rb = s.rigidbody.get();
            if (!rb) continue;
            Vec3& force = PhysicsWorld::pendingForce(*rb);
            if (force == Vec3{}) continue;
            if (s.body && s.inWorld && !s.kinematic) {
                s.body->applyCentralForce(toBt(force));
                s.body->activate(true);
            }
            force = {};
        }
        // One step of exactly the fixed length; Bullet clears the forces after it.
        dynamics->stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
        ++stats.steps;
        stats.quietSteps = dynamics->quietSteps();
        writeBack();
        followBodies();
        detectTriggers();
    }
    flushEvents();
}

namespace phys {

bool QuietDynamicsWorld::nothingToSolve() const {
    if (m_constraints.size() > 0 || m_predictiveManifolds.size() > 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!b->isStaticOrKinematicObject() && b->isActive()) return false;
    }
    // What the island pass does with contacts: a kinematic (or woken static) object wakes
    // what it touches.
    btDispatcher* d = m_dispatcher1;
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (o && o->isStaticOrKinematicObject() && o->getActivationState() != ISLAND_SLEEPING)
                return false;
    }
    return true;
}

void QuietDynamicsWorld::calculateSimulationIslands() {
    m_quiet = nothingToSolve();
    if (m_quiet) {
        ++m_quietSteps;
        return;
    }
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void QuietDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (m_quiet) return;
    btDiscreteDynamicsWorld::solveConstraints(info);
}

}  // namespace phys

void PhysicsWorld::Impl::writeBack() {
    for (BodySlot& s : bodies) {
        if (!s.alive || !s.body || !s.inWorld || s.kinematic || !s.body->isActive()) continue;
        GameObject* o = s.object.get();
        Rigidbody* rb = s.rigidbody.get();
        if (!o || !rb) continue;
        const btTransform& t = s.body->getWorldTransform();
        o->setPosition(fromBt(t.getOrigin()));
        o->setRotation(fromBt(t.getRotation()));
        s.pose = worldPose(*o);
        PhysicsWorld::storedVelocity(*rb) = fromBt(s.body->getLinearVelocity());
        PhysicsWorld::storedAngularVelocity(*rb) = fromBt(s.body->getAngularVelocity());
    }
}

void PhysicsWorld::Impl::followBodies() {
    // Triggers carried by bodies have Bullet objects of their own that follow their object.
    // The objects the step moved are in the move log (writeBack sets their poses).
    if (syncMoved(false)) return;
    for (ColliderEntry& e : entries) {
        if (!e.alive || !e.standalone || e.body == kNone) continue;
        const GameObject* o = e.object.get();
        if (!o) continue;
        Pose p = worldPose(*o);
        if (p == e.pose) continue;
        e.pose = p;
        placeCarried(e);
    }
}

}  // namespace sg
