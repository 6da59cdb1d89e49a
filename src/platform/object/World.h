#pragma once
// The world: the loaded scenes, the frame loop and everything that runs between frames
// (starts, updates, delayed calls, routines, deferred destruction and scene changes).
//
// One world exists per run; World::current() reaches it. Frame order:
//   systems' preUpdate (physics step, triggers) -> start pass -> update -> delayed calls ->
//   routines -> lateUpdate -> systems' postUpdate -> destruction flush -> pending scene load.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/ObjectIndex.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"

namespace sg {

class World;

class Scene {
public:
    /// `indexed`: the world's look-ups see its objects (every scene but the templates).
    Scene(World& world, std::string name, bool live, bool indexed = true);
    ~Scene();
    const std::string& name() const { return m_name; }
    /// Live scenes run their objects; the template store does not.
    bool isLive() const { return m_live; }
    bool isIndexed() const { return m_indexed; }
    GameObject& createObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    World& world() const { return m_world; }
    /// Every object of the scene, depth first in scene order.
    void forEach(const std::function<void(GameObject&)>& fn) const;

private:
    friend class World;
    friend class GameObject;
    World& m_world;
    std::string m_name;
    bool m_live;
    bool m_indexed;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

/// Something the world ticks with the frame (the physics world, the audio mixer, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void preUpdate(float /*dt*/) {}
    virtual void postUpdate(float /*dt*/) {}
    /// An object is about to be destroyed or its scene unloaded.
    virtual void onObjectDestroyed(GameObject&) {}
};

using SceneBuilder = std::function<void(Scene&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull();

    // Scenes.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// Loads a scene at the end of the current frame, replacing the active one; the returned
    /// operation reports done once the new scene has been built, created and enabled.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    /// Loads a scene at once (outside a frame: start-up and tests).
    Scene* loadScene(std::string_view name);
    Scene* activeScene() const { return m_active.get(); }
    /// Objects that survive scene loads live here.
    Scene& persistentScene() { return *m_persistent; }
    /// Templates (copied with instantiate, never run).
    Scene& templates() { return *m_templates; }
    void dontDestroyOnLoad(GameObject& root);

    // Objects.
    /// A new root object in the active scene (while a scene builder runs, the scene it builds;
    /// the persistent one when none is loaded).
    GameObject& createObject(std::string name);
    /// Deep copy of a template tree; references inside the tree point into the copy. This one
    /// places the copy at a world position and rotation.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    /// Under `parent` the copy keeps the original's local pose; as a root, its world pose.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    void destroy(GameObject* object);
    void destroy(GameObject* object, float delay);
    void destroy(Component* component);
    /// First active object with the tag, in scene order (persistent scene last).
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// How many active objects carry the tag.
    size_t countWithTag(std::string_view tag) const { return m_index.countWithTag(tag); }
    /// First object (active or not) of the live scenes with that name.
    GameObject* findByName(std::string_view name) const;
    /// Objects of the live scenes (active scene and persistent one), active or not.
    size_t liveObjectCount() const { return m_index.objectCount(); }
    template <class C>
    C* findObjectOfType() const {
        C* found = nullptr;
        forEachLiveObject([&](GameObject& o) {
            if (!found) found = o.getComponent<C>();
        });
        return found;
    }
    /// Every object of the live scenes (active scene first, then the persistent one).
    void forEachLiveObject(const std::function<void(GameObject&)>& fn) const;
    /// The first component of that class (by its class name) in scene order.
    Component* findComponentByClass(std::string_view className) const;
    /// Every component of exactly that class on objects of the live scenes, active or not, in
    /// no order (ObjectIndex::before sorts them); valid until the next change of the world.
    const std::vector<Component*>& componentsOfClass(std::string_view className) const {
        return m_index.ofClass(className);
    }

    // Frame.
    void tick(float dt);
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    void addSystem(WorldSystem* system) { m_systems.push_back(system); }
    void removeSystem(WorldSystem* system);

    // Delayed calls and routines (components use their own wrappers).
    void addTimer(Component& owner, std::string name, float delay, float rate, bool repeat,
                  std::function<void()> fn);
    void cancelTimers(const Component& owner, std::string_view name, bool all);
    bool hasTimer(const Component& owner, std::string_view name) const;
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    size_t routineCount() const { return m_routines.size(); }
    size_t timerCount() const { return m_timers.size(); }

    /// Asked to quit (by the game); the app's loop ends after the frame.
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Lifecycle plumbing, used by GameObject.
    void onBecameActive(GameObject& object);
    void onBecameInactive(GameObject& object);
    void onComponentAttached(Component& c);
    void componentSetEnabled(Component& c, bool enabled);

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    /// Due times within this of the clock count as reached.
    static constexpr double kTimeEpsilon = 1e-6;
    struct Timer {
        Ref<Component> owner;
        std::string name;
        double due;
        float rate;
        bool repeat;
        bool cancelled;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        uint32_t epoch;
        Routine::Handle handle;
    };

    void runComponent(Component& c);
    void stopComponent(Component& c);
    void markRunning(const Component& c, bool running);
    /// Calls `call` on the first `n` behaviours that have the hook, run and have started.
    void passOver(size_t n, uint8_t hook, void (Component::*call)());
    void forgetBehaviour(Component& c);
    void runTimers();
    void runRoutines();
    void flushDestroyed();
    void compactBehaviours();
    void destroyNow(GameObject& object);
    void notifyDestroyTree(GameObject& object);
    void applyPendingLoad();
    GameObject* spawn(const GameObject& original, GameObject* parent, const Vec3* position,
                      const Quat* rotation);
    void buildScene(Scene& scene);
    void startScene(Scene& scene);
    void unloadScene(Scene& scene);

    Clock m_clock;
    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    ObjectIndex m_index;  ///< before the scenes: their objects leave it as they go
    std::unique_ptr<Scene> m_templates;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
    std::vector<Component*> m_behaviours;  ///< in creation order; null where destroyed
    /// Beside each of `m_behaviours`: its own hooks (Component::OwnHook), whether it runs
    /// (enabled on an active object) and whether it has started. A frame's passes read these
    /// bytes and visit only the components they concern.
    std::vector<uint8_t> m_behaviourFlags;
    bool m_behaviourHoles = false;
    std::deque<Timer> m_timers;
    std::vector<RoutineEntry> m_routines;
    std::vector<Ref<GameObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<Ref<GameObject>> m_persistentFromBuild;
    std::vector<WorldSystem*> m_systems;
    std::string m_pendingLoad;
    std::shared_ptr<AsyncOperation> m_pendingOp;
    bool m_quitRequested = false;
    bool m_inFrame = false;
    bool m_loading = false;       ///< a scene is being unloaded, built or started
    Scene* m_building = nullptr;  ///< the scene whose builder is running
};

/// Frame time, as the game reads it.
struct Time {
    static float deltaTime() { return World::current().clock().deltaTime; }
    static double time() { return World::current().clock().time; }
    static unsigned long long frameCount() { return World::current().clock().frame; }
};

}  // namespace sg
