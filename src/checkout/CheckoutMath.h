#pragma once
// The arithmetic of the counter: money texts, the rounding that decides whether the change given
// or the amount typed on the keypad matches, and reading the keypad's entry.

#include <optional>
#include <string>
#include <string_view>

namespace sg {

/// The bill and the amount handed over: one decimal and " $" ("8.5 $").
std::string billText(float amount);
/// The change due and the change given: two decimals and " $" ("3.80 $").
std::string changeText(float amount);

/// `value` rounded to `decimals` places, a tie going to the even neighbour (2.25 -> 2.2).
double roundHalfEven(double value, int decimals);

/// The keypad's entry read as an amount: digits with at most one decimal point, read the same
/// whatever the system's locale, however many (an amount beyond a float reads as infinity,
/// one too small for it as 0: neither is any bill). Nothing else is a number: no sign,
/// exponent, spaces, "nan" or "inf". Never throws; nullopt when the entry is not a number.
std::optional<float> parseKeypadAmount(std::string_view entry);

}  // namespace sg
