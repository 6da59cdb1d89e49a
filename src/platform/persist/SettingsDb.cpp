#include "platform/persist/SettingsDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <fstream>

#include "platform/persist/FileAside.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// File layout. application_id marks the file as ours ("SGST"); user_version is the layout
// version. `type` says how `value` is kept: integers as INTEGER, floats as the INTEGER of their
// IEEE bits (exact, and NaN survives, which a REAL would turn into NULL), strings as BLOB.
// Keys are BLOBs too so any bytes round-trip unchanged.
constexpr int64_t kApplicationId = 0x53475354;
constexpr int64_t kLayoutVersion = 1;
std::string createSql() {
    return "CREATE TABLE settings ("
           " key BLOB NOT NULL PRIMARY KEY,"
           " type INTEGER NOT NULL,"
           " value NOT NULL"
           ") WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";";
}

enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// Opening waits this long for another program that holds the file; a commit (on the writer's
// thread) a short while, and then the writer tries again.
constexpr int kOpenBusyMs = 2000;
constexpr int kCommitBusyMs = 100;

// Finalizes a statement that is only needed for the duration of a function.
struct LocalStatement {
    sqlite3_stmt* stmt = nullptr;
    LocalStatement() = default;
    LocalStatement(const LocalStatement&) = delete;
    LocalStatement& operator=(const LocalStatement&) = delete;
    ~LocalStatement() { sqlite3_finalize(stmt); }
};

std::string describe(int rc) {
    return std::string(sqlite3_errstr(rc)) + ", code " + std::to_string(rc);
}

std::string describe(sqlite3* db, int rc) {
    return std::string(sqlite3_errmsg(db)) + ", code " + std::to_string(rc);
}

bool isReadable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char c;
    in.read(&c, 1);
    return !in.bad() && (in.good() || in.eof());
}

// A BLOB or TEXT column as bytes (SQLite hands out a null pointer for an empty one).
std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return data && size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

/// A file name as an SQLite URI ("file:" and the path, with what a URI may not hold escaped).
std::string uriFor(const fs::path& file, const char* query) {
    std::string out = "file:";
    for (const char ch : fs::absolute(file).string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            static const char* kHex = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?" + query;
}

bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

}  // namespace

SettingsDb::Result SettingsDb::open(const fs::path& file, std::string& reason) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            reason = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
            return Result::Unavailable;
        }
    }
    return connect(file, false, false, reason);
}

SettingsDb::Result SettingsDb::openReadOnly(const fs::path& file, std::string& reason) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        reason = "there is no " + file.string();
        return Result::Unavailable;
    }
    Result r = connect(file, true, false, reason);
    if (r != Result::Unavailable) return r;
    close(false);
    // SQLite reads a database with a write-ahead journal only with a lock file beside it
    // ("-shm"), which a full or read-only disk may not take. With no journal waiting to be
    // folded in, the file alone is the whole store and can be read as a file that never changes.
    const fs::path wal = fileaside::withSuffix(file, "-wal");
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return r;
    std::string why;
    if (connect(file, true, true, why) == Result::Ok) return Result::Ok;
    close(false);
    return r;
}

SettingsDb::Result SettingsDb::connect(const fs::path& file, bool readOnly, bool immutable,
                                       std::string& reason) {
    close(false);
    m_readOnly = readOnly;
    m_fresh = false;
    std::error_code ec;
    const bool existed = fs::exists(file, ec);

    // Errors that mean the file itself is bad, as opposed to the folder, the disk or another
    // program holding it.
    auto classify = [&](int rc, std::string what) {
        reason = std::move(what);
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return Result::Damaged;
            case SQLITE_IOERR:
                return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ
                           ? Result::Damaged
                           : Result::Unavailable;
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                if (existed && !isReadable(file)) {
                    reason = "cannot be read: " + reason;
                    return Result::Damaged;
                }
                return Result::Unavailable;
            default:
                return Result::Unavailable;
        }
    };

    int rc;
    if (readOnly) {
        rc = sqlite3_open_v2(
            uriFor(file, immutable ? "immutable=1" : "mode=ro").c_str(), &m_db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
    } else {
        rc = sqlite3_open_v2(file.c_str(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                 SQLITE_OPEN_EXRESCODE,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        std::string what = m_db ? describe(m_db, rc) : describe(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        return classify(rc, std::move(what));
    }
    sqlite3_busy_timeout(m_db, kOpenBusyMs);

    // Runs a statement that yields one value; a missing row leaves `out` as it was.
    auto queryText = [&](const char* sql, std::string& out) {
        LocalStatement q;
        int r = sqlite3_prepare_v2(m_db, sql, -1, &q.stmt, nullptr);
        if (r != SQLITE_OK) return r;
        r = sqlite3_step(q.stmt);
        if (r == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(q.stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            return SQLITE_OK;
        }
        return r == SQLITE_DONE ? SQLITE_OK : r;
    };
    auto queryInt = [&](const char* sql, int64_t& out) {
        std::string text;
        int r = queryText(sql, text);
        out = r == SQLITE_OK && !text.empty() ? std::stoll(text) : 0;
        return r;
    };

    std::string check;
    rc = queryText("PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // keep the log line one line
        reason = "integrity check failed: " + check;
        return Result::Damaged;
    }

    int64_t objects = 0, appId = 0, version = 0;
    rc = queryInt("SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA user_version", version);
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));
    m_fresh = objects == 0 && appId == 0 && version == 0;
    if (!m_fresh) {
        if (appId != kApplicationId) {
            reason = "not a settings file: application id " + std::to_string(appId) + ", " +
                     std::to_string(objects) + " schema objects";
            return Result::Damaged;
        }
        if (version != kLayoutVersion) {
            reason = "unknown layout version " + std::to_string(version);
            return Result::Damaged;
        }
        std::string columns;
        LocalStatement q;
        rc = sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid",
                                -1, &q.stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
                columns += columnBytes(q.stmt, 0) + ",";
        }
        if (rc != SQLITE_DONE) return classify(rc, describe(m_db, rc));
        if (columns != "key,type,value,") {
            reason = "unexpected settings table columns: '" + columns + "'";
            return Result::Damaged;
        }
    }
    if (readOnly) return Result::Ok;

    // Only now that the file is known to be ours may anything be written to it.
    std::string mode;
#if defined(__EMSCRIPTEN__)
    // The page's folder is memory, copied into the browser's storage only between two frames,
    // when no transaction is open: the file alone then holds every commit, and no journal
    // needs to be kept beside it (a write-ahead journal would be copied whole at every commit).
    rc = queryText("PRAGMA journal_mode = DELETE", mode);
#else
    rc = queryText("PRAGMA journal_mode = WAL", mode);
#endif
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));
    // (A disk that cannot take the journal files keeps the old journal; writes still work.)
    rc = sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));

    if (m_fresh) {
        rc = sqlite3_exec(m_db, ("BEGIN;" + createSql() + "COMMIT;").c_str(), nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) {
            std::string what = describe(m_db, rc);
            if (!sqlite3_get_autocommit(m_db)) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return classify(rc, "cannot create the settings table: " + what);
        }
        m_fresh = false;
    }

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&m_upsert,
         "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));
    }
    sqlite3_busy_timeout(m_db, kCommitBusyMs);
    return Result::Ok;
}

