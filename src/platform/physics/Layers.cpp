/*
 * Maps layer numbers to names and back through one table built at compile time, in which unnamed
 * layers stay empty.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace sg::Layers {

namespace {
constexpr std::array<std::string_view, kCount> kNames = [] {
    std::array<std::string_view, kCount> names{};
    names[Default] = "Default";
    names[IgnoreRaycast] = "Ignore Raycast";
    names[HoldLayer] = "holdLayer";
    return names;
}();
}  // namespace

int nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 1.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view layerName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return kNames[static_cast<size_t>(layer)];
}

}  // namespace sg::Layers
