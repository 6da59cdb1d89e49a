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
    return a != b && earlierOnObject(*a, *b);
}

}  // namespace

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
void ObjectIndex::place(Lists<T>& lists, T& item, IndexPlace T::*where, const std::string& key) {
    auto it = lists.byKey.find(std::string_view(key));
    if (it == lists.byKey.end()) {
        it = lists.byKey.try_emplace(key, static_cast<uint32_t>(lists.lists.size() + 1)).first;
        lists.lists.emplace_back().key = &it->first;
    }
    List<T>& list = lists.lists[it->second - 1];
    item.*where = {it->second, static_cast<uint32_t>(list.items.size())};
    list.items.push_back(&item);
    list.orderedValid = false;
}

template <class T>
void ObjectIndex::unplace(Lists<T>& lists, T& item, IndexPlace T::*where) {
    IndexPlace& p = item.*where;
    if (!p.list) return;
    List<T>& list = lists.lists[p.list - 1];
    // The last entry takes the leaving one's place.
    T* last = list.items.back();
    list.items[p.at] = last;
    (last->*where).at = p.at;
    list.items.pop_back();
    list.orderedValid = false;
    p = {};
}

void ObjectIndex::updateName(GameObject& o) {
    const bool want = looked(o);
    const uint32_t now = o.m_namePlace.list;
    if (now && want && *m_names.lists[now - 1].key == o.m_name) return;
    if (now) {
        unplace(m_names, o, &GameObject::m_namePlace);
        --m_objects;
    }
    if (want) {
        place(m_names, o, &GameObject::m_namePlace, o.m_name);
        ++m_objects;
    }
}

void ObjectIndex::updateTag(GameObject& o) {
    const bool want = o.m_activeInHierarchy && looked(o);
    const uint32_t now = o.m_tagPlace.list;
    if (now && want && *m_tags.lists[now - 1].key == o.m_tag) return;
    if (now) unplace(m_tags, o, &GameObject::m_tagPlace);
    if (want) place(m_tags, o, &GameObject::m_tagPlace, o.m_tag);
}

void ObjectIndex::update(Component& c) {
    const bool want = c.m_owner && looked(*c.m_owner);
    // A component's class never changes: placed is placed right.
    if (want == (c.m_classPlace.list != 0)) return;
    if (want)
        place(m_classes, c, &Component::m_classPlace, c.classInfo().name);
    else
        unplace(m_classes, c, &Component::m_classPlace);
}

void ObjectIndex::remove(GameObject& o) {
    if (o.m_namePlace.list) {
        unplace(m_names, o, &GameObject::m_namePlace);
        --m_objects;
    }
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
    const List<GameObject>* list = m_tags.find(tag);
    return list ? list->items.size() : 0;
}

const std::vector<GameObject*>& ObjectIndex::withTag(std::string_view tag) const {
    const List<GameObject>* found = m_tags.find(tag);
    if (!found) return s_none;
    auto& list = const_cast<List<GameObject>&>(*found);
    if (!list.orderedValid || list.orderedAt != m_treeVersion) {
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
    if (list->orderedValid && list->orderedAt == m_treeVersion) return list->ordered.front();
    return *std::min_element(
        list->items.begin(), list->items.end(),
        [](const GameObject* a, const GameObject* b) { return before(*a, *b); });
}

GameObject* ObjectIndex::firstWithTag(std::string_view tag) const {
    return first(m_tags.find(tag));
}

GameObject* ObjectIndex::firstNamed(std::string_view name) const {
    return first(m_names.find(name));
}

Component* ObjectIndex::firstOfClass(std::string_view className) const {
    const List<Component>* list = m_classes.find(className);
    if (!list || list->items.empty()) return nullptr;
    return *std::min_element(list->items.begin(), list->items.end(), componentBefore);
}

}  // namespace sg
