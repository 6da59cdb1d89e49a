#pragma once
// The command line of the game.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/RenderScale.h"

namespace sg {

struct Options {
    bool headless = false;
    std::string script;  ///< scenario file, "-" for standard input
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;     ///< empty: the user's data folder
    std::string scene;       ///< empty: the game's first scene
    std::string screenshot;  ///< written after the script (window mode)
    bool fpsReport = false;
    bool fixedStep = false;  ///< window mode: 1/60 s of game time a frame, as headless
    bool listObjects = false;
    bool dev = false;
    bool verbose = false;
    float seconds = -1;  ///< headless run length without a script (default 10)
    int width = 1280;
    int height = 720;
    std::optional<float> renderScale;  ///< fixed share of the resolution; nothing: automatic
    RenderScale::Lighting lighting = RenderScale::Lighting::Automatic;
    /// Whether --render-scale and --lighting were given: they then win over the player's
    /// quality setting.
    bool renderScaleGiven = false;
    bool lightingGiven = false;
    bool help = false;

    std::string remoteConfig;  ///< where the ads configuration comes from (empty: the build's)
};

/// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace sg
