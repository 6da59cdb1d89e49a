#include "platform/object/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/log/Log.h"

namespace sg {

namespace {
World* g_current = nullptr;
// Behaviour flags besides Component::OwnHook's bits.
constexpr uint8_t kRunning = 8;
constexpr uint8_t kStarted = 16;

/// Component::isActiveAndEnabled, where the frame loop can have it inline.
bool activeAndEnabled(const Component& c) {
    return c.enabled() && c.gameObject() && c.gameObject()->activeInHierarchy();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene

Scene::Scene(World& world, std::string name, bool live, bool indexed)
    : m_world(world), m_name(std::move(name)), m_live(live), m_indexed(indexed) {}

Scene::~Scene() {
    m_roots.clear();
}

GameObject& Scene::createObject(std::string name) {
    GameObject& ref = GameObject::adopt(m_roots, std::make_unique<GameObject>(std::move(name)));
    ref.setSceneRecursive(this);
    ref.propagateActive(m_live);
    return ref;
}

namespace {

void walkTree(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (size_t i = 0; i < o.children().size(); ++i) walkTree(*o.children()[i], fn);
}

}  // namespace

void Scene::forEach(const std::function<void(GameObject&)>& fn) const {
    for (size_t i = 0; i < m_roots.size(); ++i) walkTree(*m_roots[i], fn);
}

// ---------------------------------------------------------------------------------------------
// World: set-up

World::World()
    : m_templates(std::make_unique<Scene>(*this, "templates", false, false)),
      m_persistent(std::make_unique<Scene>(*this, "persistent", true)) {
    if (!g_current) g_current = this;
    m_behaviours.reserve(4096);
    m_behaviourFlags.reserve(4096);
    m_routines.reserve(256);
    m_destroyQueue.reserve(256);
}

World::~World() {
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    m_timers.clear();
    // Unload without callbacks into systems that may already be gone; a load asked for by an
    // onDestroy now is never carried out.
    m_systems.clear();
    m_loading = true;
    if (m_active) unloadScene(*m_active);
    m_active.reset();
    unloadScene(*m_persistent);
    m_persistent.reset();
    m_templates.reset();
    // A dying object's onDisable/onDestroy may have started a routine on one not yet unloaded.
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    if (g_current == this) g_current = nullptr;
}

World& World::current() {
    return *g_current;
}
World* World::currentOrNull() {
    return g_current;
}

void World::removeSystem(WorldSystem* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::registerScene(std::string name, SceneBuilder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!hasScene(name)) {
        log::error("loadSceneAsync: no scene named '" + std::string(name) + "'");
        op->isDone = true;
        return op;
    }
    if (m_pendingOp) m_pendingOp->isDone = true;  // a newer request replaces an older one
    m_pendingLoad = std::string(name);
    m_pendingOp = op;
    return op;
}

Scene* World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log::error("loadScene: no scene named '" + std::string(name) + "'");
        return nullptr;
    }
    // Inside a frame, or asked by the awake of a scene that is being loaded: at the end of
    // the (next) frame, never under the feet of the load in progress.
    if (m_inFrame || m_loading) {
        loadSceneAsync(name);
        return nullptr;
    }
    m_pendingLoad = std::string(name);
    applyPendingLoad();
    return m_active.get();
}

void World::buildScene(Scene& scene) {
    // The scene is the active one while its builder runs, so that createObject and instantiate
    // called by the builder (or by code it calls) put their objects into it; it is not live yet,
    // so nothing runs before the whole scene is there.
    auto it = m_builders.find(scene.name());
    if (it == m_builders.end()) return;
    m_building = &scene;
    it->second(scene);
    m_building = nullptr;
}

void World::startScene(Scene& scene) {
    scene.m_live = true;
    // Every object is created and enabled, in scene order, before any start runs.
    for (size_t i = 0; i < scene.m_roots.size(); ++i) scene.m_roots[i]->propagateActive(true);
    // Objects the builder moved to the persistent scene start with the rest.
    auto moved = std::move(m_persistentFromBuild);
    m_persistentFromBuild.clear();
    for (auto& r : moved)
        if (GameObject* o = r.get()) o->propagateActive(m_persistent->isLive());
}

void World::unloadScene(Scene& scene) {
    // No longer live, but still the active scene while its objects are told: whatever their
    // onDisable/onDestroy create lands in it, never runs, and goes with it.
    scene.m_live = false;
    for (size_t i = 0; i < scene.m_roots.size(); ++i) notifyDestroyTree(*scene.m_roots[i]);
    scene.m_roots.clear();
}

void World::applyPendingLoad() {
    if (m_pendingLoad.empty() || m_loading) return;
    m_loading = true;
    std::string name = std::move(m_pendingLoad);
    m_pendingLoad.clear();
    auto op = std::move(m_pendingOp);
    m_pendingOp.reset();
    log::info("loading scene '" + name + "'");
    if (m_active) unloadScene(*m_active);
    m_active.reset();
    compactBehaviours();
    m_active = std::make_unique<Scene>(*this, name, false);
    buildScene(*m_active);
    startScene(*m_active);
    m_loading = false;
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void World::dontDestroyOnLoad(GameObject& root) {
    if (root.parent() || root.scene() == m_persistent.get() || !root.scene()) return;
    // Called by a scene builder: the object comes to life with the rest of that scene.
    bool building = m_building && root.scene() == m_building;
    auto owned = GameObject::release(root.scene()->m_roots, root);
    if (!owned) return;
    owned->setSceneRecursive(m_persistent.get());
    GameObject::adopt(m_persistent->m_roots, std::move(owned));
    m_index.treeChanged();
    if (building)
        m_persistentFromBuild.push_back(Ref<GameObject>(&root));
    else
        root.propagateActive(m_persistent->isLive());
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& World::createObject(std::string name) {
    Scene& s = m_active ? *m_active : *m_persistent;
    return s.createObject(std::move(name));
}

namespace {

/// Originals' slots to their copies' slots: filled while the tree is copied, then sorted once
/// and searched (one growing array instead of a node per entry).
class RemapTable {
public:
    void add(SlotId from, SlotId to) { m_pairs.push_back({from, to}); }
    void reserve(size_t n) { m_pairs.reserve(n); }
    void seal() {
        std::sort(m_pairs.begin(), m_pairs.end(),
                  [](const Pair& a, const Pair& b) { return key(a.from) < key(b.from); });
    }
    /// The copy of `from`, or nothing when `from` is outside the copied tree.
    const SlotId* find(SlotId from) const {
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key(from),
                                   [](const Pair& p, uint64_t k) { return key(p.from) < k; });
        return it != m_pairs.end() && it->from == from ? &it->to : nullptr;
    }

private:
    struct Pair {
        SlotId from, to;
    };
    static uint64_t key(SlotId s) { return (static_cast<uint64_t>(s.index) << 32) | s.generation; }
    std::vector<Pair> m_pairs;
};

std::unique_ptr<GameObject> cloneTree(const GameObject& src, RemapTable& map) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->setLocalPosition(src.localPosition());
    dst->setLocalRotation(src.localRotation());
    dst->setLocalScale(src.localScale());
    map.add(src.slot(), dst->slot());
    return dst;
}

void remapValue(void* p, const TypeDesc* t, const RemapTable& map) {
    switch (t->kind) {
        case FieldKind::Ref: {
            auto* r = static_cast<RefBase*>(p);
            if (const SlotId* to = map.find(r->id())) r->setId(*to);
            break;
        }
        case FieldKind::List: {
            size_t n = t->size(p);
            for (size_t i = 0; i < n; ++i) remapValue(t->at(p, i), t->element, map);
            break;
        }
        case FieldKind::Event: {
            for (auto& call : static_cast<Event*>(p)->calls()) {
                if (const SlotId* to = map.find(call.target.id())) call.target.setId(*to);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The copy is built detached (no lifecycle), remapped, and only then placed in the scene, so that
// awake and onEnable of the copy already see references into the copy.
struct CloneBuilder {
    RemapTable map;
    std::vector<Component*> components;

    void reserve(size_t parts) {
        map.reserve(parts * 2);
        components.reserve(parts);
    }

    std::unique_ptr<GameObject> build(const GameObject& src) {
        auto dst = cloneTree(src, map);
        dst->m_components.reserve(src.components().size());
        dst->m_children.reserve(src.children().size());
        for (const auto& c : src.components()) {
            auto copy = c->clone();
            map.add(c->slot(), copy->slot());
            components.push_back(copy.get());
            dst->m_components.push_back(std::move(copy));
            dst->m_components.back()->m_owner = dst.get();
        }
        for (const auto& ch : src.children()) {
            auto child = build(*ch);
            child->m_parent = dst.get();
            GameObject::adopt(dst->m_children, std::move(child));
        }
        dst->m_activeSelf = src.activeSelf();
        return dst;
    }
    void remap() {
        map.seal();
        for (Component* c : components)
            for (const FieldDesc& f : c->classInfo().fields) remapValue(f.address(*c), f.type, map);
    }
};

GameObject* World::spawn(const GameObject& original, GameObject* parent, const Vec3* position,
                         const Quat* rotation) {
    Scene* scene = parent ? parent->scene() : (m_active ? m_active.get() : m_persistent.get());
    if (!scene) return nullptr;
    CloneBuilder b;
    b.reserve(256);  // a customer is some 70 objects with a few hundred parts
    std::unique_ptr<GameObject> copy = b.build(original);
    b.remap();
    GameObject& ref = *copy;
    ref.m_parent = parent;
    GameObject::adopt(parent ? parent->m_children : scene->m_roots, std::move(copy));
    ref.setSceneRecursive(scene);
    // Without a pose the copy keeps the original's local one (under `parent`, if given).
    if (position) ref.setPosition(*position);
    if (rotation) ref.setRotation(*rotation);
    ref.propagateActive(parent ? parent->activeInHierarchy() : scene->isLive());
    return &ref;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent) {
    return spawn(original, parent, &position, &rotation);
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    if (parent) return spawn(original, parent, nullptr, nullptr);
    Vec3 position = original.position();
    Quat rotation = original.rotation();
    return spawn(original, nullptr, &position, &rotation);
}

void World::destroy(GameObject* object) {
    if (!object || object->m_destroyQueued || object->m_destroyPending) return;
    object->m_destroyQueued = true;
    m_destroyQueue.push_back(Ref<GameObject>(object));
}

void World::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay <= 0) return destroy(object);
    m_delayedDestroys.push_back({Ref<GameObject>(object), m_clock.time + delay});
}

void World::destroy(Component* component) {
    if (!component || component->m_destroyQueued) return;
    component->m_destroyQueued = true;
    m_componentDestroyQueue.push_back(Ref<Component>(component));
}

void World::forEachLiveObject(const std::function<void(GameObject&)>& fn) const {
    if (m_active) m_active->forEach(fn);
    m_persistent->forEach(fn);
}

GameObject* World::findWithTag(std::string_view tag) const {
    return m_index.firstWithTag(tag);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    return m_index.withTag(tag);
}

GameObject* World::findByName(std::string_view name) const {
    return m_index.firstNamed(name);
}

Component* World::findComponentByClass(std::string_view className) const {
    return m_index.firstOfClass(className);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::onComponentAttached(Component& c) {
    m_index.update(c);
    GameObject* o = c.m_owner;
    if (o && o->activeInHierarchy()) runComponent(c);
}

void World::runComponent(Component& c) {
    if (!c.m_awoken) {
        c.m_awoken = true;
        if (uint8_t hooks = c.ownFrameHooks()) {
            c.m_updateIndex = static_cast<int32_t>(m_behaviours.size());
            m_behaviours.push_back(&c);
            m_behaviourFlags.push_back(hooks);
        }
        c.awake();
    }
    if (c.m_enabled && !c.m_running && c.m_owner && c.m_owner->activeInHierarchy()) {
        c.m_running = true;
        markRunning(c, true);
        c.onEnable();
    }
}

void World::stopComponent(Component& c) {
    if (!c.m_running) return;
    c.m_running = false;
    markRunning(c, false);
    c.onDisable();
}

void World::markRunning(const Component& c, bool running) {
    if (c.m_updateIndex < 0) return;
    uint8_t& f = m_behaviourFlags[static_cast<size_t>(c.m_updateIndex)];
    f = running ? static_cast<uint8_t>(f | kRunning) : static_cast<uint8_t>(f & ~kRunning);
}

void World::forgetBehaviour(Component& c) {
    if (c.m_updateIndex < 0) return;
    m_behaviours[static_cast<size_t>(c.m_updateIndex)] = nullptr;
    m_behaviourFlags[static_cast<size_t>(c.m_updateIndex)] = 0;
    c.m_updateIndex = -1;
    m_behaviourHoles = true;
}

void World::onBecameActive(GameObject& object) {
    m_index.updateTag(object);
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        if (!object.activeInHierarchy()) break;  // a callback turned it off again
        runComponent(*object.m_components[i]);
    }
}

void World::onBecameInactive(GameObject& object) {
    m_index.updateTag(object);
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        ++c.m_runEpoch;  // routines of this component stop
        stopComponent(c);
    }
}

void World::componentSetEnabled(Component& c, bool enabled) {
    if (enabled)
        onComponentAttached(c);
    else
        stopComponent(c);
}

void World::notifyDestroyTree(GameObject& object) {
    object.m_destroyPending = true;
    // Inactive before its callbacks, as when it is deactivated: onDisable and onDestroy see it
    // inactive and cannot start routines on an object that is going away.
    object.m_activeInHierarchy = false;
    m_index.updateTag(object);
    for (auto* s : m_systems) s->onObjectDestroyed(object);
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        ++c.m_runEpoch;
        stopComponent(c);
        if (c.m_awoken) {
            c.m_awoken = false;
            c.onDestroy();
        }
        forgetBehaviour(c);
    }
    for (size_t i = 0; i < object.m_children.size(); ++i) notifyDestroyTree(*object.m_children[i]);
}

void World::destroyNow(GameObject& object) {
    notifyDestroyTree(object);
    // Frees the object and its subtree (once out of the tree).
    GameObject::release(object.m_parent ? object.m_parent->m_children : object.m_scene->m_roots,
                        object);
}

void World::flushDestroyed() {
    for (size_t i = 0; i < m_delayedDestroys.size();) {
        if (m_delayedDestroys[i].due <= m_clock.time + kTimeEpsilon) {
            destroy(m_delayedDestroys[i].object.get());
            m_delayedDestroys[i] = m_delayedDestroys.back();
            m_delayedDestroys.pop_back();
        } else {
            ++i;
        }
    }
    // onDestroy callbacks may destroy more objects; repeat until nothing is left.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        for (size_t i = 0; i < m_componentDestroyQueue.size(); ++i) {
            Component* c = m_componentDestroyQueue[i].get();
            if (!c || !c->m_owner) continue;
            ++c->m_runEpoch;
            stopComponent(*c);
            if (c->m_awoken) c->onDestroy();
            forgetBehaviour(*c);
            auto& comps = c->m_owner->m_components;
            auto it =
                std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
            if (it != comps.end()) comps.erase(it);
        }
        m_componentDestroyQueue.clear();
        for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
            GameObject* o = m_destroyQueue[i].get();
            if (o && !o->m_destroyPending) destroyNow(*o);
        }
        // The loop above also took the objects its callbacks queued; every entry is gone now.
        // Cleared rather than replaced, so the queue keeps its room for the next frame.
        m_destroyQueue.clear();
    }
}

