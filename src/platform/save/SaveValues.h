#pragma once
// Field values and object paths of the scene save, to and from JSON, through the field
// descriptions of ClassInfo.
//
// Values: booleans, integers, floats and strings as themselves; vectors and colours as arrays;
// lists as arrays of their elements; a reference as where its target is ({"self": path} inside
// the saved object, {"scene": path} elsewhere in its scene, {"templates": path} in the template
// store) with the target component's class and index when it refers to a component; null for
// none. Events are not saved.
//
// A path is a list of steps from a starting point down to an object: a step is the object's name,
// or [name, n] for the n-th (from 0) of several siblings of that name.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/object/ClassInfo.h"

namespace sg {

class GameObject;
class Scene;
class World;

namespace savevalues {

using json = nlohmann::json;

/// Where references are measured from.
struct RefContext {
    const GameObject* self = nullptr;  ///< the saved object (its copy when restoring)
    const Scene* scene = nullptr;
    World* world = nullptr;
};

/// The value at `p` of type `t`; false for what the save does not keep (events).
bool write(void* p, const TypeDesc* t, const RefContext& ctx, json& out);
/// Reads `j` into `p`; false with `error` when `j` does not fit the type (then a scalar is left
/// as it was).
bool read(const json& j, void* p, const TypeDesc* t, const RefContext& ctx, std::string& error);

/// A short, bounded description of a value read from a file, for a log line: a scalar as it
/// is (a text cut short), a list or an object by its size. It never walks into the value, so
/// any nesting is safe to describe.
std::string brief(const json& j);
/// A text from a file cut short for a log line.
std::string briefText(std::string_view text);
/// A path of steps as a log line shows it ("Shelf/Slot[2]"), bounded like `brief`.
std::string briefPath(const json& path);

/// How deeply `text` nests its lists and objects (outside its strings); stops counting past
/// `limit`, so a hostile text costs one pass over it.
int nestingDepth(std::string_view text, int limit);

/// The step that names `o` among its siblings.
json step(const GameObject& o);
/// Steps from `base` (exclusive) down to `o`; from the scene's roots when `base` is null.
json pathOf(const GameObject& o, const GameObject* base);
/// The object a path leads to from a list of objects (a scene's roots or an object's children).
GameObject* resolve(const std::vector<std::unique_ptr<GameObject>>& level, const json& path,
                    std::string& error);

}  // namespace savevalues
}  // namespace sg
