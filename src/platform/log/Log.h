#pragma once
// The engine's log. Lines go to standard error (standard output is reserved for what the
// scenario driver prints), with a level and the game time of the frame.

#include <string>
#include <string_view>

namespace sg {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace log {
void setLevel(LogLevel level);
LogLevel level();
void write(LogLevel level, std::string_view message);

/// Lets tests capture the log: every line written is also handed to the sink.
using Sink = void (*)(LogLevel, std::string_view, void* user);
void setSink(Sink sink, void* user);

inline void debug(std::string_view m) {
    write(LogLevel::Debug, m);
}
inline void info(std::string_view m) {
    write(LogLevel::Info, m);
}
inline void warn(std::string_view m) {
    write(LogLevel::Warning, m);
}
inline void error(std::string_view m) {
    write(LogLevel::Error, m);
}
}  // namespace log

/// The game's own debug lines ("Enn", "Entered", ...): plain text at debug level.
inline void DebugLog(std::string_view text) {
    log::write(LogLevel::Debug, text);
}

}  // namespace sg
