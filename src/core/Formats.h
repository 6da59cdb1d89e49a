#pragma once
// The number formats the game shows: money with a fixed number of decimals, plain integers.

#include <cstdint>
#include <string>

namespace sg {

/// `value` with exactly `decimals` digits after the point ("0.00" for 2, "0.0" for 1), always
/// with a '.' whatever the system's locale.
std::string formatFixed(float value, int decimals);
std::string formatInt(int32_t value);
/// Money as the player reads it: a dollar sign and two decimals ("$5.20", "-$1.50").
std::string moneyText(float amount);

}  // namespace sg
