// Fuzzes the card keypad's reading of what was typed: an entry of digits with at most one point
// and at most six significant digits reads as the amount the C library reads from it; anything
// else is refused.

#include <cerrno>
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

/// Whether the entry is an amount the keypad takes, worked out apart from the game's code: the
/// significant digits run from the first non-zero digit to the last non-zero one, or to the end
/// of the whole part when that is later (its trailing zeros count).
bool takesAmount(std::string_view entry) {
    if (entry.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    if (entry.find('.') != entry.rfind('.')) return false;
    if (entry.find_first_of("0123456789") == std::string_view::npos) return false;
    const size_t point = std::min(entry.find('.'), entry.size());
    const size_t first = entry.find_first_of("123456789");
    if (first == std::string_view::npos) return true;  // zero
    size_t last = entry.find_last_of("123456789");
    if (point > 0 && point - 1 > last) last = point - 1;
    const size_t significant = last - first + 1 - (first < point && point < last ? 1 : 0);
    return significant <= 6;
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
    const std::string text(entry);
    errno = 0;
    const float reference = std::strtof(text.c_str(), nullptr);
    if (!amount) {
        // Only an amount too small for a float (dozens of zeros after the point) is refused.
        check(errno == ERANGE);
        return 0;
    }
    check(*amount == reference);
    check(std::isfinite(*amount) && *amount >= 0.0f && *amount < 1e6f);
    // The amount as the counter shows it and compares it.
    (void)sg::billText(*amount);
    (void)sg::changeText(*amount);
    check(std::isfinite(sg::roundHalfEven(*amount, 2)));
    return 0;
}
