/*
 * Works out the data folder from an override or the environment and names the settings file in it.
 * These functions only build paths; they create nothing on the disk.
 */
#include "platform/persist/DataDir.h"

#include <cstdlib>

namespace sg {

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset variable gives null, so that is tested before the text is read.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "storegame";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "storegame";
    return std::filesystem::path(".") / "storegame-data";
}

std::filesystem::path resolveDataDir(const std::string& overrideDir) {
    return overrideDir.empty() ? defaultDataDir() : std::filesystem::path(overrideDir);
}

std::filesystem::path settingsFile(const std::filesystem::path& dataDir) {
    return dataDir / "settings.db";
}

}  // namespace sg
