#pragma once
// What the rewards pay: stored at once and shown on the HUD of the gameplay scene, if one is
// loaded. None of them adds to the level progress.

#include <cstdint>

namespace sg::rewards {

/// Adds dollars to the stored "Totalcash" and shows the new cash ("0.00").
void addCash(float dollars);
/// Adds to the stored "TotalEnergy" and shows the new energy as a whole number.
void addEnergy(int32_t amount);

}  // namespace sg::rewards
