/*
 * Picks the player's language from the locale environment variables and splits a moment into local
 * calendar fields. The argument-free queries read the system and pass what they find to the
 * variants that take it as a parameter.
 */
#include "platform/sys/SystemInfo.h"

#include <cstdlib>

namespace sg {

std::string SystemInfo::languageFrom(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && *v) {
            chosen = v;
            break;
        }
    }
    if (!chosen) return "en";
    // "en_US.UTF-8", "de_DE@euro", "pt-BR": the language is the part before the first mark.
    std::string value(chosen);
    // With no mark in the value, find_first_of returns npos and substr keeps it all: "de" stays
    // "de".
    size_t end = value.find_first_of("_.@-");
    std::string code = value.substr(0, end);
    // Tested after the cut, so "C.UTF-8" also ends up as "en".
    if (code.empty() || code == "C" || code == "POSIX") return "en";
    for (char& ch : code)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return code;
}

std::string SystemInfo::language() {
    return languageFrom(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

LocalTime SystemInfo::localTimeAt(std::time_t when) {
    std::tm tm{};
    if (!localtime_r(&when, &tm)) return {};
    LocalTime t;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.day = tm.tm_mday;
    t.month = tm.tm_mon + 1;
    t.year = tm.tm_year + 1900;
    return t;
}

LocalTime SystemInfo::localTime() {
    return localTimeAt(std::time(nullptr));
}

}  // namespace sg
