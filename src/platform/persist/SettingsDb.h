#pragma once
// The settings file itself: one SQLite database, opened and checked, read whole, and written by
// commits of key writes. The settings store (SettingsStore.h) is its only user; its commits run
// on the disk writer's thread, everything else on the main thread before or after them.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/persist/SettingValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sg {

class SettingsDb {
public:
    SettingsDb() = default;
    ~SettingsDb() { close(false); }
    SettingsDb(const SettingsDb&) = delete;
    SettingsDb& operator=(const SettingsDb&) = delete;

    enum class Result {
        Ok,
        Damaged,      ///< the file is not a settings file of ours, or is corrupt
        Unavailable,  ///< the folder, the disk or another program keeps it from being used
    };
    /// Opens `file` to read and write it, creating it (and its folders) when there is none.
    Result open(const std::filesystem::path& file, std::string& reason);
    /// Opens `file` only to read it, changing nothing on the disk: through SQLite's read-only
    /// mode, or, when the disk cannot take even the lock file that needs and the file has no
    /// write-ahead journal waiting, as an unchanging file.
    Result openReadOnly(const std::filesystem::path& file, std::string& reason);

    /// Every row; `skipped` counts rows that hold no value of ours.
    Result readAll(std::vector<std::pair<std::string, SettingValue>>& rows, int& skipped,
                   std::string& reason);

    enum class Commit { Done, Busy, Failed };
    /// The writes in one transaction (a later write of a key wins).
    Commit commit(const std::vector<SettingWrite>& writes, std::string& error);

    /// With `damaged`, closes without folding the journal into a file about to be set aside.
    void close(bool damaged);
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }

private:
    Result connect(const std::filesystem::path& file, bool readOnly, bool immutable,
                   std::string& reason);
    int upsert(const SettingWrite& w);

    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    bool m_fresh = false;  ///< a new, empty file (read-only: nothing to read)
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
};

}  // namespace sg
