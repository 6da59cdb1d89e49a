/*
 * Answers look-ups by name, tag and component class from per-key vectors of pointers. An update
 * only pushes the entry onto a waiting queue; the next look-up goes through names(), tags() or
 * classes(), which first files the queue by key. Each entry's IndexPlace must match its position
 * in the vector holding it, so that removal is a swap with the last entry. Because that shuffles
 * the vectors, before() works out scene order from parent links and sibling indices when a look-up
 * needs it.
 */
#include "platform/object/ObjectIndex.h"

#include <algorithm>

#include "platform/object/World.h"

namespace sg {

const std::vector<GameObject*> ObjectIndex::s_none;

namespace {

/// Objects of a scene the world's look-ups see (the active and persistent scenes, not the
/// templates).
bool looked(const GameObject& o) {
    return o.scene() && o.scene()->isIndexed();
}

int depthOf(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

/// Whether `a` comes before `b` among the components of one object.
bool earlierOnObject(const Component& a, const Component& b) {
    for (const auto& c : a.gameObject()->components()) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}

bool componentBefore(const Component* a, const Component* b) {
    if (a->gameObject() != b->gameObject())
        return ObjectIndex::before(*a->gameObject(), *b->gameObject());
    // earlierOnObject answers true for a component against itself, while std::min_element needs a
    // strict order, hence the test that they differ.
    return a != b && earlierOnObject(*a, *b);
}

}  // namespace

// Walks both objects up until they are siblings, then compares their places. With `a` at depth 3
// and `b` at depth 1, `a` climbs two steps first; if it lands on `b`, then `b` is the ancestor and
// the answer is false.
bool ObjectIndex::before(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    const GameObject* x = &a;
    const GameObject* y = &b;
    int dx = depthOf(x), dy = depthOf(y);
    for (; dx > dy; --dx) x = x->m_parent;
    for (; dy > dx; --dy) y = y->m_parent;
    // One is the other's ancestor: the ancestor comes first (depth first, parents before
    // children).
    if (x == y) return x == &a;
    // At equal depth the two climb in step and stop under a shared parent, or at two roots, whose
    // parents are both null.
    while (x->m_parent != y->m_parent) {
        x = x->m_parent;
        y = y->m_parent;
    }
    if (!x->m_parent && x->m_scene != y->m_scene) {
        // Roots of different scenes: the persistent scene's come last.
        const Scene* persistent = &x->m_scene->world().persistentScene();
        return y->m_scene == persistent;
    }
    return x->m_siblingIndex < y->m_siblingIndex;
}

// ---------------------------------------------------------------------------------------------
// Keeping the lists

template <class T>
uint32_t ObjectIndex::listFor(Lists<T>& lists, const std::string& key) {
    auto it = lists.byKey.find(std::string_view(key));
    if (it != lists.byKey.end()) return it->second;
    // The first key gets number 1, since 0 marks an entry that is in no list.
    it = lists.byKey.try_emplace(key, static_cast<uint32_t>(lists.lists.size() + 1)).first;
    // The list points at the map's own key, which stays put when the unordered_map rehashes.
    lists.lists.emplace_back().key = &it->first;
    return it->second;
}

template <class T>
void ObjectIndex::place(Lists<T>& lists, uint32_t number, T& item, IndexPlace T::*where) {
    List<T>& list = lists.lists[number - 1];
    item.*where = {number, static_cast<uint32_t>(list.items.size())};
    list.items.push_back(&item);
    list.orderedValid = false;
}

template <class T>
void ObjectIndex::unplace(Lists<T>& lists, T& item, IndexPlace T::*where) {
    IndexPlace& p = item.*where;
    if (!p.list) return;
    std::vector<T*>& from = p.list == kWaiting ? lists.waiting : lists.lists[p.list - 1].items;
    if (p.list != kWaiting) lists.lists[p.list - 1].orderedValid = false;
    // The last entry takes the leaving one's place.
    T* last = from.back();
    from[p.at] = last;
    (last->*where).at = p.at;
    from.pop_back();
    // Cleared last: when the leaving item is itself the last entry, the lines above have just
    // rewritten its own place.
    p = {};
}

void ObjectIndex::follow(Lists<GameObject>& lists, GameObject& o, bool want,
                         IndexPlace GameObject::*where, const std::string& key) {
    const IndexPlace p = o.*where;
    if (p.list) {
        // A waiting entry can stay whatever its key, because settle reads the key only when it
        // files the entry. One already filed stays only if its list's key is still the object's.
        if (want && (p.list == kWaiting || *lists.lists[p.list - 1].key == key)) return;
        unplace(lists, o, where);
    }
    if (!want) return;
    o.*where = {kWaiting, static_cast<uint32_t>(lists.waiting.size())};
    lists.waiting.push_back(&o);
}

void ObjectIndex::settle(Lists<GameObject>& lists, IndexPlace GameObject::*where,
                         std::string GameObject::*key) {
    for (GameObject* o : lists.waiting) {
        const std::string& k = o->*key;
        // Comparing with the list used last saves hashing in runs: three waiting objects in a row
        // with the same tag hash it at most once.
        if (!lists.last || *lists.lists[lists.last - 1].key != k) lists.last = listFor(lists, k);
        place(lists, lists.last, *o, where);
    }
    lists.waiting.clear();
}

const ObjectIndex::Lists<GameObject>& ObjectIndex::names() const {
    auto& self = const_cast<ObjectIndex&>(*this);
    if (!m_names.waiting.empty())
        settle(self.m_names, &GameObject::m_namePlace, &GameObject::m_name);
    return m_names;
}

const ObjectIndex::Lists<GameObject>& ObjectIndex::tags() const {
    auto& self = const_cast<ObjectIndex&>(*this);
    if (!m_tags.waiting.empty()) settle(self.m_tags, &GameObject::m_tagPlace, &GameObject::m_tag);
    return m_tags;
}

void ObjectIndex::updateName(GameObject& o) {
    const bool want = looked(o);
    // Read before follow, which changes the place; the count moves only when the object enters or
    // leaves the index, not on a rename.
    const bool listed = o.m_namePlace.list != 0;
    if (want && !listed) ++m_objects;
    if (!want && listed) --m_objects;
    follow(m_names, o, want, &GameObject::m_namePlace, o.m_name);
}

void ObjectIndex::updateTag(GameObject& o) {
    follow(m_tags, o, o.m_activeInHierarchy && looked(o), &GameObject::m_tagPlace, o.m_tag);
}

void ObjectIndex::update(Component& c) {
    const bool want = c.m_owner && looked(*c.m_owner);
    // A component's class never changes: listed is listed right.
    if (want == (c.m_classPlace.list != 0)) return;
    if (!want) return unplace(m_classes, c, &Component::m_classPlace);
    c.m_classPlace = {kWaiting, static_cast<uint32_t>(m_classes.waiting.size())};
    m_classes.waiting.push_back(&c);
}

const ObjectIndex::Lists<Component>& ObjectIndex::classes() const {
    auto& self = const_cast<ObjectIndex&>(*this);
    for (Component* c : self.m_classes.waiting) {
        const ClassInfo& info = c->classInfo();
        // The class name is hashed only the first time a ClassInfo turns up; later components find
        // their list number by its address.
        auto it = self.m_classOfInfo.find(&info);
        if (it == self.m_classOfInfo.end())
            it = self.m_classOfInfo.emplace(&info, listFor(self.m_classes, info.name)).first;
        place(self.m_classes, it->second, *c, &Component::m_classPlace);
    }
    self.m_classes.waiting.clear();
    return m_classes;
}

void ObjectIndex::remove(GameObject& o) {
    // Has to precede unplace, which resets the list number to 0. An object that was not listed
    // leaves the count alone.
    if (o.m_namePlace.list) --m_objects;
    unplace(m_names, o, &GameObject::m_namePlace);
    unplace(m_tags, o, &GameObject::m_tagPlace);
}

void ObjectIndex::remove(Component& c) {
    unplace(m_classes, c, &Component::m_classPlace);
}

// ---------------------------------------------------------------------------------------------
// Look-ups

template <class T>
const ObjectIndex::List<T>* ObjectIndex::Lists<T>::find(std::string_view key) const {
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : &lists[it->second - 1];
}

size_t ObjectIndex::countWithTag(std::string_view tag) const {
    const List<GameObject>* list = tags().find(tag);
    return list ? list->items.size() : 0;
}

const std::vector<GameObject*>& ObjectIndex::withTag(std::string_view tag) const {
    const List<GameObject>* found = tags().find(tag);
    if (!found) return s_none;
    auto& list = const_cast<List<GameObject>&>(*found);
    if (!list.orderedValid || list.orderedAt != m_treeVersion) {
        // Sorts a copy, because each IndexPlace holds a position in `items` that reordering it
        // would break.
        list.ordered = list.items;
        std::sort(list.ordered.begin(), list.ordered.end(),
                  [](const GameObject* a, const GameObject* b) { return before(*a, *b); });
        list.orderedValid = true;
        list.orderedAt = m_treeVersion;
    }
    return list.ordered;
}

GameObject* ObjectIndex::first(const List<GameObject>* list) const {
    if (!list || list->items.empty()) return nullptr;
    // Uses the sorted copy if withTag left a current one; otherwise one linear scan finds the
    // first entry without the cost of a sort.
    if (list->orderedValid && list->orderedAt == m_treeVersion) return list->ordered.front();
    return *std::min_element(
        list->items.begin(), list->items.end(),
        [](const GameObject* a, const GameObject* b) { return before(*a, *b); });
}

GameObject* ObjectIndex::firstWithTag(std::string_view tag) const {
    return first(tags().find(tag));
}

GameObject* ObjectIndex::firstNamed(std::string_view name) const {
    return first(names().find(name));
}

const std::vector<Component*> ObjectIndex::s_noComponents;

const std::vector<Component*>& ObjectIndex::ofClass(std::string_view className) const {
    const List<Component>* list = classes().find(className);
    // Hands out the list itself, so a later removal can reorder what the caller holds.
    return list ? list->items : s_noComponents;
}

bool ObjectIndex::before(const Component& a, const Component& b) {
    return componentBefore(&a, &b);
}

Component* ObjectIndex::firstOfClass(std::string_view className) const {
    const List<Component>* list = classes().find(className);
    if (!list || list->items.empty()) return nullptr;
    return *std::min_element(list->items.begin(), list->items.end(), componentBefore);
}

}  // namespace sg
