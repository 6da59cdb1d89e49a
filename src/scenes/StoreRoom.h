#pragma once
// The store as a room, in its own frame: x -6..6, z -8..8, floor at 0, ceiling at 3.4, the door
// in the front wall (z = 8) between x -1.1 and 1.1 with a shop window on each side. The gameplay
// scene stands it at the origin; the street of the menu and the story stands the same room
// behind its shop front, so the store seen from the street and on the menu's tour is the one the
// player runs.
//
// What is built here is the room and its furniture as they look: walls with their panelling and
// trims, floor, ceiling, the lamps and their light, posters, the clothes rails, the mannequin and
// the plant (decor, with no colliders: nobody walks into them), and the looks of the counter, the
// computer desk and the bin. The gameplay scene puts its own colliders and components on the
// furniture.

#include <array>

#include "platform/math/Math.h"

namespace sg {

class GameObject;
class WorldText;

namespace store {

constexpr float kHalfW = 6.0f, kHalfD = 8.0f, kHeight = 3.4f, kWallT = 0.25f;
constexpr float kDoorHalf = 1.1f, kDoorTop = 2.4f;

/// Where the four shelf units stand (shirts, trousers, shoes, bags), facing the room's middle.
struct ShelfPlace {
    Vec3 at;
    float yaw;
};
constexpr std::array<ShelfPlace, 4> kShelves = {{{{-5.5f, 0, -1.5f}, 90.0f},
                                                 {{-5.5f, 0, -5.2f}, 90.0f},
                                                 {{5.5f, 0, -5.2f}, -90.0f},
                                                 {{5.5f, 0, -1.5f}, -90.0f}}};
constexpr Vec3 kCounterAt{4.2f, 0, 4.2f};
constexpr Vec3 kDeskAt{0, 0, -7.2f};
constexpr Vec3 kBinAt{2.9f, 0, 6.9f};
/// The name board over the door, facing into the store (turned 180 degrees); the door sign.
constexpr Vec3 kNameBoardAt{0, 2.9f, kHalfD - 0.12f};
constexpr Vec3 kSignAt{0, 1.6f, kHalfD - 0.05f};

/// The room under `room`: with `solid` its floor and walls carry colliders (the named ones:
/// "Floor", "WallLeft", "WallRight", "WallBack", the front wall's pieces and windows).
void buildRoom(GameObject& room, bool solid);

/// The counter's body, top, till and keypad (the counter's own frame: the customer's side at
/// -x, the cashier's at +x, along z from -1.5 to 1.5, the top at 1.08).
void buildCounterLook(GameObject& counter);
/// The computer desk: desk, screen and its glow.
void buildDeskLook(GameObject& desk);
/// The name board's frame and face and its text "StoreNameText" ("YOUR STORE" at first).
WorldText& buildNameBoardLook(GameObject& board);
/// One face of the door sign under `board`: a plate of its colour with `name` on it.
GameObject& buildSignFace(GameObject& board, const char* name, Color plate);
/// The dustbin's body and its lid ("Lid", which the bin's animator opens).
void buildBinLook(GameObject& bin);

}  // namespace store
}  // namespace sg
