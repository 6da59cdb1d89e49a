#include "checkout/CheckoutMath.h"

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

    // Significant digits: leading zeros and trailing zeros of the fraction do not count.
    const size_t point = entry.find('.');
    std::string_view whole = entry.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : entry.substr(point + 1);
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    size_t significant = whole.size() + fraction.size();
    if (whole.empty()) {
        const size_t lead = fraction.find_first_not_of('0');
        significant = lead == std::string_view::npos ? 0 : fraction.size() - lead;
    }
    if (significant > static_cast<size_t>(std::numeric_limits<float>::digits10))
        return std::nullopt;

    // from_chars reads the C locale's format whatever the system's locale is set to.
    std::string text(entry);
    if (text.front() == '.') text.insert(text.begin(), '0');
    if (text.back() == '.') text.pop_back();
    float value = 0.0f;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace sg
