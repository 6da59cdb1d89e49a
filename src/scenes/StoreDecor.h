#pragma once
// The store's decoration, in the room's frame (StoreRoom.h): posters and the store's own sign on
// the walls, two clothes rails hung with garments, a dressed mannequin and plants. None of it has
// a collider, and all of it stands where neither the customers' ways nor the player's usual
// walks go (the back corners, along the left wall by the window, beside the door).

namespace sg {

class GameObject;

namespace store {

void buildDecor(GameObject& room);

}  // namespace store
}  // namespace sg
