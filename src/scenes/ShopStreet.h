#pragma once
// The little street with the clothing shop that the menu and the story scene stand in: road,
// pavement, neighbouring houses, lamps and trees, and the shop itself with an open doorway, its
// name board over the door and a furnished room behind the front.
//
// Layout: the shop's front wall runs along x at z = 0 and faces the street (+z); behind it stands
// the store of the gameplay scene (StoreRoom.h, its floor 0.08 up, level with the pavement), its
// doorway between x -1.1 and 1.1 with a shop window on each side; the room reaches back to
// z = -16.25. The road runs along z = 7.

#include "platform/math/Math.h"

namespace sg {

class Scene;
class GameObject;
class WorldText;

class StoreShowcase;

struct ShopStreet {
    GameObject* root = nullptr;
    WorldText* board = nullptr;         ///< the name over the door
    StoreShowcase* showcase = nullptr;  ///< what the store shows of the player's
};

/// Builds the street. With `solid` the houses, walls and ground carry colliders (a player walks
/// there); `boardText` is what the name board shows at first.
ShopStreet buildShopStreet(Scene& scene, bool solid, const char* boardText);

}  // namespace sg
