#include "checkout/CheckoutMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/Formats.h"

namespace sg {

std::string billText(float amount) {
    return formatFixed(amount, 1) + " $";
}

std::string changeText(float amount) {
    return formatFixed(amount, 2) + " $";
}

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return std::nearbyint(value * scale) / scale;
}

std::optional<float> parseKeypadAmount(std::string_view entry) {
    size_t points = 0, digits = 0;
    for (char c : entry) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;

    // from_chars reads the C locale's format whatever the system's locale is set to.
    std::string text(entry);
    if (text.front() == '.') text.insert(text.begin(), '0');
    if (text.back() == '.') text.pop_back();
    float value = 0.0f;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a float: too large with a non-zero whole part, else too small.
        const size_t point = text.find('.');
        const std::string_view whole(text.data(), std::min(point, text.size()));
        const bool large = whole.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace sg
