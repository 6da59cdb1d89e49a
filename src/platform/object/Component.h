#pragma once
// A component: a piece of behaviour or data attached to a GameObject.
//
// Lifecycle, in the engine's order: awake (when its object is first active), onEnable (each
// time it becomes active and enabled), start (once, before its first update), update (each
// frame), lateUpdate, onDisable, onDestroy; trigger enter and exit come from the physics world.
// Game classes derive from Behaviour<T>, which supplies the class description and copying.

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/object/ClassInfo.h"
#include "platform/object/Object.h"
#include "platform/object/ObjectIndex.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Collider;
class World;

class Component : public Object {
public:
    Component() = default;
    /// A copy starts like the original but belongs to no object yet and has not run.
    Component(const Component& o) : Object(o), m_enabled(o.m_enabled) {}
    ~Component() override;

    virtual const ClassInfo& classInfo() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;

    GameObject* gameObject() const { return m_owner; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const;

    template <class C>
    C* getComponent() const;

    // Hooks the world calls.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    /// The frame hooks this class has of its own (a class the engine cannot look into: all).
    enum OwnHook : uint8_t { kOwnStart = 1, kOwnUpdate = 2, kOwnLateUpdate = 4 };
    virtual uint8_t ownFrameHooks() const { return kOwnStart | kOwnUpdate | kOwnLateUpdate; }
    /// Whether the frame loop has anything to call on this class (`start`, `update` or
    /// `lateUpdate` of its own). Components with none are not visited each frame, and each pass
    /// of a frame visits only the components with that hook.
    bool runsEachFrame() const { return ownFrameHooks() != 0; }

    // Delayed calls of this component's operations by name (see ClassInfo), or of a function.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void invokeAfter(float delay, std::function<void()> fn);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    /// Starts a routine on this component (it runs at once up to its first wait).
    void startRoutine(Routine routine);
    void stopAllRoutines();
    /// Changes whenever the component's object becomes inactive or the component is destroyed;
    /// routines started earlier are dropped. (Disabling the component alone keeps them.)
    uint32_t runEpoch() const { return m_runEpoch; }

    /// Calls an operation of this component by name; false when the class has none by that name.
    bool callMethod(std::string_view name, MethodArgs args = {});

private:
    friend class GameObject;
    friend class World;
    friend class ObjectIndex;
    friend struct CloneBuilder;
    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_running = false;        ///< onEnable called and onDisable not yet
    bool m_destroyQueued = false;  ///< World::destroy was called on it
    uint32_t m_runEpoch = 0;
    int32_t m_updateIndex = -1;
    IndexPlace m_classPlace;  ///< in the world's look-up by class
};

/// Supplies the class description and copying of a component class T. `Base` is the engine
/// class T extends (Component, or a family such as Collider).
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    static const ClassInfo& staticClass() {
        static const ClassInfo info = [] {
            ClassInfo i;
            i.name = std::string(T::kClassName);
            ClassBuilder<T> b(i);
            T::describe(b);
            return i;
        }();
        return info;
    }
    const ClassInfo& classInfo() const override { return staticClass(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    uint8_t ownFrameHooks() const override {
        // A hook T (or a base between it and Component) does not declare is Component's own.
        using Hook = void (Component::*)();
        return (std::is_same_v<decltype(&T::start), Hook> ? 0 : Component::kOwnStart) |
               (std::is_same_v<decltype(&T::update), Hook> ? 0 : Component::kOwnUpdate) |
               (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0 : Component::kOwnLateUpdate);
    }
};

/// Declares the class's name as the engine matches it (exact spelling).
#define SG_COMPONENT(Name) static constexpr std::string_view kClassName = #Name

}  // namespace sg
