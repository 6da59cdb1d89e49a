#pragma once
// Object layers as the physics queries filter them: bit i of a layer mask stands for layer i of a
// collider's GameObject. The store uses only a few named layers; the rest have no name.

#include <cstdint>
#include <string_view>

namespace sg {

namespace Layers {
constexpr int Default = 0;
/// Never hit by rays cast with the default mask (the held box's trigger, UI props).
constexpr int IgnoreRaycast = 2;
/// The box the player carries in front of the camera.
constexpr int HoldLayer = 6;
constexpr int kCount = 32;

/// Layer index for a name ("Default", "Ignore Raycast", "holdLayer"); -1 when no layer has it.
int nameToLayer(std::string_view name);
/// Name of a layer; empty for unnamed or out-of-range layers.
std::string_view layerName(int layer);
/// Mask with only the given layer's bit (0 for an out-of-range layer).
constexpr uint32_t maskOf(int layer) {
    return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
}
}  // namespace Layers

/// Every layer except "Ignore Raycast".
constexpr uint32_t kDefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

}  // namespace sg
