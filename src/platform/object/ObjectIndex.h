#pragma once
// The world's look-up lists: the objects of the loaded scenes by name, the active ones by tag,
// and their components by class name. Finding an object by tag or name, or the instance of a
// component class, reads one short list instead of walking every object.
//
// Each object (and component) keeps where it stands in its lists, so it leaves them at once:
// the lists follow every create, copy, rename, retag, activation, scene change and destroy
// (objects coming in wait in a queue that the next look-up sorts in). The lists are kept in no
// order; a look-up that needs the scene order (depth first, the active scene before the
// persistent one) sorts the few entries it found by their places in the tree, and a tag's
// sorted list is kept until that list changes or objects move in the tree.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sg {

class GameObject;
class Component;
struct ClassInfo;

/// Where an object or component stands in one of the index's lists: the list's number (0 for
/// none) and the place in it. Eight bytes, since every object and component has one or two.
struct IndexPlace {
    uint32_t list = 0;
    uint32_t at = 0;
};

class ObjectIndex {
public:
    ObjectIndex() = default;
    ObjectIndex(const ObjectIndex&) = delete;
    ObjectIndex& operator=(const ObjectIndex&) = delete;

    // Kept up to date by the world and its objects.
    /// The object's name and tag entries after a change of its scene, name, tag or active flag.
    void updateName(GameObject& o);
    void updateTag(GameObject& o);
    void update(Component& c);
    /// The object or component is going away.
    void remove(GameObject& o);
    void remove(Component& c);
    /// Objects changed their places in the tree other than by coming and going (re-parented,
    /// moved to another scene): sorted lists are sorted again.
    void treeChanged() { ++m_treeVersion; }

    // Look-ups.
    size_t countWithTag(std::string_view tag) const;
    /// Active objects with the tag, in scene order (valid until the next change of the world).
    const std::vector<GameObject*>& withTag(std::string_view tag) const;
    GameObject* firstWithTag(std::string_view tag) const;
    GameObject* firstNamed(std::string_view name) const;
    Component* firstOfClass(std::string_view className) const;
    /// Components of the class (of exactly that class) on objects of the loaded scenes,
    /// active or not, in no order (valid until the next change of the world).
    const std::vector<Component*>& ofClass(std::string_view className) const;
    /// Objects of the loaded scenes, active or not.
    size_t objectCount() const { return m_objects; }

    /// Whether `a` comes before `b` in scene order (both in loaded scenes).
    static bool before(const GameObject& a, const GameObject& b);
    /// The same for components: by their objects, then their order on one object.
    static bool before(const Component& a, const Component& b);

private:
    /// A place's list number while the entry waits to be sorted into its list.
    static constexpr uint32_t kWaiting = ~0u;

    template <class T>
    struct List {
        const std::string* key = nullptr;  ///< the name, tag or class name listed
        std::vector<T*> items;             ///< in no particular order
        std::vector<T*> ordered;           ///< `items` in scene order while `orderedValid`
        uint64_t orderedAt = 0;            ///< the tree version when `ordered` was made
        bool orderedValid = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    /// Lists by key; a place's list number is its position in `lists` plus one. Entries that
    /// come into the lists wait in `waiting` until the next look-up sorts them in by key: a
    /// copied customer's seventy objects and their parts cost a push each, and what comes and
    /// goes between two look-ups (an item flying into the bag) never has its key hashed.
    template <class T>
    struct Lists {
        std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> byKey;
        std::vector<List<T>> lists;
        std::vector<T*> waiting;
        uint32_t last = 0;  ///< the list placed in last (runs of one tag are common)
        const List<T>* find(std::string_view key) const;
    };

    /// The number of the key's list, made when there is none.
    template <class T>
    static uint32_t listFor(Lists<T>& lists, const std::string& key);
    template <class T>
    static void place(Lists<T>& lists, uint32_t list, T& item, IndexPlace T::*where);
    template <class T>
    static void unplace(Lists<T>& lists, T& item, IndexPlace T::*where);
    /// Brings an object into `lists` (to wait), out of it, or over to the list of a new key.
    static void follow(Lists<GameObject>& lists, GameObject& o, bool want,
                       IndexPlace GameObject::*where, const std::string& key);
    /// Sorts the waiting objects into their lists.
    static void settle(Lists<GameObject>& lists, IndexPlace GameObject::*where,
                       std::string GameObject::*key);
    const Lists<GameObject>& names() const;
    const Lists<GameObject>& tags() const;
    const Lists<Component>& classes() const;
    /// The list's entry first in scene order.
    GameObject* first(const List<GameObject>* list) const;

    Lists<GameObject> m_names;
    Lists<GameObject> m_tags;
    Lists<Component> m_classes;
    /// Class lists by class description (every class has one for good): no name to hash.
    std::unordered_map<const ClassInfo*, uint32_t> m_classOfInfo;
    size_t m_objects = 0;
    uint64_t m_treeVersion = 0;
    static const std::vector<GameObject*> s_none;
    static const std::vector<Component*> s_noComponents;
};

}  // namespace sg
