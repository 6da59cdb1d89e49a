#pragma once
// One value of the settings store (a 32-bit integer, a float or a string of bytes), and one
// write of it under a key.

#include <cstdint>
#include <string>
#include <variant>

namespace sg {

using SettingValue = std::variant<int32_t, float, std::string>;

struct SettingWrite {
    std::string key;
    SettingValue value;
};

}  // namespace sg
