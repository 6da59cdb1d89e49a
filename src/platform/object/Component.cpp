/*
 * Gives components their enabled state, calls by name, timers and routines. The component stores
 * little of this itself: each request finds a World through the owner's scene, or the current one,
 * and passes the work on with the component as its key. Without a world those requests do nothing.
 */
#include "platform/object/Component.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

Component::~Component() {
    // Listed only while its object is in a loaded scene, which outlives its objects.
    if (m_classPlace.list) m_owner->scene()->world().m_index.remove(*this);
}

// The flag changes before the world is told, so hooks run from there already read the new state.
// Without a scene only the flag is kept.
void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_owner && m_owner->scene()) m_owner->scene()->world().componentSetEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->activeInHierarchy();
}

bool Component::isDestroyed() const {
    return m_destroyQueued || !m_owner || m_owner->isDestroyed();
}

// Falls back to the current world for a component that has no object or whose object is in no
// scene; the result can be null, so callers test it.
static World* worldOf(const Component& c) {
    return c.gameObject() && c.gameObject()->scene() ? &c.gameObject()->scene()->world()
                                                     : World::currentOrNull();
}

void Component::invoke(std::string_view method, float delay) {
    const MethodDesc* m = classInfo().method(method);
    if (!m) {
        log::warn("invoke: " + classInfo().name + " has no operation '" + std::string(method) +
                  "'");
        return;
    }
    if (World* w = worldOf(*this)) {
        Ref<Component> self(this);
        // The name is resolved now, not when the timer fires; m stays valid because Behaviour
        // keeps the class description in a static. The Ref is checked at firing time in case the
        // component is gone. No argument is passed, so an operation taking an int receives 0.
        w->addTimer(*this, std::string(method), delay, 0, false, [self, m] {
            if (Component* c = self.get()) m->call(*c, {});
        });
    }
}

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    const MethodDesc* m = classInfo().method(method);
    if (!m) {
        log::warn("invokeRepeating: " + classInfo().name + " has no operation '" +
                  std::string(method) + "'");
        return;
    }
    if (World* w = worldOf(*this)) {
        Ref<Component> self(this);
        w->addTimer(*this, std::string(method), delay, rate, true, [self, m] {
            if (Component* c = self.get()) m->call(*c, {});
        });
    }
}

void Component::invokeAfter(float delay, std::function<void()> fn) {
    // Registered under an empty name, so it cannot be cancelled by an operation name.
    if (World* w = worldOf(*this)) w->addTimer(*this, {}, delay, 0, false, std::move(fn));
}

void Component::cancelInvoke(std::string_view method) {
    if (World* w = worldOf(*this)) w->cancelTimers(*this, method, false);
}

void Component::cancelInvoke() {
    if (World* w = worldOf(*this)) w->cancelTimers(*this, {}, true);
}

bool Component::isInvoking(std::string_view method) const {
    World* w = worldOf(*this);
    return w && w->hasTimer(*this, method);
}

void Component::startRoutine(Routine routine) {
    if (World* w = worldOf(*this)) w->startRoutine(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    if (World* w = worldOf(*this)) w->stopRoutines(*this);
}

// Runs at once and needs no world, unlike invoke. An unknown name is reported only through the
// result, without a log line.
bool Component::callMethod(std::string_view name, MethodArgs args) {
    const MethodDesc* m = classInfo().method(name);
    if (!m) return false;
    m->call(*this, args);
    return true;
}

}  // namespace sg
