#pragma once
// A call at the start of every frame of a world, before any component's update: the moment
// between frames at which the frame's input is handed out (touch actions, on-screen controls).
// A component attaches one when it is enabled and detaches it when it is disabled.

#include "platform/object/World.h"

namespace sg {

class FrameHook final : public WorldSystem {
public:
    FrameHook() = default;
    /// A copy starts detached (a copied component attaches its own when it runs).
    FrameHook(const FrameHook&) : WorldSystem() {}
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() override { detach(); }

    /// Calls `object->*Method()` each frame until detached.
    template <auto Method, class T>
    void attach(World& world, T* object) {
        attachRaw(world, object, [](void* o) { (static_cast<T*>(o)->*Method)(); });
    }
    void detach();
    bool attached() const { return m_world != nullptr; }

    void preUpdate(float dt) override;

private:
    void attachRaw(World& world, void* target, void (*fn)(void*));
    World* m_world = nullptr;
    void* m_target = nullptr;
    void (*m_fn)(void*) = nullptr;
};

}  // namespace sg