SettingsDb::Result SettingsDb::readAll(std::vector<std::pair<std::string, SettingValue>>& rows,
                                       int& skipped, std::string& reason) {
    skipped = 0;
    if (m_fresh) return Result::Ok;  // a new file opened only to read: nothing in it
    LocalStatement q;
    int rc =
        sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM settings", -1, &q.stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(q.stmt);
        if (rc != SQLITE_ROW) break;
        std::string key = columnBytes(q.stmt, 0);
        const int64_t type = sqlite3_column_int64(q.stmt, 1);
        const int storage = sqlite3_column_type(q.stmt, 2);
        const int64_t number = sqlite3_column_int64(q.stmt, 2);
        SettingValue value;
        if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER &&
            number >= INT32_MIN && number <= INT32_MAX) {
            value = static_cast<int32_t>(number);
        } else if (type == static_cast<int>(ValueType::Float) && storage == SQLITE_INTEGER &&
                   number >= 0 && number <= UINT32_MAX) {
            value = std::bit_cast<float>(static_cast<uint32_t>(number));
        } else if (type == static_cast<int>(ValueType::String) &&
                   (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
            value = columnBytes(q.stmt, 2);
        } else {
            ++skipped;
            continue;
        }
        rows.emplace_back(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) {
        reason = "cannot read the settings: " + describe(m_db, rc);
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_IOERR:
                return Result::Damaged;
            default:
                return Result::Unavailable;
        }
    }
    return Result::Ok;
}

int SettingsDb::upsert(const SettingWrite& w) {
    sqlite3_bind_blob(m_upsert, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&w.value)) {
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(ValueType::Int));
        sqlite3_bind_int64(m_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&w.value)) {
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(ValueType::Float));
        sqlite3_bind_int64(m_upsert, 3, std::bit_cast<uint32_t>(*f));
    } else {
        const std::string& s = std::get<std::string>(w.value);
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(ValueType::String));
        sqlite3_bind_blob(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    return rc;
}

SettingsDb::Commit SettingsDb::commit(const std::vector<SettingWrite>& writes, std::string& error) {
    if (!m_db || m_readOnly || !m_upsert) {
        error = "the settings file is not open for writing";
        return Commit::Failed;
    }
    auto failed = [&](int rc) {
        error = describe(m_db, rc);
        if (!sqlite3_get_autocommit(m_db)) {
            sqlite3_step(m_rollback);
            sqlite3_reset(m_rollback);
        }
        return isBusy(rc) ? Commit::Busy : Commit::Failed;
    };
    int rc = sqlite3_step(m_begin);
    sqlite3_reset(m_begin);
    if (rc != SQLITE_DONE) return failed(rc);
    for (const SettingWrite& w : writes) {
        rc = upsert(w);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    rc = sqlite3_step(m_commit);
    sqlite3_reset(m_commit);
    if (rc != SQLITE_DONE) return failed(rc);
    return Commit::Done;
}

void SettingsDb::close(bool damaged) {
    for (sqlite3_stmt** s : {&m_upsert, &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (!m_db) return;
    // A checkpoint would write into a file we are about to move aside unchanged.
    if (damaged) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}

}  // namespace sg
