/*
 * Hands each message to an optional sink, then prints it to stderr. The level filters stderr only,
 * so the sink also receives messages below it.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace sg::log {
namespace {
LogLevel g_level = LogLevel::Info;
Sink g_sink = nullptr;
void* g_sinkUser = nullptr;
const char* name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void setLevel(LogLevel l) {
    g_level = l;
}
LogLevel level() {
    return g_level;
}
void setSink(Sink sink, void* user) {
    g_sink = sink;
    g_sinkUser = user;
}

void write(LogLevel l, std::string_view m) {
    if (g_sink) g_sink(l, m, g_sinkUser);
    if (l < g_level) return;
    // The view need not end in a zero byte, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", name(l), static_cast<int>(m.size()), m.data());
}

}  // namespace sg::log
