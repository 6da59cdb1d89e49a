#pragma once
// A scene object: name, tag, layer, active flag, transform, components and children.
// It owns its components and its children; its scene owns it (or its parent does).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/ObjectIndex.h"

namespace sg {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    // Active flags: the object's own flag and whether it and all its parents are active.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    /// Marked for destruction at the end of the frame, itself or through a parent (still
    /// usable until then).
    bool isDestroyed() const;
    /// The same, for an object below `ancestor` whose answer the caller has already
    /// (`ancestorDestroyed`): the walk up stops there. An object not below it walks to its root.
    bool isDestroyed(const GameObject& ancestor, bool ancestorDestroyed) const;
    Scene* scene() const { return m_scene; }

    // Transform. Local values are relative to the parent; world values are computed.
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) {
        m_localPosition = p;
        noteMoved();
    }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat r) {
        m_localRotation = r.normalized();
        noteMoved();
    }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) {
        m_localScale = s;
        noteMoved();
    }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    Vec3 forward() const { return rotation().rotate(Vec3::forward()); }
    Vec3 right() const { return rotation().rotate(Vec3::right()); }
    Vec3 up() const { return rotation().rotate(Vec3::up()); }
    /// Moves by `delta` in world space.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    /// Turns about an axis given in the object's own space.
    void rotateLocal(Vec3 axis, float degrees) {
        setLocalRotation(m_localRotation * Quat::axisAngle(axis, degrees));
    }

    // Hierarchy.
    GameObject* parent() const { return m_parent; }
    /// Re-parents (nullptr: a root of the same scene); keeps the world pose when asked.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    GameObject* child(size_t i) const {
        return i < m_children.size() ? m_children[i].get() : nullptr;
    }
    /// A descendant by name path ("Panel/OK").
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject* ancestor) const;
    /// Path from the scene root, "Root/Child/Leaf".
    std::string path() const;
    GameObject& createChild(std::string name);

    // Components.
    template <class C, class... Args>
    C& addComponent(Args&&... args) {
        auto c = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class C>
    C* getComponent() const {
        for (const auto& c : m_components)
            if (auto* p = dynamic_cast<C*>(c.get())) return p;
        return nullptr;
    }
    template <class C>
    C* getComponentInChildren() const {
        if (auto* c = getComponent<C>()) return c;
        for (const auto& ch : m_children)
            if (auto* c = ch->getComponentInChildren<C>()) return c;
        return nullptr;
    }
    template <class C>
    C* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* c = o->getComponent<C>()) return c;
        return nullptr;
    }
    Component* getComponentByClass(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Objects whose transform changed, kept for systems that mirror poses (physics) so that
    /// they look only at what moved. A change of an object's transform is logged once until
    /// some reader has read past it; a reader walks the subtree of every logged object, since
    /// a move of a parent moves its children, or asks `movedSince` of an object and its
    /// parents. The log is a fixed ring: it never allocates, and a reader that falls more than
    /// a ring behind learns it from `lostSince` and looks at everything instead.
    class MoveLog {
    public:
        static constexpr uint64_t kCapacity = 2048;
        /// Position after the last logged move; readers keep how far they have read.
        static uint64_t end() { return s_end; }
        /// True when moves logged after `position` have been overwritten.
        static bool lostSince(uint64_t position) { return s_end - position > kCapacity; }
        /// The object logged at `position` (in [end() - kCapacity, end())).
        static SlotId at(uint64_t position) { return s_ring[position % kCapacity]; }
        /// A reader has seen every move before `position`: objects logged before it are
        /// logged again when they next move.
        static void readUpTo(uint64_t position) {
            if (position > s_readUpTo) s_readUpTo = position;
        }
        /// Whether `o` itself moved after a reader read up to `position` (its latest move is
        /// logged at or after it). Moves of its parents are theirs.
        static bool movedSince(const GameObject& o, uint64_t position) {
            return o.m_moveLoggedUntil > position;
        }
        /// Bumped on every re-parenting: colliders may have changed which body they belong to.
        static uint64_t hierarchyVersion() { return s_hierarchyVersion; }

    private:
        friend class GameObject;
        static SlotId s_ring[kCapacity];
        static uint64_t s_end;
        static uint64_t s_readUpTo;
        static uint64_t s_hierarchyVersion;
    };

private:
    friend class World;
    friend class Scene;
    friend class ObjectIndex;
    friend struct CloneBuilder;
    using Owned = std::vector<std::unique_ptr<GameObject>>;
    /// Appends to a parent's children or a scene's roots, noting the object's place there.
    static GameObject& adopt(Owned& list, std::unique_ptr<GameObject> o);
    /// Takes the object out of its parent's children or its scene's roots (nothing when it is
    /// not there); the ones after it move up a place.
    static std::unique_ptr<GameObject> release(Owned& list, const GameObject& o);
    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool parentActive);
    void setSceneRecursive(Scene* s);
    /// Logs this object as moved unless a log record of it is still unread.
    void noteMoved() {
        if (m_moveLoggedUntil <= MoveLog::s_readUpTo) logMove();
    }
    void logMove();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  ///< true only inside a live scene
    bool m_destroyQueued = false;      ///< World::destroy was called; torn down at the flush
    bool m_destroyPending = false;     ///< being torn down (onDisable/onDestroy under way)
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::one();
    uint64_t m_moveLoggedUntil = 0;  ///< MoveLog position just after this object's last record
    uint32_t m_siblingIndex = 0;     ///< place among its parent's children or its scene's roots
    IndexPlace m_namePlace;          ///< in the world's look-up by name
    IndexPlace m_tagPlace;           ///< by tag, while active
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

template <class C>
C* Component::getComponent() const {
    return m_owner ? m_owner->getComponent<C>() : nullptr;
}

}  // namespace sg
