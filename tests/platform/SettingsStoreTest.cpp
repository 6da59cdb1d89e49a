/*
 * Exercises the settings store from outside: values are written through one SettingsStore, the
 * store is closed, and a second one opened on the same path shows what reached the disk. Other
 * tests put damaged bytes at that path before opening, or fork a child that is killed or starved
 * of file space while it writes, and then inspect what is left. Temporary folders and a log
 * capture give each case its own files and its own list of errors. Writes are visible in memory at
 * once but reach the file later, so a test calls flush() or closes the store before it looks at
 * the disk. The last tests cover the static Settings facade, which forwards to an installed store,
 * and the choice of data folder from the environment.
 */
#include "platform/persist/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/persist/DataDir.h"
#include "platform/persist/DiskWriter.h"
#include "platform/sys/FailPoint.h"

namespace sg {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        std::random_device rd;
        // The pid separates test processes running side by side, the counter separates folders
        // within one process, and the random number covers a pid that is used again while an old
        // folder still exists.
        m_path =
            fs::temp_directory_path() / ("sg-settings-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(++counter) + "-" + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object's test is
    // still using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Collects the log lines written while it exists.
class LogCapture {
public:
    // The sink is handed this object's address, so the object must stay where it is while
    // registered. The destructor installs a null sink, not the one that was there before, so two
    // captures must not overlap.
    LogCapture() { log::setSink(&LogCapture::sink, this); }
    ~LogCapture() { log::setSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns copies, so a list taken earlier stays valid after clear() or after further lines
    // arrive.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& [level, text] : m_lines) {
            if (level == LogLevel::Error) out.push_back(text);
        }
        return out;
    }
    void clear() { m_lines.clear(); }

private:
    // A static function because a member function doesn't fit a plain callback; `user` carries the
    // object registered in the constructor. The text is a view, so it is copied into a string that
    // the capture owns.
    static void sink(LogLevel level, std::string_view text, void* user) {
        static_cast<LogCapture*>(user)->m_lines.emplace_back(level, std::string(text));
    }
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};

// A file that can't be opened reads as an empty string, the same as an empty file, so callers that
// need content have to check for it.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content: truncation makes sure that a shorter text leaves no tail of the old
// one. The stream is closed on return, so the bytes can be read back straight away.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The main files that were moved aside next to `file` (not their journals).
std::vector<fs::path> asideFiles(const fs::path& file) {
    std::vector<fs::path> out;
    // For "settings.db" the prefix is "settings.db.damaged-", and what follows it is left open, so
    // the tests don't depend on how the rest of the name is formed.
    const std::string prefix = file.filename().string() + ".damaged-";
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // starts-with test.
        if (name.rfind(prefix, 0) != 0) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"))
            continue;
        out.push_back(e.path());
    }
    return out;
}

// Comparing bit patterns is stricter than ==: it tells -0.0f from 0.0f, and it lets a NaN match
// itself, which == does not.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// ---------------------------------------------------------------------------------------------
// Values and keys

