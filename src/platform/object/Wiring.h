#pragma once
// The scene builder's wiring held to the class descriptions: a reference a component's
// description marks `required()` must be set once its scene is built. The game's scenes are
// checked as they are built in a debug (and so the sanitizer) build, and by a test of every
// scene; in a release build an empty reference stays the safe no-op it always is.

#include <string>
#include <vector>

namespace sg {

class Scene;

/// The required references left empty in `scene`, each as "Path/Of/Object: Class.field" (an
/// element of a list: "Class.field[2]", an empty list: "Class.field[]").
std::vector<std::string> unwiredReferences(const Scene& scene);

/// In a debug build: stops the game, naming each reference, when `scene` has one left empty.
void assertWired(const Scene& scene);

}  // namespace sg
