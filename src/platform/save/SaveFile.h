#pragma once
// The scene save's files: where they live, writing one so that a crash never leaves half a
// file, reading one back, and setting a damaged one aside.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sg::savefile {

/// The folder scene saves go to: the one given here (tests, tools), else the data folder the
/// installed settings store lives in; empty when there is neither (a memory-only run saves
/// nothing). An empty path clears the override.
void setFolder(std::filesystem::path folder);
std::filesystem::path folder();

/// Replaces `file` with `text` atomically: the text goes to `<file>.tmp`, is flushed to the
/// disk (fsync), and is renamed over `file`, and the folder is flushed too. A process killed at
/// any moment leaves either the old file or the new one. False with `error` on failure, and
/// then `file` is untouched.
bool writeAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

/// Hands the same write to the save writer, a thread of its own, so that the caller does not
/// wait for the disk. A newer text for a file whose write has not begun replaces the older one;
/// writes of one file happen in the order given. The writer's thread ends when it has nothing
/// left to write; at the end of the program the writes still waiting are finished first.
void writeInBackground(std::filesystem::path file, std::string text);
/// Waits until every write handed over so far is done (on the disk, or failed).
void waitForWrites();
/// The background writes that failed since the last call, as "<file>: <error>".
std::vector<std::string> takeWriteFailures();

enum class ReadResult { Ok, Missing, Failed };
/// The whole file as text.
ReadResult read(const std::filesystem::path& file, std::string& text, std::string& error);

/// Moves `file` to `<file>.damaged-<UTC time>` (with "-2", "-3"... when taken); never
/// overwrites. `aside` is where it went.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

}  // namespace sg::savefile
