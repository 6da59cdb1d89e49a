#pragma once
// The game's files on the disk, whole or not at all: a file is replaced by writing the new text
// beside it, flushing it to the disk and renaming it over the old one, so that a process killed
// or a disk that fills at any moment leaves the old file or the new one, never a part.

#include <filesystem>
#include <string>
#include <string_view>

namespace sg::atomicfile {

/// Replaces `file` with `text`: the text goes to `<file>.tmp`, every byte of it is checked as
/// written and flushed (fsync), the copy is renamed over `file`, and the folder is flushed too.
/// False with `error` when any step fails; then `file` is as it was. With a `failpoints` name
/// the fault tests can stop the game on either side of the rename ("<name>-before-rename",
/// "<name>-after-rename", see FailPoint.h).
bool replace(const std::filesystem::path& file, std::string_view text, std::string& error,
             std::string_view failpoints = {});

enum class ReadResult { Ok, Missing, Failed };
/// The whole file as text; with `maxBytes` a longer file is Failed (and not read into memory).
ReadResult read(const std::filesystem::path& file, std::string& text, std::string& error,
                std::size_t maxBytes = 0);

}  // namespace sg::atomicfile
