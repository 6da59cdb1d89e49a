/*
 * Keeps the object tree: ownership of children and components, active state, transforms and scene
 * membership. Each object is owned by its parent's child list or by its scene's root list, and
 * holds local transform values from which world values are worked out by walking up the parents.
 * Changes to names, tags, scenes or parents are passed to the world's index, and changes of active
 * state go down the tree with a world callback per object. Moves are also recorded in a static log
 * shared by all objects.
 */
#include "platform/object/GameObject.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace sg {

SlotId GameObject::MoveLog::s_ring[GameObject::MoveLog::kCapacity];
uint64_t GameObject::MoveLog::s_end = 0;
uint64_t GameObject::MoveLog::s_readUpTo = 0;
uint64_t GameObject::MoveLog::s_hierarchyVersion = 0;

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

void GameObject::logMove() {
    // s_end counts every move ever logged and is reduced only to pick the slot, so old entries get
    // overwritten while positions keep growing. The object remembers the position just past its
    // own entry.
    MoveLog::s_ring[MoveLog::s_end % MoveLog::kCapacity] = slot();
    m_moveLoggedUntil = ++MoveLog::s_end;
}

GameObject::~GameObject() {
    // Listed only while in a loaded scene, which outlives its objects.
    if (m_namePlace.list || m_tagPlace.list) m_scene->world().m_index.remove(*this);
    // Children first, then components, so that nothing refers to a half-destroyed parent.
    m_children.clear();
    m_components.clear();
}

void GameObject::setName(std::string n) {
    m_name = std::move(n);
    if (m_scene) m_scene->world().m_index.updateName(*this);
}

void GameObject::setTag(std::string t) {
    m_tag = std::move(t);
    if (m_scene) m_scene->world().m_index.updateTag(*this);
}

// Keeps the rule that m_siblingIndex equals the place in the owning list, which release relies on.
// Parent and scene are left for the caller to set.
GameObject& GameObject::adopt(Owned& list, std::unique_ptr<GameObject> o) {
    GameObject& ref = *o;
    ref.m_siblingIndex = static_cast<uint32_t>(list.size());
    list.push_back(std::move(o));
    return ref;
}

std::unique_ptr<GameObject> GameObject::release(Owned& list, const GameObject& o) {
    size_t at = o.m_siblingIndex;
    // The stored index is checked against the list, so an object that is not in it yields null and
    // leaves the list as it was.
    if (at >= list.size() || list[at].get() != &o) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(list[at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    // Everything behind the gap moves down: taking B out of A, B, C gives C index 1.
    for (size_t i = at; i < list.size(); ++i) list[i]->m_siblingIndex = static_cast<uint32_t>(i);
    return owned;
}

bool GameObject::isDestroyed() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (o->m_destroyQueued || o->m_destroyPending) return true;
    return false;
}

bool GameObject::isDestroyed(const GameObject& ancestor, bool ancestorDestroyed) const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        // Tested before the flags, so the caller's known answer for the ancestor replaces the rest
        // of the walk, even when this object is the ancestor itself.
        if (o == &ancestor) return ancestorDestroyed;
        if (o->m_destroyQueued || o->m_destroyPending) return true;
    }
    return false;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // A root has no parent to ask, so a live scene stands in for an active one.
    bool parentActive = m_parent ? m_parent->m_activeInHierarchy : (m_scene && m_scene->isLive());
    propagateActive(parentActive);
}

void GameObject::propagateActive(bool parentActive) {
    bool now = parentActive && m_activeSelf && m_scene && m_scene->isLive() && !m_destroyPending;
    if (now == m_activeInHierarchy) return;
    // Stored before the callbacks, so code they run sees the new state and a repeated call with
    // the same outcome stops at the check above.
    m_activeInHierarchy = now;
    World& w = m_scene->world();
    if (now) {
        w.onBecameActive(*this);
    } else {
        w.onBecameInactive(*this);
    }
    // Callbacks may add or remove children; walk by index and re-check the state.
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Passes the member rather than `now`, because a callback may have switched this object
        // again in the meantime.
        m_children[i]->propagateActive(m_activeInHierarchy);
    }
}

void GameObject::setSceneRecursive(Scene* s) {
    // Read before m_scene is replaced. The index is touched only when the indexed state differs,
    // so a move between two indexed scenes leaves the entries alone.
    const bool wasIndexed = m_scene && m_scene->isIndexed();
    m_scene = s;
    if (s && wasIndexed != s->isIndexed()) {
        ObjectIndex& index = s->world().m_index;
        index.updateName(*this);
        if (m_activeInHierarchy || m_tagPlace.list) index.updateTag(*this);
        for (auto& c : m_components) index.update(*c);
    }
    for (auto& c : m_children) c->setSceneRecursive(s);
}

Mat4 GameObject::localToWorld() const {
    Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->localToWorld() * local : local;
}

