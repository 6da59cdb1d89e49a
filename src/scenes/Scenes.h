#pragma once
// The game's scenes, registered by name with the world.

namespace sg {

class World;

struct GameConfig {
    bool devMenu = false;  ///< show the developer controls (--dev)
};

/// The scene a run starts in: the start scene, which picks the story, the rate-us panel or the
/// main menu.
constexpr const char* kFirstScene = "StartScene";

void registerGameScenes(World& world, const GameConfig& config);

}  // namespace sg
