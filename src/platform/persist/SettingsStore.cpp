#include "platform/persist/SettingsStore.h"

#include "platform/persist/FileAside.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/persist/StoredKeys.h"
#include "platform/sys/FailPoint.h"

namespace sg {
namespace {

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

// Another instance holding the file gets this long before we give up on it.
constexpr int kBusyTimeoutMs = 2000;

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

bool isReadable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char c;
    in.read(&c, 1);
    return !in.bad() && (in.good() || in.eof());
}

bool sameValue(const SettingValue& a, const SettingValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// A BLOB or TEXT column as bytes (SQLite hands out a null pointer for an empty one).
std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return data && size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Moves a damaged file, with the journals SQLite keeps next to it, aside. A journal left
// behind would be replayed into (or deleted by) the fresh database.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside,
               std::string& error) {
    static constexpr std::string_view kJournals[] = {"-wal", "-journal"};
    if (!fileaside::moveAside(file, kJournals, aside, error)) return false;
    std::error_code ec;
    // Only an index into the journal, rebuilt on open.
    std::filesystem::remove(fileaside::withSuffix(file, "-shm"), ec);
    return true;
}

/// A value as a log line shows it: numbers as they are, text quoted and cut short.
std::string shown(const SettingValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*f));
        return buf;
    }
    const std::string& s = std::get<std::string>(v);
    return "\"" + (s.size() > 40
                       ? s.substr(0, 40) + "...\" (" + std::to_string(s.size()) + " bytes)"
                       : s + "\"");
}

}  // namespace

bool SettingsStore::readThroughMeaning(std::string_view key, SettingValue& value,
                                       const char* where) {
    const storedkeys::Meaning* meaning = storedkeys::find(key);
    if (!meaning) return false;
    const std::string before = shown(value);
    std::optional<std::string> why = storedkeys::correct(*meaning, value);
    if (!why) return false;
    log::warn("settings: " + std::string(key) + " " + before + " " + *why + " (" + where +
              "); read as " + shown(value));
    return true;
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore({}));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(file));
    std::string reason;
    OpenResult result = store->openFile(reason);
    if (result == OpenResult::Ok) return store;

    if (result == OpenResult::Damaged) {
        store->closeFile(true);
        std::filesystem::path aside;
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
            log::error("settings: " + file.string() + " is damaged (" + reason +
                       ") and could not be moved aside (" + moveError +
                       "); settings will not be saved this session");
            return store;
        }
        log::error("settings: " + file.string() + " is damaged (" + reason + "); moved it to " +
                   aside.string() + " and started with fresh settings");
        result = store->openFile(reason);
        if (result == OpenResult::Ok) return store;
    }
    store->closeFile(result == OpenResult::Damaged);
    log::error("settings: cannot use " + file.string() + " (" + reason +
               "); settings will not be saved this session");
    return store;
}

SettingsStore::OpenResult SettingsStore::openFile(std::string& reason) {
    namespace fs = std::filesystem;
    m_values.clear();
    m_unsaved = 0;

    std::error_code ec;
    if (m_file.has_parent_path()) {
        fs::create_directories(m_file.parent_path(), ec);
        if (ec) {
            reason = "cannot create folder " + m_file.parent_path().string() + ": " + ec.message();
            return OpenResult::Unavailable;
        }
    }
    const bool existed = fs::exists(m_file, ec);

    // Errors that mean the file itself is bad, as opposed to the folder, the disk or another
    // instance of the game holding it.
    auto classify = [&](int rc, std::string what) {
        reason = std::move(what);
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return OpenResult::Damaged;
            case SQLITE_IOERR:
                return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ
                           ? OpenResult::Damaged
                           : OpenResult::Unavailable;
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                if (existed && !isReadable(m_file)) {
                    reason = "cannot be read: " + reason;
                    return OpenResult::Damaged;
                }
                return OpenResult::Unavailable;
            default:
                return OpenResult::Unavailable;
        }
    };

    int rc = sqlite3_open_v2(
        m_file.c_str(), &m_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (rc != SQLITE_OK) {
        std::string what = m_db ? describe(m_db, rc) : describe(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        return classify(rc, std::move(what));
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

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
        return OpenResult::Damaged;
    }

    int64_t objects = 0, appId = 0, version = 0;
    rc = queryInt("SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA user_version", version);
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));
    const bool fresh = objects == 0 && appId == 0 && version == 0;
    if (!fresh) {
        if (appId != kApplicationId) {
            reason = "not a settings file: application id " + std::to_string(appId) + ", " +
                     std::to_string(objects) + " schema objects";
            return OpenResult::Damaged;
        }
        if (version != kLayoutVersion) {
            reason = "unknown layout version " + std::to_string(version);
            return OpenResult::Damaged;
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
            return OpenResult::Damaged;
        }
    }

    // Only now that the file is known to be ours may anything be written to it.
    std::string mode;
    rc = queryText("PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));
    if (mode != "wal") {
        log::warn("settings: " + m_file.string() + " cannot use a write-ahead journal (got '" +
                  mode + "'); writes will be slower");
    }
    rc = sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc, describe(m_db, rc));

    if (fresh) {
        rc = sqlite3_exec(m_db, ("BEGIN;" + createSql() + "COMMIT;").c_str(), nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) {
            std::string what = describe(m_db, rc);
            if (!sqlite3_get_autocommit(m_db)) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return classify(rc, "cannot create the settings table: " + what);
        }
    }

    OpenResult loaded = loadRows(reason);
    if (loaded != OpenResult::Ok) return loaded;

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
    return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::loadRows(std::string& reason) {
    LocalStatement q;
    int rc =
        sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM settings", -1, &q.stmt, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(q.stmt);
        if (rc != SQLITE_ROW) break;
        std::string key = columnBytes(q.stmt, 0);
        const int64_t type = sqlite3_column_int64(q.stmt, 1);
        const int storage = sqlite3_column_type(q.stmt, 2);
        const int64_t number = sqlite3_column_int64(q.stmt, 2);
        Value value;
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
        const bool corrected = readThroughMeaning(key, value, "in the file");
        // A corrected value is not what the file holds: the next write saves it.
        if (corrected) ++m_unsaved;
        m_values.insert_or_assign(std::move(key), Entry{std::move(value), !corrected});
    }
    if (rc != SQLITE_DONE) {
        reason = "cannot read the settings: " + describe(m_db, rc);
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_IOERR:
                return OpenResult::Damaged;
            default:
                return OpenResult::Unavailable;
        }
    }
    if (skipped > 0) {
        log::warn("settings: ignored " + std::to_string(skipped) + " unreadable entries in " +
                  m_file.string());
    }
    return OpenResult::Ok;
}