// The object's own rotation and scale do not shift its origin, so the parent's matrix is enough.
// Under a parent at x 10 with scale 2, local x 1 gives world x 12.
Vec3 GameObject::position() const {
    return m_parent ? m_parent->localToWorld().transformPoint(m_localPosition) : m_localPosition;
}

namespace {

/// The inverse of a parent's world matrix, remembered for the last few matrices asked about
/// (compared bit for bit): a walker's parent stands still while it walks, so most frames find
/// the inverse they need here instead of working out a 4x4 inverse again.
const Mat4& inverseOf(const Mat4& m) {
    struct Remembered {
        Mat4 matrix;
        Mat4 inverse;
        bool used = false;
    };
    static thread_local Remembered remembered[4];
    static thread_local unsigned next = 0;
    for (const Remembered& r : remembered)
        // Bit for bit, on purpose: a matrix remembered is the same only if every float is.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (r.used && std::memcmp(r.matrix.m, m.m, sizeof m.m) == 0) return r.inverse;
    // Slots are reused in turn, so a fifth new matrix replaces the first. The returned reference
    // therefore holds only until later misses reach its slot; use it at once.
    Remembered& r = remembered[next++ % std::size(remembered)];
    r.matrix = m;
    r.inverse = m.inverse();
    r.used = true;
    return r.inverse;
}

}  // namespace

void GameObject::setPosition(Vec3 world) {
    // Undoes position(): with the parent at x 10 and scale 2, world x 12 is stored as local x 1.
    m_localPosition = m_parent ? inverseOf(m_parent->localToWorld()).transformPoint(world) : world;
    noteMoved();
}

Quat GameObject::rotation() const {
    return m_parent ? (m_parent->rotation() * m_localRotation).normalized() : m_localRotation;
}

void GameObject::setRotation(Quat world) {
    // The conjugate equals the inverse only for a unit quaternion, which is why rotations are
    // normalized when stored here.
    m_localRotation =
        m_parent ? (m_parent->rotation().conjugate() * world).normalized() : world.normalized();
    noteMoved();
}

Vec3 GameObject::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so skew from a rotated child under an unevenly
    // scaled parent does not show in the result.
    return m_parent ? m_parent->lossyScale().mul(m_localScale) : m_localScale;
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = m_parent; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    // A cycle would make the walks up the parents endless and leave the objects owning each other.
    if (newParent == this || (newParent && newParent->isChildOf(this))) {
        log::warn("setParent: '" + m_name + "' cannot become a child of its own descendant");
        return;
    }
    if (!m_scene) return;
    // World values must be read while the old parent is still in place.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    // Take ownership out of the current container.
    std::unique_ptr<GameObject> self =
        release(m_parent ? m_parent->m_children : m_scene->m_roots, *this);
    // Nothing has been changed up to here, so giving up leaves the tree intact.
    if (!self) return;

    m_parent = newParent;
    // An object that becomes a root stays in its present scene.
    Scene* target = newParent ? newParent->m_scene : m_scene;
    adopt(newParent ? newParent->m_children : target->m_roots, std::move(self));
    if (target != m_scene) setSceneRecursive(target);
    m_scene->world().m_index.treeChanged();
    ++MoveLog::s_hierarchyVersion;
    // Needed even when local values are kept, since a new parent alone changes the world position.
    noteMoved();

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        // World scale 6 under a parent scale of 2 becomes local 3; under a parent scale near 0 the
        // world value is kept instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        m_localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    // Comes last, so callbacks find the new parent, scene and transform in place.
    propagateActive(newParent ? newParent->m_activeInHierarchy : m_scene->isLive());
}

// Follows direct children one name at a time, taking the first match among equal names. An empty
// path returns this object, and a missing part ends the loop with null.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->m_children)
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// Starts with the root's own name, which find() called on that root does not expect.
std::string GameObject::path() const {
    return m_parent ? m_parent->path() + "/" + m_name : m_name;
}

GameObject& GameObject::createChild(std::string name) {
    GameObject& ref = adopt(m_children, std::make_unique<GameObject>(std::move(name)));
    ref.m_parent = this;
    ref.setSceneRecursive(m_scene);
    // Parent and scene have to be set first, because the active state is worked out from the scene
    // and the world callback may look at both.
    ref.propagateActive(m_activeInHierarchy);
    return ref;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set before the world is told, since a component reaches its object and scene through its
    // owner.
    ref.m_owner = this;
    m_components.push_back(std::move(c));
    if (m_scene) m_scene->world().onComponentAttached(ref);
}

// Compares the exact class name, so asking for a base class does not find a derived one; the
// earliest attached match wins.
Component* GameObject::getComponentByClass(std::string_view className) const {
    for (const auto& c : m_components)
        if (c->classInfo().name == className) return c.get();
    return nullptr;
}

}  // namespace sg
