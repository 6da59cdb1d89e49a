#pragma once
// What the game asks of the machine it runs on: the player's language and the local clock
// (the store's opening hours follow the player's own day).

#include <ctime>
#include <string>

namespace sg {

struct LocalTime {
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..60 (a leap second)
    int day = 1;     ///< 1..31
    int month = 1;   ///< 1..12
    int year = 1970;
};

class SystemInfo {
public:
    /// Two-letter language of the system ("en", "de", ...), from LC_ALL, LC_MESSAGES or LANG,
    /// the first one set; "en" when none is set or the locale is "C" / "POSIX".
    static std::string language();
    /// The same rule applied to given values (null or empty: not set).
    static std::string languageFrom(const char* lcAll, const char* lcMessages, const char* lang);

    /// The local wall clock now.
    static LocalTime localTime();
    /// A moment in the local time zone.
    static LocalTime localTimeAt(std::time_t when);
};

}  // namespace sg
