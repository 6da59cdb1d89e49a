#pragma once
// What the 3D scene is drawn at: the player's quality setting (automatic, low: the light per
// vertex at three quarters of the resolution, high: the light per pixel at full resolution),
// and over it the command line's --render-scale and --lighting, each of which wins when given.

#include <cstdint>
#include <optional>

#include "app/Options.h"
#include "platform/render/RenderScale.h"

namespace sg {

struct RenderChoice {
    std::optional<float> scale;  ///< nothing: automatic
    RenderScale::Lighting lighting = RenderScale::Lighting::Automatic;
    bool operator==(const RenderChoice&) const = default;
};

/// `quality` is a PlayerSettings::Quality.
RenderChoice renderChoice(int32_t quality, const Options& options);

}  // namespace sg
