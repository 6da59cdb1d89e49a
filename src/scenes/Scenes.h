#pragma once
// The game's scenes, registered by name with the world.

namespace sg {

class World;

struct GameConfig {
    bool devMenu = false;  ///< show the developer controls (--dev)
};

/// The scene a run starts in.
constexpr const char* kFirstScene = "GamePlay_Manager";

void registerGameScenes(World& world, const GameConfig& config);

}  // namespace sg
