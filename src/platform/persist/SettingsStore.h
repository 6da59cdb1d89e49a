#pragma once
// The game's lasting state: a key-value store of 32-bit integers, floats and strings, kept in
// one SQLite file per installation (see DataDir.h for where it lives).
//
// Reads come from an in-memory copy and never touch the disk, so code may read keys every
// frame. Writes change the copy at once and go to the disk writer (DiskWriter.h), so a frame
// never waits for the disk either: each write, or each batch (below), is committed there in the
// order the game made them, and once committed it survives the process being killed (WAL
// journal, synchronous=NORMAL). A write the disk refuses, or that another program's lock holds
// up, stays in memory and is committed as soon as it can be, in order.
//
// Every value is read through its key's meaning (StoredKeys.h): one the file holds, or the game
// writes, outside what the key can mean is brought within it and the change is logged.
//
// Nothing here throws or aborts the game: a damaged file is moved aside and replaced by a fresh
// one; a file that can be read but not written (a read-only or full disk) is read, and the
// game's writes wait until the disk takes them; a file that cannot be read at all leaves the
// store working from memory only.
//
// Not thread-safe: the store (and the Settings facade below) belong to the main thread; only
// its commits run on the disk writer's thread.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/persist/DiskWriter.h"
#include "platform/persist/SettingValue.h"
#include "platform/persist/SettingsDb.h"

namespace sg {

class SettingsStore : private SettingsCommitter {
public:
    enum class Access {
        ReadWrite,  ///< the game's own store
        ReadOnly,   ///< another copy of the game owns the folder: read it, never write to it
    };
    /// Opens (or creates) the store kept in `file`, creating its folders. Never fails: see the
    /// note at the top of this file for what happens to damaged or unusable files.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file,
                                               Access access = Access::ReadWrite);
    /// A store that lives in memory only (tests, headless runs without a data folder).
    static std::unique_ptr<SettingsStore> inMemory();

    /// Waits a little for its writes still queued (a few seconds), then closes.
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Each key holds one type; reading it as another type gives the default.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;
    enum class KeyType { None, Int, Float, String };
    /// The type a key holds (None when absent); for tools that show any key.
    KeyType typeOf(std::string_view key) const;

    // Writing a key replaces its value and its type.
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    /// Writes between beginBatch() and the matching endBatch() reach the file together, in one
    /// transaction at the end, so a game killed on the way has all of them or none. Batches
    /// nest; reads see the new values at once.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();

    /// Waits (at most `limit`) until every write made so far is in the file. True when it is.
    bool flush(std::chrono::milliseconds limit = std::chrono::seconds(30));

    enum class Mode {
        Memory,          ///< no file: made by inMemory(), or no file could be read
        Writing,         ///< the file is read and written
        WaitingToWrite,  ///< the file is read; the disk refuses writes for now (full, read-only)
        ReadOnly,        ///< the file is read and never written (Access::ReadOnly)
    };
    Mode mode() const { return m_mode.load(); }
    /// True when the store reads a file (in any mode but Memory).
    bool isPersistent() const { return mode() != Mode::Memory; }
    /// The file given to open(); empty for a memory-only store made by inMemory().
    const std::filesystem::path& file() const { return m_file; }

private:
    // Hashes std::string, std::string_view and const char* alike so lookups don't allocate.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Value = SettingValue;
    struct Entry {
        Value value;
        bool queued = false;  // the file holds this value, or a write of it is on its way
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    SettingsStore(std::filesystem::path file, Mode mode) : m_file(std::move(file)), m_mode(mode) {}

    /// Reads the open file into memory; false (with `reason`) when it cannot be read.
    SettingsDb::Result load(std::string& reason);
    void set(std::string_view key, Value value);
    /// Brings a value within its key's meaning (see StoredKeys.h), logging what it changed.
    static bool readThroughMeaning(std::string_view key, SettingValue& value, const char* where);
    /// Hands every value not yet queued to the disk writer, as one commit.
    void queueUnsaved();

    Outcome commitWrites(const std::vector<SettingWrite>& writes, std::string& error) override;

    std::filesystem::path m_file;
    std::atomic<Mode> m_mode;
    Map m_values;
    std::vector<std::string> m_pending;  // keys written and not yet handed to the disk writer
    int m_batchDepth = 0;
    SettingsDb m_db;  // the disk writer's while the store is open
};

/// The process-wide current store for the game's components. Reads and writes go to the store
/// given to install(); with none installed they go to an internal memory-only store, so the
/// game's code can call these at any time. Main thread only.
class Settings {
public:
    /// Makes `store` current (the caller keeps ownership); nullptr uninstalls it.
    static void install(SettingsStore* store);
    /// The store calls are forwarded to: the installed one or the internal memory-only one.
    static SettingsStore& current();

    static int32_t GetInt(std::string_view key, int32_t def = 0) {
        return current().getInt(key, def);
    }
    static float GetFloat(std::string_view key, float def = 0.0f) {
        return current().getFloat(key, def);
    }
    static std::string GetString(std::string_view key, std::string_view def = {}) {
        return current().getString(key, def);
    }
    static bool HasKey(std::string_view key) { return current().hasKey(key); }
    static void SetInt(std::string_view key, int32_t value) { current().setInt(key, value); }
    static void SetFloat(std::string_view key, float value) { current().setFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        current().setString(key, value);
    }

    /// A batch of writes to the current store for as long as it lives (see beginBatch).
    class Batch {
    public:
        Batch() : m_store(&current()) { m_store->beginBatch(); }
        ~Batch() { m_store->endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore* m_store;
    };

private:
    static SettingsStore* s_installed;
};

}  // namespace sg
