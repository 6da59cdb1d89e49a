#pragma once
// One value of the settings store: a 32-bit integer, a float or a string (bytes).

#include <cstdint>
#include <string>
#include <variant>

namespace sg {

using SettingValue = std::variant<int32_t, float, std::string>;

}  // namespace sg
