/*
 * Keeps at most one world registration and forwards its preUpdate to a stored function and target;
 * attaching again first drops the earlier registration.
 */
#include "platform/input/FrameHook.h"

namespace sg {

void FrameHook::attachRaw(World& world, void* target, void (*fn)(void*)) {
    detach();
    m_world = &world;
    m_target = target;
    m_fn = fn;
    world.addSystem(this);
}

void FrameHook::detach() {
    if (!m_world) return;
    m_world->removeSystem(this);
    m_world = nullptr;
    m_target = nullptr;
    m_fn = nullptr;
}

void FrameHook::preUpdate(float) {
    if (m_fn) m_fn(m_target);
}

}  // namespace sg
