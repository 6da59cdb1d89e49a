#pragma once
// The game's log lines captured for a test: `captureLog(true)` in SetUp, `captureLog(false)` in
// TearDown, then `logLines()` holds every line written between, in order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace sg::test {

inline std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void captureLog(bool on) {
    logLines().clear();
    if (on) {
        log::setSink([](LogLevel, std::string_view line, void*) { logLines().emplace_back(line); },
                     nullptr);
    } else {
        log::setSink(nullptr, nullptr);
    }
}

/// Some captured line contains `word`.
inline bool logged(std::string_view word) {
    for (const auto& l : logLines())
        if (l.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace sg::test
