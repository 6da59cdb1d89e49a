#pragma once
// The scene save's files: where they live, writing one so that a crash never leaves half a
// file, reading one back, and setting a damaged one aside.

#include <chrono>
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

/// Hands the same write to the disk writer (DiskWriter.h), so that the caller does not wait
/// for the disk: in the order the game hands over its writes, settings and files alike, each
/// one retried until it is on the disk. Nothing is queued while another copy of the game owns
/// the data folder (logged).
void writeInBackground(std::filesystem::path file, std::string text);
/// Waits (at most `limit`) until every write handed over so far is on the disk; true when so.
bool waitForWrites(std::chrono::milliseconds limit = std::chrono::seconds(60));

enum class ReadResult { Ok, Missing, Failed };
/// The whole file as text: the save still on its way to the disk if there is one, else the
/// file.
ReadResult read(const std::filesystem::path& file, std::string& text, std::string& error);

/// Moves `file` to `<file>.damaged-<UTC time>` (with "-2", "-3"... when taken); never
/// overwrites. `aside` is where it went.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

}  // namespace sg::savefile
