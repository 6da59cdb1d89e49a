#pragma once
// The one thread that writes the game's lasting state to the disk, so that a frame never waits
// for the disk (a slow disk, a full one, a settings file another program holds locked).
//
// Everything the game keeps goes through one queue, in the order the game hands it over:
// settings commits (a write, or a batch of them, of a settings store) and whole files (a scene
// save, the configuration cache). The writer does them one after another, so the disk always
// holds the state after some prefix of what the game did, never a later step without an
// earlier one: a delivery's scene save is on the disk before the kept order that it replaces
// is let go, whatever happens to the disk or the process in between.
//
// A job that fails (the settings file locked by another program, a full or read-only disk)
// blocks the ones after it and is tried again, soon for a lock and at growing intervals of up to
// two seconds otherwise, until it goes through; the game goes on meanwhile, and the queue is
// written as soon as the disk takes it. Settings commits that wait next to each other go
// together in one transaction, and a newer text for the file at the end of the queue replaces
// the older one. A file marked best-effort (a cache) is dropped when it fails instead.
//
// Thread: every function is safe from any thread; the settings store runs its commits on the
// writer's thread (SettingsCommitter). The thread exists only while there is work.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/persist/SettingValue.h"

namespace sg {

/// What a settings store does on the writer's thread.
class SettingsCommitter {
public:
    enum class Outcome { Done, Busy, Failed };
    /// Commits `writes` (in order: a later write of a key wins) in one transaction; `error`
    /// says why not. Busy: another program holds the file; Failed: the disk refused.
    virtual Outcome commitWrites(const std::vector<SettingWrite>& writes, std::string& error) = 0;

protected:
    ~SettingsCommitter() = default;
};

namespace diskwriter {

/// Queues a commit of `writes` to `store`.
void submitSettings(SettingsCommitter& store, std::vector<SettingWrite> writes);

enum class FileKind {
    Kept,        ///< must reach the disk: retried until it does, and what follows waits for it
    BestEffort,  ///< may be lost (a cache): a failure drops it, logged
};
/// Queues replacing `file` with `text` (atomicfile::replace, with `failpoints` for the fault
/// tests). False, with nothing queued, while the data folder may not be written.
bool submitFile(std::filesystem::path file, std::string text, FileKind kind = FileKind::Kept,
                std::string failpoints = {});

/// The newest text queued for `file` that is not on the disk yet, so that a load reads what the
/// game last saved without waiting for the disk.
std::optional<std::string> pendingText(const std::filesystem::path& file);

/// Waits until everything handed over so far is written, at most `limit`. True when it is.
bool waitIdle(std::chrono::milliseconds limit = std::chrono::hours(1));

/// Drops the queued commits of a store that is closing (after waiting for one in progress).
/// Returns how many writes were dropped.
std::size_t discard(SettingsCommitter& store);

/// The end of the program: waits up to `limit` for the queue, then gives up on what is left
/// (logged with how much was not saved). The thread is gone when it returns.
bool shutdown(std::chrono::milliseconds limit);

/// Whether the data folder may be written at all (false: another copy of the game owns it).
void setWritable(bool writable, std::string why = {});
bool writable();

struct Status {
    std::size_t waiting = 0;  ///< jobs not yet on the disk
    std::string problem;      ///< why the game cannot save right now; empty when it can
    bool forGood = false;     ///< nothing of this run will be kept (a browser without storage)
};
Status status();
/// A standing problem that no job has shown yet (a store opened read-only); the next job that
/// goes through clears it, as a failure's problem is cleared.
void noteProblem(std::string problem);

/// Failures since the last call, as "<what>: <error>", each new failure once (main thread:
/// the log is written there).
std::vector<std::string> takeFailures();
/// Writes those to the log; cheap when there are none.
void logFailures();

}  // namespace diskwriter
}  // namespace sg
