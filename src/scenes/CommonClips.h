#pragma once
// Clips shared by the game's scenes: the dustbin's lid and the player's hands. Objects that use
// them carry an Animator whose controller is the name below and the child the clip moves.

namespace sg {

/// Controller of the dustbin: its child "Lid" opens ("BinAnimOpen") and closes ("BinAnimClose").
constexpr const char* kDustbinController = "dustbin";
/// Controller of the player's hands: its child "Hands" dips and comes back ("PickUpAnimation").
constexpr const char* kHandsController = "hands";

/// Registers the clips above (again is harmless).
void registerCommonClips();

}  // namespace sg
