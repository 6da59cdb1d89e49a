/*
 * Turns numbers into display text; the money text builds on the fixed-decimal one.
 */
#include "core/Formats.h"

#include <charconv>
#include <cmath>

namespace sg {

std::string formatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Room for a sign, the 39 whole digits of the largest float, the point and up to 23 decimals.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                           std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // A value that rounds to zero shows without a minus sign.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string moneyText(float amount) {
    std::string digits = formatFixed(amount, 2);
    // Moves the sign before the dollar: "-1.50" becomes "-$1.50".
    if (!digits.empty() && digits[0] == '-') return "-$" + digits.substr(1);
    return "$" + digits;
}

std::string formatInt(int32_t value) {
    return std::to_string(value);
}

}  // namespace sg
