#pragma once
// Setting a damaged file aside instead of overwriting it: the file (and any companion files
// that belong to it, such as a database's journals) is renamed to `<file>.damaged-<UTC time>`,
// with "-2", "-3"... added when that name is taken. Nothing is ever overwritten.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace sg::fileaside {

/// "20261223T141502Z".
std::string utcTimestamp();

/// `p` with `suffix` appended to its last part.
std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix);

/// Renames `file` and each existing `file + companion` to the free name `aside` (+ companion).
/// False, with the reason in `error`, when no free name is found or a rename fails.
bool moveAside(const std::filesystem::path& file, std::span<const std::string_view> companions,
               std::filesystem::path& aside, std::string& error);

}  // namespace sg::fileaside
