#pragma once
// The game's lasting state: a key-value store of 32-bit integers, floats and strings, kept in
// one SQLite file per installation (see DataDir.h for where it lives).
//
// Reads come from an in-memory copy and never touch the disk, so code may read keys every
// frame. Every write is committed to the file before the call returns (WAL journal,
// synchronous=NORMAL), so it survives the process being killed right afterwards.
//
// Every value is read through its key's meaning (StoredKeys.h): one the file holds, or the game
// writes, outside what the key can mean is brought within it and the change is logged.
//
// Nothing here throws or aborts the game: a damaged file is moved aside and replaced by a fresh
// one, a file that cannot be opened at all leaves the store working from memory only, and a
// write the disk refuses keeps its value in memory and is saved with the next write that goes
// through.
//
// Not thread-safe: the store (and the Settings facade below) belong to the main thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/persist/SettingValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sg {

class SettingsStore {
public:
    /// Opens (or creates) the store kept in `file`, creating its folders. Never fails: see the
    /// note at the top of this file for what happens to damaged or unusable files.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, headless runs without a data folder).
    static std::unique_ptr<SettingsStore> inMemory();

    ~SettingsStore();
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

    /// Returns once every write made so far is in the file or has failed (each write is
    /// committed before it returns, so there is nothing to wait for).
    void flush() {}

    /// False when the store runs from memory only (made by inMemory(), or no file could be used).
    bool isPersistent() const { return m_db != nullptr; }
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
        bool saved = false;  // the file holds this exact value
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    explicit SettingsStore(std::filesystem::path file) : m_file(std::move(file)) {}

    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult openFile(std::string& reason);
    OpenResult loadRows(std::string& reason);
    void closeFile(bool damaged);

    void set(std::string_view key, Value value);
    /// Brings a value within its key's meaning (see StoredKeys.h), logging what it changed.
    static bool readThroughMeaning(std::string_view key, SettingValue& value, const char* where);
    int writeEntry(const std::string& key, const Value& value);
    int writePending();
    void reportWriteFailure(int rc);

    std::filesystem::path m_file;
    Map m_values;
    std::size_t m_unsaved = 0;  // entries with saved == false (persistent stores only)
    int m_batchDepth = 0;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    std::set<int> m_reportedFailures;  // SQLite result codes already logged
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
