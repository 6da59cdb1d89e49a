// Fuzzes the card keypad's reading of what was typed: an entry of digits with at most one point
// reads as the amount the C library reads from it (infinity beyond a float, 0 or next to it
// below); anything else is refused.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checkout/CheckoutMath.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

/// Whether the entry is an amount the keypad takes, worked out apart from the game's code:
/// digits, at least one, with at most one point.
bool takesAmount(std::string_view entry) {
    if (entry.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    if (entry.find('.') != entry.rfind('.')) return false;
    return entry.find_first_of("0123456789") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const auto amount = sg::parseKeypadAmount(entry);
    const bool expected = takesAmount(entry);
    if (!expected) {
        check(!amount);
        return 0;
    }
    check(amount.has_value());
    const std::string text(entry);
    errno = 0;
    const float reference = std::strtof(text.c_str(), nullptr);
    if (errno == ERANGE) {
        // Beyond a float: infinity when too large, else 0 or a value next to it.
        check(std::isinf(reference) ? std::isinf(*amount) : *amount >= 0.0f && *amount <= FLT_MIN);
    } else {
        check(*amount == reference);
    }
    check(*amount >= 0.0f);
    // The amount as the counter shows it and compares it.
    (void)sg::billText(*amount);
    (void)sg::changeText(*amount);
    check(std::isfinite(*amount) == std::isfinite(sg::roundHalfEven(*amount, 2)));
    return 0;
}