void World::compactBehaviours() {
    if (!m_behaviourHoles) return;
    size_t out = 0;
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Component* c = m_behaviours[i];
        if (!c) continue;
        c->m_updateIndex = static_cast<int32_t>(out);
        m_behaviourFlags[out] = m_behaviourFlags[i];
        m_behaviours[out++] = c;
    }
    m_behaviours.resize(out);
    m_behaviourFlags.resize(out);
    m_behaviourHoles = false;
}

// ---------------------------------------------------------------------------------------------
// Frame

void World::passOver(size_t n, uint8_t hook, void (Component::*call)()) {
    // A running component is enabled on an active object: runComponent and stopComponent keep
    // the flag with m_running, and every change of the enabled or active flags goes through
    // them before anything else can run. The object is not looked at (it costs a cache miss per
    // component).
    const uint8_t due = static_cast<uint8_t>(hook | kRunning | kStarted);
    for (size_t i = 0; i < n; ++i) {
        if ((m_behaviourFlags[i] & due) != due) continue;
        Component* c = m_behaviours[i];
        assert(c && activeAndEnabled(*c));
        (c->*call)();
    }
}

void World::tick(float dt) {
    m_inFrame = true;
    m_clock.advance(dt);
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->preUpdate(dt);

    // Each pass reads the flags first and looks at a component only when they say it may be
    // due (a component runs exactly while it is enabled on an active object; the flags follow
    // onEnable and onDisable). Callbacks may add components (after `n`) and change flags.
    size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        if ((m_behaviourFlags[i] & (kRunning | kStarted)) != kRunning) continue;
        Component* c = m_behaviours[i];
        if (c && !c->m_started && activeAndEnabled(*c)) {
            c->m_started = true;
            m_behaviourFlags[i] |= kStarted;
            c->start();
        }
    }
    passOver(n, Component::kOwnUpdate, &Component::update);
    runTimers();
    runRoutines();
    passOver(m_behaviours.size(), Component::kOwnLateUpdate, &Component::lateUpdate);
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->postUpdate(dt);

    flushDestroyed();
    compactBehaviours();
    m_inFrame = false;
    applyPendingLoad();
}

}  // namespace sg
