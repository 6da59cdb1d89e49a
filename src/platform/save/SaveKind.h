#pragma once
// What the scene save keeps, as the game tells it: kinds of objects, each with a test that picks
// its objects out of the scene and a way back from a saved template name to the template.
//
// A saved object is a copy of a template (World::instantiate keeps the template's name), so the
// save writes that name and the restore copies the same template again. The engine knows no game
// class: a kind names the component class that marks its objects, as text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sg {

class GameObject;
class World;

/// Finds the template a saved object was copied from, by name (null when there is none).
using TemplateLookup = std::function<const GameObject*(World&, std::string_view name)>;

struct SaveKind {
    std::string name;  ///< written into the file and the log ("box", "customer")
    std::function<bool(const GameObject&)> matches;
    TemplateLookup findTemplate;
    /// The most objects of this kind the game itself makes; a file asking for more brings back
    /// this many (the rest is left out, logged).
    std::size_t most = static_cast<std::size_t>(-1);

    /// Objects that carry a component of class `className` (exact spelling), at most `most`.
    static SaveKind withComponent(std::string name, std::string className, TemplateLookup lookup,
                                  std::size_t most = static_cast<std::size_t>(-1));
};

/// Where the templates of a kind are found.
struct FindTemplate {
    /// A root of the world's template store with that name.
    static TemplateLookup inStore();
    /// A descendant with that name of the first object of the live scenes named `holder` (active
    /// or not): templates a scene keeps under an inactive root of its own.
    static TemplateLookup under(std::string holder);
};

}  // namespace sg
