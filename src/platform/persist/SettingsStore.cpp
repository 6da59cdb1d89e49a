/*
 * Keeps every setting in an in-memory map that answers reads, and passes changed values as batches
 * of writes to the disk writer, whose thread calls back into commitWrites to store them through
 * the database object. Opening picks a mode according to what the file allows, and that mode
 * decides whether a later write is queued. Two pieces of state tie the write path together: a list
 * of pending keys and a queued flag on each entry, both touched on the main thread. The mode is
 * atomic because the writer's thread can change it while the main thread reads it. Once writes
 * have been submitted, the database object belongs to that thread until the destructor has
 * discarded what is left.
 */
#include "platform/persist/SettingsStore.h"

#include <bit>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/persist/FileAside.h"
#include "platform/persist/StoredKeys.h"
#include "platform/sys/FailPoint.h"

namespace sg {
namespace {

using namespace std::chrono_literals;

// Floats are compared by bits, because == would call a NaN different from itself and queue it
// again at each identical write, and would treat 0.0 and -0.0 as the same although their stored
// bits differ.
bool sameValue(const SettingValue& a, const SettingValue& b) {
    // Must come first: std::get<float>(b) below throws when b holds another type.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Moves a damaged file, with the journals SQLite keeps next to it, aside. A journal left
// behind would be replayed into (or deleted by) the fresh database.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside,
               std::string& error) {
    static constexpr std::string_view kJournals[] = {"-wal", "-journal"};
    if (!fileaside::moveAside(file, kJournals, aside, error)) return false;
    // Filled but not examined: a missing or undeletable index does not undo a move that succeeded.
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
    // Lengths are in bytes: a text of 41 shows its first 40, then `..." (41 bytes)`, while one of
    // exactly 40 is shown whole.
    return "\"" + (s.size() > 40
                       ? s.substr(0, 40) + "...\" (" + std::to_string(s.size()) + " bytes)"
                       : s + "\"");
}

}  // namespace

// Changes `value` in place and returns true only if it did; a key without a meaning passes
// untouched. A key ending in Shelf_Count with 30 becomes 24, logged as "30 is above 24 (in the
// file); read as 24".
bool SettingsStore::readThroughMeaning(std::string_view key, SettingValue& value,
                                       const char* where) {
    const storedkeys::Meaning* meaning = storedkeys::find(key);
    if (!meaning) return false;
    // Taken before correct() overwrites the value, or the log would show the new one twice.
    const std::string before = shown(value);
    std::optional<std::string> why = storedkeys::correct(*meaning, value);
    if (!why) return false;
    log::warn("settings: " + std::string(key) + " " + before + " " + *why + " (" + where +
              "); read as " + shown(value));
    return true;
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<SettingsStore>(new SettingsStore({}, Mode::Memory));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file,
                                                   Access access) {
    // Starts in Memory mode, so each early return below leaves a usable store that does not save;
    // the mode is raised only after a load has succeeded.
    std::unique_ptr<SettingsStore> store(new SettingsStore(file, Mode::Memory));
    SettingsDb& db = store->m_db;
    std::string reason;
    if (access == Access::ReadOnly) {
        if (db.openReadOnly(file, reason) == SettingsDb::Result::Ok &&
            store->load(reason) == SettingsDb::Result::Ok) {
            db.close(false);  // everything is in memory; nothing is ever written
            store->m_mode = Mode::ReadOnly;
            return store;
        }
        db.close(false);
        log::error("settings: cannot read " + file.string() + " (" + reason +
                   "); this copy of the game starts from nothing and saves nothing");
        return store;
    }

    SettingsDb::Result result = db.open(file, reason);
    if (result == SettingsDb::Result::Ok) result = store->load(reason);
    if (result == SettingsDb::Result::Damaged) {
        // Closed before the move, so that this connection no longer holds the file while it is
        // being renamed.
        db.close(true);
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
        // One retry only: if the fresh file fails as well, the result falls through to the
        // handling below instead of moving files again.
        result = db.open(file, reason);
        if (result == SettingsDb::Result::Ok) result = store->load(reason);
    }
    if (result == SettingsDb::Result::Ok) {
        store->m_mode = Mode::Writing;
        store->queueUnsaved();  // values corrected while loading
        return store;
    }
    db.close(result == SettingsDb::Result::Damaged);
    if (result == SettingsDb::Result::Unavailable) {
        // The disk may still let the saved game be read: show it, and keep the game's writes
        // until they can be saved.
        std::string why;
        // Uses its own `why`, so the message below still gives the reason writing failed.
        if (db.openReadOnly(file, why) == SettingsDb::Result::Ok &&
            store->load(why) == SettingsDb::Result::Ok) {
            store->m_mode = Mode::WaitingToWrite;
            // Has to precede queueUnsaved(): from then on the writer's thread may use m_db, and
            // commitWrites takes a closed database as its cue to try opening it for writing.
            db.close(false);
            log::error("settings: cannot write to " + file.string() + " (" + reason +
                       "); the saved game is read, and nothing is saved until there is space "
                       "or permission again");
            diskwriter::noteProblem("the data folder cannot be written");
            store->queueUnsaved();
            return store;
        }
        db.close(false);
        store->m_values.clear();
    }
    log::error("settings: cannot use " + file.string() + " (" + reason +
               "); settings will not be saved this session");
    return store;
}

SettingsDb::Result SettingsStore::load(std::string& reason) {
    m_values.clear();
    m_pending.clear();
    std::vector<std::pair<std::string, SettingValue>> rows;
    int skipped = 0;
    SettingsDb::Result r = m_db.readAll(rows, skipped, reason);
    if (r != SettingsDb::Result::Ok) return r;
    for (auto& [key, value] : rows) {
        // A corrected value is not what the file holds: it is saved again.
        const bool corrected = readThroughMeaning(key, value, "in the file");
        // Copies the key before the next line moves it away. The entry then starts with queued
        // false, which is what lets queueUnsaved() pick it up.
        if (corrected) m_pending.push_back(key);
        m_values.insert_or_assign(std::move(key), Entry{std::move(value), !corrected});
    }
    if (skipped > 0) {
        log::warn("settings: ignored " + std::to_string(skipped) + " unreadable entries in " +
                  m_file.string());
    }
    return SettingsDb::Result::Ok;
}

SettingsStore::~SettingsStore() {
    const Mode m = mode();
    if (m == Mode::Writing || m == Mode::WaitingToWrite) {
        // Waits at most three seconds, then drops what remains, so a disk that refuses writes
        // cannot hold up the exit. The discards come before m_db is closed because commits use it
        // on the other thread.
        if (!diskwriter::waitIdle(3s)) {
            const std::size_t dropped = diskwriter::discard(*this);
            if (dropped > 0)
                log::error("settings: " + std::to_string(dropped) + " writes to " +
                           m_file.string() + " could not be saved before the end");
        }
        diskwriter::discard(*this);  // the writer holds nothing of this store any more
        diskwriter::logFailures();
    }
    m_db.close(false);
}

int32_t SettingsStore::getInt(std::string_view key, int32_t def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    // No conversion takes place: a key holding the float 3.0 gives `def` here, not 3.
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
    // Relies on the order of the alternatives in SettingValue; reordering them would change these
    // answers without a compile error.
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

// While the store writes, an entry with queued false has its key in m_pending, and this keeps the
// two in step. Setting a key to 1, 2 and 3 within a batch lists it once and saves only 3.
void SettingsStore::set(std::string_view key, Value value) {
    // Done before the comparison below, so an out-of-range write that is corrected to the value
    // already queued costs no new commit.
    readThroughMeaning(key, value, "written by the game");
    const Mode m = mode();
    const bool writes = m == Mode::Writing || m == Mode::WaitingToWrite;
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        it = m_values.emplace(std::string(key), Entry{std::move(value), !writes}).first;
    } else {
        Entry& entry = it->second;
        // Compares with the value last handed over, not with what has reached the disk: 5, 7, 5
        // outside a batch queues three writes, and the file ends with 5.
        if (entry.queued && sameValue(entry.value, value)) return;  // on its way already
        entry.value = std::move(value);
        if (!writes) return;
        if (!entry.queued) {
            // Written before in this batch (or corrected at the load): already pending.
            if (m_batchDepth == 0) queueUnsaved();
            return;
        }
        // Without this reset queueUnsaved() would skip the key and the new value would never be
        // saved.
        entry.queued = false;
    }
    if (!writes) return;
    m_pending.push_back(it->first);
    if (m_batchDepth == 0) queueUnsaved();  // else the batch's end hands it over
}

void SettingsStore::endBatch() {
    // An unmatched call at depth 0 is ignored, and the depth is not decremented below zero. With
    // two nested batches the inner end goes from 2 to 1 and returns; the outer one reaches 0 and
    // submits.
    if (m_batchDepth == 0 || --m_batchDepth > 0) return;
    queueUnsaved();
}

void SettingsStore::queueUnsaved() {
    diskwriter::logFailures();
    if (m_pending.empty()) return;
    std::vector<SettingWrite> writes;
    writes.reserve(m_pending.size());
    for (const std::string& key : m_pending) {
        auto it = m_values.find(key);
        // The flag set just below also means a key listed twice goes out once.
        if (it == m_values.end() || it->second.queued) continue;
        it->second.queued = true;
        writes.push_back({key, it->second.value});
    }
    m_pending.clear();
    diskwriter::submitSettings(*this, std::move(writes));
}

// Call it after the outermost batch has ended: keys still in m_pending are not submitted here, so
// the wait does not cover them.
bool SettingsStore::flush(std::chrono::milliseconds limit) {
    const bool done = diskwriter::waitIdle(limit);
    diskwriter::logFailures();
    return done;
}

SettingsCommitter::Outcome SettingsStore::commitWrites(const std::vector<SettingWrite>& writes,
                                                       std::string& error) {
    // The disk writer's thread. A store that could only read its file tries to write it again.
    if (mode() == Mode::WaitingToWrite && (!m_db.isOpen() || m_db.isReadOnly())) {
        std::string reason;
        // Tried again at each commit until it succeeds. The file is not reloaded afterwards; the
        // values in memory remain the ones that count.
        if (m_db.open(m_file, reason) != SettingsDb::Result::Ok) {
            m_db.close(false);
            error = "cannot write to " + m_file.string() + ": " + reason;
            return Outcome::Failed;
        }
        m_mode = Mode::Writing;
    }
    failpoint::reach("settings-write");
    switch (m_db.commit(writes, error)) {
        case SettingsDb::Commit::Done:
            return Outcome::Done;
        case SettingsDb::Commit::Busy:
            error =
                "the settings file " + m_file.string() + " is held by another program: " + error;
            return Outcome::Busy;
        case SettingsDb::Commit::Failed:
            break;
    }
    error = "cannot save to " + m_file.string() + ": " + error;
    return Outcome::Failed;
}

SettingsStore* Settings::s_installed = nullptr;

// Only the pointer is kept, so uninstall the store before destroying it.
void Settings::install(SettingsStore* store) {
    s_installed = store;
}

SettingsStore& Settings::current() {
    if (s_installed) return *s_installed;
    // Created at the first call with nothing installed, and kept until the process ends. Values
    // written to it are not carried over to a store installed later.
    static const std::unique_ptr<SettingsStore> fallback = SettingsStore::inMemory();
    return *fallback;
}

}  // namespace sg