void SettingsStore::closeFile(bool damaged) {
    for (sqlite3_stmt** s : {&m_upsert, &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (!m_db) return;
    // A checkpoint would write into a file we are about to move aside unchanged.
    if (damaged) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
    m_values.clear();
    m_unsaved = 0;
}

SettingsStore::~SettingsStore() {
    closeFile(false);
}

int32_t SettingsStore::getInt(std::string_view key, int32_t def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second.value);
    return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const float* v = std::get_if<float>(&it->second.value);
    return v ? *v : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
    }
    return std::string(def);
}

bool SettingsStore::hasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

SettingsStore::KeyType SettingsStore::typeOf(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return KeyType::None;
    switch (it->second.value.index()) {
        case 0:
            return KeyType::Int;
        case 1:
            return KeyType::Float;
        default:
            return KeyType::String;
    }
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
    set(key, Value(value));
}
void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, Value(value));
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, Value(std::string(value)));
}

void SettingsStore::set(std::string_view key, Value value) {
    readThroughMeaning(key, value, "written by the game");
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        it = m_values.emplace(std::string(key), Entry{std::move(value), false}).first;
        if (!m_db) return;
        ++m_unsaved;
    } else {
        Entry& entry = it->second;
        if (!m_db) {
            entry.value = std::move(value);
            return;
        }
        if (entry.saved && sameValue(entry.value, value)) return;  // the file already has it
        entry.value = std::move(value);
        if (entry.saved) {
            entry.saved = false;
            ++m_unsaved;
        }
    }

    if (m_batchDepth > 0) return;  // the batch's end writes it

    // Normally this entry is the only one not yet saved; after a failed write the earlier
    // values go along with it in one transaction.
    failpoint::reach("settings-write");
    int rc;
    if (m_unsaved == 1) {
        rc = writeEntry(it->first, it->second.value);
        if (rc == SQLITE_DONE) {
            it->second.saved = true;
            m_unsaved = 0;
        }
    } else {
        rc = writePending();
    }
    if (rc != SQLITE_DONE) reportWriteFailure(rc);
}

void SettingsStore::endBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0) return;
    if (!m_db || m_unsaved == 0) return;
    failpoint::reach("settings-write");
    int rc = writePending();
    if (rc != SQLITE_DONE) reportWriteFailure(rc);
}

int SettingsStore::writeEntry(const std::string& key, const Value& value) {
    sqlite3_bind_blob(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(ValueType::Int));
        sqlite3_bind_int64(m_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(ValueType::Float));
        sqlite3_bind_int64(m_upsert, 3, std::bit_cast<uint32_t>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(ValueType::String));
        sqlite3_bind_blob(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    // A failed statement normally rolls its own transaction back; make sure of it.
    if (rc != SQLITE_DONE && !sqlite3_get_autocommit(m_db)) {
        sqlite3_step(m_rollback);
        sqlite3_reset(m_rollback);
    }
    return rc;
}

int SettingsStore::writePending() {
    int rc = sqlite3_step(m_begin);
    sqlite3_reset(m_begin);
    if (rc != SQLITE_DONE) return rc;
    for (auto& [key, entry] : m_values) {
        if (entry.saved) continue;
        rc = writeEntry(key, entry.value);
        if (rc != SQLITE_DONE) return rc;  // writeEntry rolled the transaction back
    }
    rc = sqlite3_step(m_commit);
    sqlite3_reset(m_commit);
    if (rc != SQLITE_DONE) {
        if (!sqlite3_get_autocommit(m_db)) {
            sqlite3_step(m_rollback);
            sqlite3_reset(m_rollback);
        }
        return rc;
    }
    for (auto& [key, entry] : m_values) entry.saved = true;
    m_unsaved = 0;
    return SQLITE_DONE;
}

void SettingsStore::reportWriteFailure(int rc) {
    if (!m_reportedFailures.insert(rc).second) return;
    log::error("settings: cannot save to " + m_file.string() + " (" + describe(rc) +
               "); changes are kept in memory and saved with the next change that succeeds");
}

SettingsStore* Settings::s_installed = nullptr;

void Settings::install(SettingsStore* store) {
    s_installed = store;
}

SettingsStore& Settings::current() {
    if (s_installed) return *s_installed;
    static const std::unique_ptr<SettingsStore> fallback = SettingsStore::inMemory();
    return *fallback;
}

}  // namespace sg
