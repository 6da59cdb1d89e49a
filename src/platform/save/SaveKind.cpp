/*
 * Builds the two callbacks a SaveKind carries: the test that picks out its objects and the lookup
 * that turns a saved name back into a template. The lambdas own their strings, so they can outlive
 * the call that made them, and they search the world afresh at each call.
 */
#include "platform/save/SaveKind.h"

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

SaveKind SaveKind::withComponent(std::string name, std::string className, TemplateLookup lookup,
                                 std::size_t most) {
    SaveKind kind;
    kind.most = most;
    kind.name = std::move(name);
    kind.matches = [className = std::move(className)](const GameObject& o) {
        return o.getComponentByClass(className) != nullptr;
    };
    kind.findTemplate = std::move(lookup);
    return kind;
}

namespace {
const GameObject* findDescendant(const GameObject& o, std::string_view name) {
    // Direct children are tried before deeper levels, so a child named "Box" wins over a "Box"
    // inside an earlier sibling.
    for (const auto& c : o.children())
        if (c->name() == name) return c.get();
    for (const auto& c : o.children())
        if (const GameObject* found = findDescendant(*c, name)) return found;
    return nullptr;
}
}  // namespace

TemplateLookup FindTemplate::inStore() {
    return [](World& world, std::string_view name) -> const GameObject* {
        for (const auto& root : world.templates().roots())
            if (root->name() == name) return root.get();
        return nullptr;
    };
}

TemplateLookup FindTemplate::under(std::string holder) {
    return [holder = std::move(holder)](World& world, std::string_view name) -> const GameObject* {
        const GameObject* root = world.findByName(holder);
        return root ? findDescendant(*root, name) : nullptr;
    };
}

}  // namespace sg
