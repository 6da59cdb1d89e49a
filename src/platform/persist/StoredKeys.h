#pragma once
// What each of the game's stored keys means: its type, the values it may hold, and what a value
// outside them reads as. This table is the one place where a key's meaning is written down. The
// settings store reads every value through it, when the file is loaded and when the game writes
// one, so that a damaged, hand-edited or faulty store never hands the game a value it cannot use
// (a cash that is no number, a level one step from overflowing, a count that no shelf holds).
// Keys the table does not name are kept as they are.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/persist/SettingValue.h"

namespace sg::storedkeys {

enum class Type { Int, Float, String };
/// What a number outside the range reads as.
enum class Outside {
    Nearest,  ///< the nearest end of the range (an amount, a count)
    Start,    ///< `start` (a flag where only one value means yes, so any other means no)
};

struct Meaning {
    std::string_view key;  ///< the key, or "*suffix" for a family of keys (one per shelf)
    Type type;
    double min = 0;    ///< numbers: the smallest value
    double max = 0;    ///< numbers: the largest value (floats must also be finite)
    double start = 0;  ///< what a float that is not a number (NaN) reads as; see `outside`
    Outside outside = Outside::Nearest;
    std::span<const std::string_view> oneOf = {};  ///< strings: the values allowed (empty: any)
    std::size_t maxLength = 0;                     ///< strings: the most bytes (0: no limit)
    /// A value of another type reads as `start` (for strings the first of `oneOf`, or empty).
    /// The player's settings do this: a setting typed in by hand as text is set back to its
    /// default and logged, rather than left for every reader to skip.
    bool otherTypeToStart = false;
};

/// The meaning of `key`; null for a key the table does not name.
const Meaning* find(std::string_view key);
/// Every meaning, in the table's order.
std::span<const Meaning> all();

/// Brings `value` within `meaning`. Returns why it changed it ("is not a number", "is above
/// 10000"), or nothing when it was within. A value of another type than the meaning's is left
/// alone (reading a key as another type gives the reader's default anyway), unless the meaning
/// sets it back (`otherTypeToStart`).
std::optional<std::string> correct(const Meaning& meaning, SettingValue& value);

}  // namespace sg::storedkeys
