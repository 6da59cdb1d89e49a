#pragma once
// The little street with the clothing shop that the menu and the story scene stand in: road,
// pavement, neighbouring houses, lamps and trees, and the shop itself with an open doorway, its
// name board over the door and a furnished room behind the front.
//
// Layout: the shop's front wall runs along x at z = 0 and faces the street (+z); its doorway
// spans x 1.0 .. 2.6; the room behind reaches back to z = -10. The road runs along z = 7.

#include "platform/math/Math.h"

namespace sg {

class Scene;
class GameObject;
class WorldText;

struct ShopStreet {
    GameObject* root = nullptr;
    WorldText* board = nullptr;  ///< the name over the door
};

/// Builds the street. With `solid` the houses, walls and ground carry colliders (a player walks
/// there); `boardText` is what the name board shows at first.
ShopStreet buildShopStreet(Scene& scene, bool solid, const char* boardText);

/// A standing figure (legs, body, head, hair), facing +z turned by `yaw` degrees.
GameObject& buildFigure(GameObject& parent, const char* name, Vec3 at, float yaw, Color shirt,
                        Color hair);

}  // namespace sg
