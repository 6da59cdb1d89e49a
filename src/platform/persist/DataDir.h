#pragma once
// Where the game keeps its lasting files (settings, saves) for this user.

#include <filesystem>
#include <string>

namespace sg {

/// $XDG_DATA_HOME/storegame, else $HOME/.local/share/storegame, else ./storegame-data.
/// An XDG_DATA_HOME that is empty or relative is ignored, as the XDG rules ask.
std::filesystem::path defaultDataDir();

/// The folder given with --data-dir when there is one, else defaultDataDir().
std::filesystem::path resolveDataDir(const std::string& overrideDir);

/// The settings database inside a data folder.
std::filesystem::path settingsFile(const std::filesystem::path& dataDir);

}  // namespace sg