TEST(SettingsStore, ValuesRoundTripInMemoryAndAfterReopen) {
    const std::pair<const char*, int32_t> ints[] = {
        {"int.zero", 0},
        {"int.one", 1},
        {"int.negative", -42},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
    };
    // Chosen to break a store that goes through short decimal text or loses special values:
    // 1.0000001f needs all its digits, the smallest subnormal must not become zero, and negative
    // zero must keep its sign.
    const std::pair<const char*, float> floats[] = {
        {"float.tenth", 0.1f},
        {"float.justAboveOne", 1.0000001f},
        {"float.negative", -273.15f},
        {"float.negativeZero", -0.0f},
        {"float.smallestSubnormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", FLT_MAX},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
    };
    std::string longText;
    // Builds "0,1,2,..." until it holds at least 10000 characters. As the content changes along
    // the way, a cut or repeated stretch shows up as a difference.
    for (int i = 0; longText.size() < 10000; ++i) longText += std::to_string(i) + ",";
    const std::pair<const char*, std::string> strings[] = {
        {"string.empty", ""},
        {"string.quotes", "it's \"quoted\" and `ticked`"},
        {"string.injection", "'; DROP TABLE x; --"},
        {"string.long", longText},
        {"string.utf8", "K\xc3\xa4se \xe2\x82\xac 5"},
        {"string.notUtf8", "\xff\xfe\xc3\x28"},
    };

    // The defaults 7, 7.0f and "unset" are not among the stored values, so a lost key can't pass
    // for a stored one. New table entries must avoid them too.
    auto expectAll = [&](const SettingsStore& s) {
        for (const auto& [key, value] : ints) EXPECT_EQ(s.getInt(key, 7), value) << key;
        for (const auto& [key, value] : floats)
            EXPECT_EQ(bits(s.getFloat(key, 7.0f)), bits(value)) << key;
        for (const auto& [key, value] : strings) EXPECT_EQ(s.getString(key, "unset"), value) << key;
    };

    TempDir dir;
    // TempDir creates only its own root, so open() has to create both missing folders before the
    // file can exist.
    const fs::path file = dir.path() / "nested" / "folder" / "settings.db";
    LogCapture log;
    {
        auto store = SettingsStore::open(file);
        ASSERT_TRUE(store->isPersistent());
        for (const auto& [key, value] : ints) store->setInt(key, value);
        for (const auto& [key, value] : floats) store->setFloat(key, value);
        for (const auto& [key, value] : strings) store->setString(key, value);
        SCOPED_TRACE("same session");
        expectAll(*store);
    }
    {
        // The first store was destroyed at the end of its scope, so these values can only come
        // from the file.
        auto store = SettingsStore::open(file);
        SCOPED_TRACE("after reopen");
        expectAll(*store);
    }
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(asideFiles(file).empty());
}

TEST(SettingsStore, AnyBytesWorkAsKeys) {
    // The neighbours are there to collide if keys are mishandled: "with\0nul" becomes "with" if
    // cut at the nul byte, "With" equals "with" if case is ignored, and the two long keys differ
    // only in the byte after the first 12000.
    const std::string keys[] = {
        "",
        "'; DROP TABLE settings; --",
        "\"",
        "with\0nul"s,
        "with",
        "With",
        "\xc3\x28\xff",
        std::string(12000, 'k'),
        std::string(12000, 'k') + "2",
    };
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    {
        auto store = SettingsStore::open(file);
        // Each key gets its own number, so two keys treated as one are noticed: if "with" (104)
        // overwrote "with\0nul" (103), the first would read back as 104.
        for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) store->setInt(keys[i], i + 100);
    }
    auto store = SettingsStore::open(file);
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        EXPECT_TRUE(store->hasKey(keys[i])) << "key #" << i;
        EXPECT_EQ(store->getInt(keys[i], -1), i + 100) << "key #" << i;
    }
}

TEST(SettingsStore, AbsentKeyReadsAsDefault) {
    auto store = SettingsStore::inMemory();
    store->setInt("present", 5);
    EXPECT_FALSE(store->hasKey("absent"));
    // Without a second argument the defaults are 0, 0.0f and the empty string; the explicit ones
    // show that the caller's value is passed through unchanged.
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getInt("absent", -9), -9);
    EXPECT_EQ(store->getFloat("absent"), 0.0f);
    EXPECT_EQ(store->getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("absent"), "");
    EXPECT_EQ(store->getString("absent", "fallback"), "fallback");
    EXPECT_FALSE(store->hasKey("presen"));  // a prefix of a stored key is a different key
}

enum class Kind { Int, Float, String };

// The values 11, 1.5f and "text" are repeated in expectOnly(), so the two functions must be
// changed together.
void setAs(SettingsStore& s, std::string_view key, Kind kind) {
    switch (kind) {
        case Kind::Int:
            s.setInt(key, 11);
            break;
        case Kind::Float:
            s.setFloat(key, 1.5f);
            break;
        case Kind::String:
            s.setString(key, "text");
            break;
    }
}

