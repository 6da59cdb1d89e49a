/*
 * Picks the folder for saves and moves their text to and from disk. Background writes are handed
 * to the disk writer, and read asks that writer before touching the file, so a save can be read
 * back while it is still queued. writeAtomically goes straight to the file instead and returns its
 * outcome to the caller.
 */
#include "platform/save/SaveFile.h"

#include <chrono>
#include <utility>

#include "platform/persist/AtomicFile.h"
#include "platform/persist/DiskWriter.h"
#include "platform/persist/FileAside.h"
#include "platform/persist/SettingsStore.h"

namespace sg::savefile {

namespace fs = std::filesystem;

namespace {

// An empty path means no override is set, so setFolder({}) brings back the folder derived from the
// settings.
fs::path& folderOverride() {
    static fs::path p;
    return p;
}

}  // namespace

void writeInBackground(fs::path file, std::string text) {
    diskwriter::submitFile(std::move(file), std::move(text), diskwriter::FileKind::Kept,
                           "scene-save");
}

bool waitForWrites(std::chrono::milliseconds limit) {
    return diskwriter::waitIdle(limit);
}

void setFolder(fs::path folder) {
    folderOverride() = std::move(folder);
}

fs::path folder() {
    if (!folderOverride().empty()) return folderOverride();
    const SettingsStore& store = Settings::current();
    // Without persistent settings there is no folder to derive, so callers must handle an empty
    // path.
    if (!store.isPersistent()) return {};
    fs::path parent = store.file().parent_path();
    // A bare file name has no parent: "a.txt" gives "", which would read as no folder, so "." is
    // returned.
    return parent.empty() ? fs::path(".") : parent;
}

bool writeAtomically(const fs::path& file, std::string_view text, std::string& error) {
    return atomicfile::replace(file, text, error, "scene-save");
}

ReadResult read(const fs::path& file, std::string& text, std::string& error) {
    // A save still on its way to the disk is what the file is about to hold.
    if (std::optional<std::string> pending = diskwriter::pendingText(file)) {
        text = std::move(*pending);
        return ReadResult::Ok;
    }
    switch (atomicfile::read(file, text, error)) {
        case atomicfile::ReadResult::Ok:
            return ReadResult::Ok;
        case atomicfile::ReadResult::Missing:
            return ReadResult::Missing;
        case atomicfile::ReadResult::Failed:
            break;
    }
    return ReadResult::Failed;
}

bool moveAside(const fs::path& file, fs::path& aside, std::string& error) {
    return fileaside::moveAside(file, {}, aside, error);
}

}  // namespace sg::savefile
