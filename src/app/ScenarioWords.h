#pragma once
// The words of a scenario line as the driver's commands read them (tokenize() in
// ScenarioDriver.h splits the line): a quoted word carries a leading '\x01' so that a command
// can tell "12" (text) from 12, and numbers are read whole or not at all.

#include <charconv>
#include <cmath>
#include <string>

namespace sg::scenario {

inline bool isQuoted(const std::string& w) {
    return !w.empty() && w[0] == '\x01';
}

inline std::string unquote(const std::string& w) {
    return isQuoted(w) ? w.substr(1) : w;
}

inline bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

/// A number a command can use: finite ("inf" and "nan" read as numbers but are none).
inline bool parseFinite(const std::string& s, double& out) {
    return parseNumber(s, out) && std::isfinite(out);
}

}  // namespace sg::scenario