// Checks that `key` reads as the value setAs() gave it for `kind`, and as the default for the
// other two types.
void expectOnly(const SettingsStore& s, std::string_view key, Kind kind) {
    EXPECT_TRUE(s.hasKey(key));
    // The defaults differ from the values that setAs() writes, so a read that converts between
    // types, such as 11 read as 11.0f, fails instead of going unnoticed.
    EXPECT_EQ(s.getInt(key, -1), kind == Kind::Int ? 11 : -1);
    EXPECT_EQ(s.getFloat(key, -1.0f), kind == Kind::Float ? 1.5f : -1.0f);
    EXPECT_EQ(s.getString(key, "default"), kind == Kind::String ? "text" : "default");
}

TEST(SettingsStore, KeyOfAnotherTypeReadsAsDefault) {
    auto store = SettingsStore::inMemory();
    for (Kind kind : {Kind::Int, Kind::Float, Kind::String}) {
        const std::string key = "key" + std::to_string(static_cast<int>(kind));
        SCOPED_TRACE(key);
        setAs(*store, key, kind);
        expectOnly(*store, key, kind);
    }
}

TEST(SettingsStore, WritingAnotherTypeReplacesTypeAndValueOnDisk) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    // Neighbouring entries always differ in type, which gives five different changes: int to
    // string, string to float, float to int, int to float and float to string. The file is kept
    // between steps, so each step overwrites what the one before left.
    const Kind sequence[] = {Kind::Int, Kind::String, Kind::Float,
                             Kind::Int, Kind::Float,  Kind::String};
    for (std::size_t i = 0; i < std::size(sequence); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        {
            // This store is closed before the next one opens, so the second check sees the type
            // and value in the file and not those held in memory.
            auto store = SettingsStore::open(file);
            setAs(*store, "shared", sequence[i]);
            expectOnly(*store, "shared", sequence[i]);
        }
        auto reopened = SettingsStore::open(file);
        expectOnly(*reopened, "shared", sequence[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged and unusable files

std::string randomBytes() {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated, and the
    // journal test can use the same content.
    std::mt19937 rng(1234);
    std::string out(8192, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xff);
    return out;
}

std::string truncatedDatabase(const fs::path& file) {
    {
        auto store = SettingsStore::open(file);
        // 400 values of 200 characters make 80000 bytes of text, enough to spread over many
        // database pages. Cutting the file in half then removes pages that the remaining ones
        // still refer to.
        for (int i = 0; i < 400; ++i) {
            store->setString("entry" + std::to_string(i),
                             std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    // Read only after the store above is closed: while it is open, recent rows may still be in the
    // write-ahead journal and not in the main file.
    const std::string whole = readBytes(file);
    return whole.substr(0, whole.size() / 2);
}

// One of our own files whose header claims free pages it doesn't have: every row still reads,
// only the integrity check notices.
std::string badFreePageCount(const fs::path& file) {
    {
        auto store = SettingsStore::open(file);
        for (int i = 0; i < 50; ++i) store->setInt("entry" + std::to_string(i), i);
    }
    std::string bytes = readBytes(file);
    // Byte 39 is the lowest of the four, so a count of 0 becomes 7 while the rest of the header
    // stays as it was.
    bytes[39] = 7;  // the free-page count is the big-endian word at byte 36
    return bytes;
}

// A perfectly valid SQLite file that belongs to something else. It shows that being readable as a
// database is not enough: the store must also recognise its own layout and must not write into a
// stranger's file.
std::string foreignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE inventory (id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO inventory (name) VALUES ('crate');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return readBytes(file);
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndReplaced) {
    // `make` returns the bytes to test with. It may use `file` as scratch space while building
    // them, because the test overwrites that path with the returned bytes afterwards.
    struct Case {
        const char* name;
        std::string (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"random bytes", [](const fs::path&) { return randomBytes(); }},
        {"truncated database", truncatedDatabase},
        {"bad free-page count", badFreePageCount},
        {"foreign database", foreignDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "settings.db";
        const std::string original = c.make(file);
        writeBytes(file, original);
        ASSERT_EQ(readBytes(file), original);

        // Created after the damaged bytes are made, so only lines from opening the damaged file
        // onwards are counted.
        LogCapture log;
        {
            auto store = SettingsStore::open(file);
            EXPECT_TRUE(store->isPersistent());
            // Two of the cases were built with a key "entry0", so finding it here would mean that
            // old rows leaked into the replacement.
            EXPECT_FALSE(store->hasKey("entry0"));
            store->setInt("after", 7);
        }
        const auto aside = asideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        // The moved file must match byte for byte, so whatever can still be rescued from it is not
        // altered by the attempt to open it.
        EXPECT_EQ(readBytes(aside[0]), original);
        const auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        // The message has to contain the path of the moved file, since that is how a player can
        // find the old data.
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

        // From here on the file is a healthy one, so opening it again must neither log an error
        // nor move anything aside a second time.
        log.clear();
        auto reopened = SettingsStore::open(file);
        EXPECT_EQ(reopened->getInt("after"), 7);
        EXPECT_TRUE(log.errors().empty());
        EXPECT_EQ(asideFiles(file).size(), 1u);
    }
}

// A write-ahead journal left next to a damaged file must go with it: replayed into the fresh
// file it would bring back pages of the old one.
TEST(SettingsStore, DamagedFileTakesItsJournalAlong) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    const fs::path wal = file.string() + "-wal";
    {
        auto store = SettingsStore::open(file);
        for (int i = 0; i < 200; ++i) store->setString("entry" + std::to_string(i), "value");
    }
    std::string journal;
    {
        auto store = SettingsStore::open(file);
        store->setInt("late", 1);
        // The flush puts the late write into the journal before it is copied. The copy has to be
        // taken while the store is open, because SQLite normally removes the journal when the last
        // connection closes.
        ASSERT_TRUE(store->flush());
        journal = readBytes(wal);  // what a killed process would have left behind
    }
    ASSERT_FALSE(journal.empty());
    const std::string damaged = randomBytes();
    // Both files are put in place after the store has closed; earlier, its closing work could have
    // changed or removed them.
    writeBytes(file, damaged);
    writeBytes(wal, journal);

    LogCapture log;
    {
        auto store = SettingsStore::open(file);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->hasKey("entry0"));
        EXPECT_FALSE(store->hasKey("late"));
        store->setInt("after", 1);
    }
    const auto aside = asideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), damaged);
    // The journal keeps the moved file's name plus "-wal", so SQLite would still pair the two.
    // Comparing inside EXPECT_TRUE keeps the binary content out of a failure message.
    EXPECT_TRUE(readBytes(aside[0].string() + "-wal") == journal);
    EXPECT_EQ(log.errors().size(), 1u);

    auto reopened = SettingsStore::open(file);
    EXPECT_EQ(reopened->getInt("after"), 1);
    EXPECT_FALSE(reopened->hasKey("entry0"));
    // Still one: the capture has not been cleared, so this shows that the second opening added no
    // error.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(SettingsStore, DamagedTwiceKeepsBothCopies) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    const std::string first = "first damaged file", second = "second damaged file";
    LogCapture log;
    // The second pass overwrites the fresh file made in the first. The two moves can happen within
    // moments of each other, so the second must find a name that is not taken yet.
    for (const std::string& bytes : {first, second}) {
        writeBytes(file, bytes);
        auto store = SettingsStore::open(file);
        EXPECT_TRUE(store->isPersistent());
    }
    std::vector<std::string> contents;
    for (const fs::path& p : asideFiles(file)) contents.push_back(readBytes(p));
    // Directory order is unspecified, so the contents are sorted; "first..." sorts before
    // "second...", which is the order expected below.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

TEST(SettingsStore, UnusableLocationFallsBackToMemory) {
    TempDir dir;
    // A regular file stands where a folder is needed, so no path below it can be created. Unlike
    // removed permissions, this also stops a test run as root.
    const fs::path blocker = dir.path() / "not-a-folder";
    writeBytes(blocker, "a file where the data folder should be");
    LogCapture log;
    auto store = SettingsStore::open(blocker / "settings.db");
    EXPECT_FALSE(store->isPersistent());
    // Falling back is reported once, and the store then works as usual for the session, so callers
    // need no separate path for a missing disk.
    EXPECT_EQ(log.errors().size(), 1u);
    store->setInt("volume", 3);
    store->setString("name", "shop");
    EXPECT_EQ(store->getInt("volume"), 3);
    EXPECT_EQ(store->getString("name"), "shop");
    EXPECT_EQ(readBytes(blocker), "a file where the data folder should be");
}

// ---------------------------------------------------------------------------------------------
// Durability. These fork: the child is the "game", the parent checks what it left on disk.

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    // write() may accept only part of the data, so the loop moves on by what was taken. A call
    // interrupted by a signal is repeated; any other failure, or no progress, ends it.
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one uint32 from the pipe; false at end of file.
bool readIndex(int fd, uint32_t& out) {
    char* p = reinterpret_cast<char*>(&out);
    // A read may return fewer than four bytes, so they are gathered until the number is complete.
    // A number cut off by the end of the pipe counts as end of file, and `out` may then be partly
    // overwritten.
    std::size_t got = 0;
    while (got < sizeof out) {
        const ssize_t n = ::read(fd, p + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Key i is written with one of the three types in turn.
std::string crashKey(uint32_t i) {
    return "k" + std::to_string(i);
}

// The value follows from the index alone, so the parent can work out what to expect without
// hearing it from the child. For example, 3 gives the int 22, 4 the float 0.4f and 5 the string
// "value 5".
void writeCrashKey(SettingsStore& s, uint32_t i) {
    switch (i % 3) {
        case 0:
            s.setInt(crashKey(i), static_cast<int32_t>(i * 7 + 1));
            break;
        case 1:
            s.setFloat(crashKey(i), static_cast<float>(i) * 0.1f);
            break;
        default:
            s.setString(crashKey(i), "value " + std::to_string(i));
            break;
    }
}

// Repeats the formulas of writeCrashKey() and must stay in step with it. The float is computed the
// same way, so its bits can be compared exactly.
void expectCrashKey(const SettingsStore& s, uint32_t i) {
    switch (i % 3) {
        case 0:
            EXPECT_EQ(s.getInt(crashKey(i), -1), static_cast<int32_t>(i * 7 + 1)) << i;
            break;
        case 1:
            EXPECT_EQ(bits(s.getFloat(crashKey(i), -1.0f)), bits(static_cast<float>(i) * 0.1f))
                << i;
            break;
        default:
            EXPECT_EQ(s.getString(crashKey(i)), "value " + std::to_string(i)) << i;
            break;
    }
}

// The child writes keys one after another and, every few writes, waits for them to be
// committed and reports how far that got; the parent kills it at some report. Every write
// reported committed is in the file, and what the file holds is always the writes up to some
// point, in order: never a later write without an earlier one.
TEST(SettingsStore, CommittedWritesSurviveSigkill) {
    for (uint32_t killAfter : {20u, 35u, 61u, 90u}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " reports");
        TempDir dir;
        const fs::path file = dir.path() / "settings.db";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Forked before any store is opened in this test: an SQLite connection must not be carried
        // across a fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto store = SettingsStore::open(file);
            // The child leaves through _exit(), which skips destructors; a normal return would run
            // TempDir's and delete the folder that the parent is about to check. The different
            // codes show up as a normal exit, not a kill.
            if (!store->isPersistent()) ::_exit(2);
            for (uint32_t i = 0; i < 1000000; ++i) {
                writeCrashKey(*store, i);
                // Reports follow writes 9, 19, 29 and so on. The flush comes before the report, so
                // an index in the pipe stands for writes already committed.
                if (i % 10 != 9) continue;
                if (!store->flush()) ::_exit(3);
                if (!writeAll(fds[1], &i, sizeof i)) ::_exit(3);
            }
            ::_exit(4);
        }
        ::close(fds[1]);
        // The parent has closed its own copy of the write end above; otherwise the loop below
        // would wait forever for an end of file after the child is gone.
        std::optional<uint32_t> last;
        uint32_t index = 0;
        uint32_t received = 0;
        bool killed = false;
        while (readIndex(fds[0], index)) {
            EXPECT_EQ(index, last ? *last + 10 : 9u);
            last = index;
            // After the kill the loop keeps reading, as more reports may already be in the pipe.
            // They count as well, so `last` can be beyond the report that triggered the kill: 199
            // or more after 20 reports.
            if (++received == killAfter) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        // Waiting until the child is really gone makes sure that it no longer writes to the file
        // or holds locks on it when the parent opens it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(killed) << "child stopped by itself after " << received << " reports";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_TRUE(last.has_value());

        LogCapture log;
        auto store = SettingsStore::open(file);
        for (uint32_t i = 0; i <= *last; ++i) expectCrashKey(*store, i);
        // Writes after the last report may or may not have made it, but only as a prefix.
        uint32_t end = *last + 1;
        while (store->hasKey(crashKey(end))) expectCrashKey(*store, end++);
        // `end` is the first missing key. If 203 was the last one found, keys 204 to 243 must all
        // be absent; one present among them would be a later write that survived without an
        // earlier one.
        for (uint32_t i = end; i < end + 40; ++i) EXPECT_FALSE(store->hasKey(crashKey(i))) << i;
        EXPECT_TRUE(log.errors().empty());
        EXPECT_TRUE(asideFiles(file).empty());
    }
}

// A batch reaches the file whole at its end: another reader sees none of it before, all after,
// and a game killed as the batch is written (a fail point at the commit) leaves none of it.
TEST(SettingsStore, ABatchReachesTheFileWholeOrNotAtAll) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    {
        auto store = SettingsStore::open(file);
        store->setFloat("Totalcash", 150.0f);
        store->beginBatch();
        store->setFloat("Totalcash", 130.0f);
        store->beginBatch();  // nested: only the outer end writes
        store->setString("orderOnWay_boxes", "ShirtBox0");
        store->endBatch();
        EXPECT_FLOAT_EQ(store->getFloat("Totalcash"), 130.0f) << "reads see the batch at once";
        // The flush succeeds although the batch is still open: it waits only for what has been
        // handed over for writing, and the batch has not been. The second store below confirms
        // this by still reading 150.
        ASSERT_TRUE(store->flush());
        auto before = SettingsStore::open(file);
        EXPECT_FLOAT_EQ(before->getFloat("Totalcash"), 150.0f);
        EXPECT_FALSE(before->hasKey("orderOnWay_boxes"));
        store->endBatch();
        ASSERT_TRUE(store->flush());
        auto after = SettingsStore::open(file);
        EXPECT_FLOAT_EQ(after->getFloat("Totalcash"), 130.0f);
        EXPECT_EQ(after->getString("orderOnWay_boxes"), "ShirtBox0");
    }
    // The store of the block above is closed by now, so the child starts without an inherited
    // connection and opens its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SettingsStore::open(file);
        // Set after opening and just before the batch, so that the batch is the write that meets
        // the fail point. It is set in the child only, so the parent can go on writing.
        failpoint::configureForTest("settings-write:1");
        store->beginBatch();
        store->setFloat("Totalcash", 30.0f);
        store->setString("orderOnWay_boxes", "PantBox0");
        store->endBatch();
        store->flush();  // killed by the writer as it commits
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    auto store = SettingsStore::open(file);
    // 130 and "ShirtBox0" are from the earlier, completed batch; 30 or "PantBox0" would mean that
    // part of the killed one got through.
    EXPECT_FLOAT_EQ(store->getFloat("Totalcash"), 130.0f);
    EXPECT_EQ(store->getString("orderOnWay_boxes"), "ShirtBox0");
}

// Runs `body` in a child process; it returns an empty string on success or what went wrong.
std::string runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        // Failed gtest checks in the child would not count in the parent's process, so `body`
        // describes a problem as text and the pipe carries it over. A body may also call _exit(0)
        // itself: the pipe then stays empty and the status is 0, which counts as success.
        const std::string problem = body();
        writeAll(fds[1], problem.data(), problem.size());
        ::_exit(problem.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string problem;
    char buf[256];
    ssize_t n;
    // The pipe is emptied before waitpid(). The other way round, a child with a message larger
    // than the pipe's buffer would block in write() while the parent waited for it.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) problem.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The message comes first because it says more than the exit status. The status check catches
    // a child that died without sending any text.
    if (!problem.empty()) return problem;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child died";
    return {};
}

// The child caps the size of files it may write (RLIMIT_FSIZE), which makes SQLite's writes
// fail the way a full disk does: the writes stay in memory, the failure is logged once and named
// as the reason the game cannot save, and once the cap is lifted every write waiting reaches the
// file by itself, the last value of each key.
TEST(SettingsStore, FailedWritesStayInMemoryAndAreSavedLater) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    const std::string problem = runInChild([&]() -> std::string {
        LogCapture log;
        auto store = SettingsStore::open(file);
        if (!store->isPersistent()) return "store not persistent";
        store->setInt("before", 1);
        if (!store->flush()) return "the first write did not go through";

        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored above because its default action ends the process; ignored, it lets
        // the oversized write fail with an error that SQLite can report.
        rlimit original{};
        ::getrlimit(RLIMIT_FSIZE, &original);
        rlimit capped = original;
        // The cap is the journal's present size, so it can't grow by another write. Only the soft
        // limit is lowered: the hard limit stays, which allows the process to raise the soft one
        // again later.
        capped.rlim_cur = static_cast<rlim_t>(fs::file_size(fs::path(file.string() + "-wal")));
        if (::setrlimit(RLIMIT_FSIZE, &capped) != 0) return "setrlimit failed";
        // Each round replaces the same four keys with a new letter: "big0" goes from 'a' to 'b' to
        // 'c'. What must reach the file in the end is the third round.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 4; ++i) {
                const std::string key = "big" + std::to_string(i);
                const std::string value(20000, static_cast<char>('a' + i + round));
                store->setString(key, value);
                if (store->getString(key) != value) return "value lost from memory: " + key;
            }
        }
        // A short time limit, because this flush is expected to fail; it must return false and not
        // wait for space that isn't coming.
        if (store->flush(std::chrono::milliseconds(500))) return "writes went through the cap";
        if (diskwriter::status().problem.empty()) return "no reason given for not saving";
        if (diskwriter::status().waiting == 0) return "nothing waiting";
        const auto errors = log.errors();
        if (errors.empty()) return "no error logged for failed writes";
        // Compares every pair, so a repeated message is found even when another error was logged
        // in between.
        for (std::size_t i = 0; i < errors.size(); ++i) {
            for (std::size_t j = i + 1; j < errors.size(); ++j) {
                if (errors[i] == errors[j]) return "same failure logged twice: " + errors[i];
            }
        }

        if (::setrlimit(RLIMIT_FSIZE, &original) != 0) return "setrlimit restore failed";
        store->setInt("after", 2);
        if (!store->flush()) return "the writes waiting did not go through once possible";
        if (!diskwriter::status().problem.empty()) return "still reports a problem";
        ::_exit(0);  // no orderly close: what was committed must already be on disk
    });
    ASSERT_EQ(problem, "");

    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->getInt("before"), 1);
    EXPECT_EQ(store->getInt("after"), 2);
    for (int i = 0; i < 4; ++i) {
        // The last round had number 2, so "big0" must hold 20000 times 'c' and "big3" 20000 times
        // 'f'.
        EXPECT_TRUE(store->getString("big" + std::to_string(i)) ==
                    std::string(20000, static_cast<char>('a' + i + 2)))
            << "big" << i;
    }
}

// Another program holds the settings file's write lock (a second copy of the game, a backup
// tool): the game's writes return at once and wait in memory, in order, and go to the file as
// soon as the lock goes.
TEST(SettingsStore, WritesWaitForALockHeldElsewhereWithoutHoldingUpTheGame) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    auto store = SettingsStore::open(file);
    store->setInt("level", 1);
    ASSERT_TRUE(store->flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without needing to change anything; a
    // plain BEGIN would not lock until its first statement.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is held on this very thread: a write that waited for it would wait its full
    // time out and fail, and would be missing from the file below.
    for (int i = 2; i <= 5; ++i) store->setInt("level", i);
    store->beginBatch();
    store->setFloat("cash", 40.0f);
    store->setString("order", "ShirtBox0");
    store->endBatch();
    EXPECT_EQ(store->getInt("level"), 5);
    EXPECT_FALSE(store->flush(std::chrono::milliseconds(300))) << "nothing gets past the lock";
    EXPECT_EQ(diskwriter::status().problem, "another program holds the saved game");
    // Ending the transaction releases the lock. No setting is written again after this, so the
    // flush below can only succeed with the writes that were already waiting.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(diskwriter::status().problem.empty());
    auto reopened = SettingsStore::open(file);
    EXPECT_EQ(reopened->getInt("level"), 5);
    EXPECT_EQ(reopened->getFloat("cash"), 40.0f);
    EXPECT_EQ(reopened->getString("order"), "ShirtBox0");
}

// ---------------------------------------------------------------------------------------------
// The Settings facade and the data folder

TEST(SettingsFacade, ForwardsToInstalledStoreAndWorksWithoutOne) {
    Settings::install(nullptr);
    EXPECT_FALSE(Settings::HasKey("facade.absent"));
    EXPECT_EQ(Settings::GetInt("facade.absent", 9), 9);
    EXPECT_EQ(Settings::GetFloat("facade.absent", 0.5f), 0.5f);
    EXPECT_EQ(Settings::GetString("facade.absent", "none"), "none");
    // With no store installed the facade still keeps values, apart from any store: this one is not
    // visible while a store is installed and is back once it is removed.
    Settings::SetInt("facade.loose", 4);
    EXPECT_EQ(Settings::GetInt("facade.loose"), 4);

    auto store = SettingsStore::inMemory();
    // The facade gets a plain pointer and `store` keeps ownership, so the store has to be
    // uninstalled before it is destroyed, as happens below.
    Settings::install(store.get());
    EXPECT_FALSE(Settings::HasKey("facade.loose"));
    Settings::SetString("facade.name", "corner shop");
    Settings::SetFloat("facade.volume", 0.8f);
    EXPECT_EQ(store->getString("facade.name"), "corner shop");
    EXPECT_EQ(store->getFloat("facade.volume"), 0.8f);

    Settings::install(nullptr);
    EXPECT_FALSE(Settings::HasKey("facade.name"));
    EXPECT_EQ(Settings::GetInt("facade.loose"), 4);
}

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied because the pointer from getenv() may no longer be valid after
        // the variable is changed. An empty optional means that the variable was not set, which is
        // different from set but empty.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataDir, FollowsXdgThenHomeThenWorkingFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // An unset, empty or relative XDG_DATA_HOME is passed over in favour of HOME. An unset or
    // empty HOME then leads to a folder under the working folder.
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/storegame"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/storegame"},
        {"", "/home/ann", "/home/ann/.local/share/storegame"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/storegame"},
        {std::nullopt, std::nullopt, "./storegame-data"},
        {std::nullopt, "", "./storegame-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // Both variables are set for each case, so the environment of the test run has no
        // influence, and both are restored before the next case begins.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected);
        // An empty choice means the default folder; a given one is used exactly as it is, without
        // the game's folder name added.
        EXPECT_EQ(resolveDataDir(""), c.expected);
        EXPECT_EQ(resolveDataDir("/chosen/dir"), fs::path("/chosen/dir"));
        EXPECT_EQ(settingsFile(resolveDataDir("")), c.expected / "settings.db");
    }
}

}  // namespace
}  // namespace sg
