#pragma once
// The on-screen controls of the gameplay HUD: the walking stick (bottom left), the look area
// (the right part of the screen, behind everything else) and the E / T / P buttons (bottom
// right) that pick up or drop, throw and place, as the keys do. A left-handed player has them
// mirrored (TouchLayout).

namespace sg {

class GameObject;

/// Builds the controls as children of `hud` (a HUD canvas or an object inside one, stretched
/// over the screen): "LookArea", "WalkStick" (with "Knob"), "StickZone", "KeyE", "KeyT",
/// "KeyP", and on `hud` the TouchLayout that places them as the player chose.
void buildTouchControls(GameObject& hud);

}  // namespace sg
