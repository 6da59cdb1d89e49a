// Stored values outside what their key means: a settings file that holds them (edited, damaged
// by hand, or written by a faulty build) is read through each key's meaning, and every
// correction is logged once.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/persist/SettingsStore.h"
#include "support/LogCapture.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Raw = std::variant<int64_t, float, std::string>;

struct StoredCase {
    const char* key;
    Raw stored;  ///< what the file holds
    Raw read;    ///< what the game reads
};

// Writes rows into a settings file the way the store lays them out (floats as their bits).
void writeRows(const fs::path& file, const std::vector<StoredCase>& cases) {
    {
        auto store = SettingsStore::open(file);  // creates the layout
        store->setInt("layout", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const StoredCase& c : cases) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES (?1, ?2, ?3)", -1,
                                     &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(st, 1, c.key, static_cast<int>(std::char_traits<char>::length(c.key)),
                          SQLITE_STATIC);
        if (const int64_t* i = std::get_if<int64_t>(&c.stored)) {
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_int64(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&c.stored)) {
            sqlite3_bind_int(st, 2, 2);
            sqlite3_bind_int64(st, 3, std::bit_cast<uint32_t>(*f));
        } else {
            const std::string& s = std::get<std::string>(c.stored);
            sqlite3_bind_int(st, 2, 3);
            sqlite3_bind_blob(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

std::string show(const Raw& r) {
    if (const int64_t* i = std::get_if<int64_t>(&r)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&r)) return std::to_string(*f);
    return "\"" + std::get<std::string>(r) + "\"";
}

class StoredKeys : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sg-storedkeys-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        test::captureLog(true);
    }
    void TearDown() override {
        test::captureLog(false);
        fs::remove_all(dir);
    }
    fs::path dir;
};

// Each value the game cannot use comes back as the nearest value that it can, or as the key's
// start value when it is no number at all; values that make sense are left alone.
TEST_F(StoredKeys, ValuesOutsideTheirMeaningAreCorrectedAndLogged) {
    const std::vector<StoredCase> cases = {
        {"Totalcash", kNaN, 0.0f},
        {"progrescash", kNaN, 0.0f},
        {"timeconsume", kInf, 1.0e7f},
        {"orderOnWay_seconds", -kInf, 0.0f},
        {"TotalEnergy", int64_t{-5}, int64_t{0}},
        {"levelno", int64_t{INT_MAX}, int64_t{10000}},
        {"guideplayer", int64_t{7}, int64_t{1}},
        {"rateus", int64_t{2}, int64_t{0}},       // only exactly 1 means rated
        {"StartScene", int64_t{-4}, int64_t{1}},  // anything but 0 goes to the menu
        {"ShirtShelf_Count", int64_t{INT_MAX}, int64_t{24}},
        {"BagShelf_Count", int64_t{-3}, int64_t{0}},
        {"Pantnumber", int64_t{9}, int64_t{-1}},  // no line of its kind: none
        {"ShoesShelf_Kind", std::string("Hats"), std::string("")},
        {"NameStore", std::string(5000, 'n'), std::string(256, 'n')},
        // The player's settings: amounts come to the nearest end, choices and switches back to
        // their defaults, and so does a value of another type (which other keys leave alone).
        {"pref_musicVolume", int64_t{250}, int64_t{100}},
        {"pref_touchLookSpeed", int64_t{5}, int64_t{25}},
        {"pref_fieldOfView", int64_t{INT_MAX}, int64_t{90}},
        {"pref_controlSize", int64_t{-1}, int64_t{1}},
        {"pref_quality", int64_t{3}, int64_t{0}},
        {"pref_leftHanded", int64_t{2}, int64_t{0}},
        {"pref_textSize", std::string("big"), int64_t{0}},
        {"pref_effectsVolume", 0.5f, int64_t{100}},
        {"pref_muteAll", kNaN, int64_t{0}},
    };
    const std::vector<StoredCase> fine = {
        {"Totalcash", 12.5f, 12.5f},
        {"levelno", int64_t{4}, int64_t{4}},
        {"ShirtShelf_Count", int64_t{24}, int64_t{24}},
        {"Bagnumber", int64_t{-1}, int64_t{-1}},
        {"PantShelf_Kind", std::string("Pant"), std::string("Pant")},
        {"shopopen", std::string("true"), std::string("true")},
        {"someone.elses.key", int64_t{INT_MAX}, int64_t{INT_MAX}},
        {"pref_voiceVolume", int64_t{0}, int64_t{0}},
        {"pref_mouseLookSpeed", int64_t{300}, int64_t{300}},
        {"pref_controlSize", int64_t{2}, int64_t{2}},
        {"Storename", 2.5f, 2.5f},  // of another type, and not one of the player's settings
    };
    for (const auto* set : {&cases, &fine}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "settings.db";
        writeRows(file, *set);
        test::logLines().clear();
        auto store = SettingsStore::open(file);
        ASSERT_TRUE(store->isPersistent());
        for (const StoredCase& c : *set) {
            SCOPED_TRACE(std::string(c.key) + " stored as " + show(c.stored));
            if (const int64_t* i = std::get_if<int64_t>(&c.read)) {
                EXPECT_EQ(store->getInt(c.key, -99), *i);
            } else if (const float* f = std::get_if<float>(&c.read)) {
                EXPECT_EQ(store->getFloat(c.key, -99.0f), *f);
            } else {
                EXPECT_EQ(store->getString(c.key, "default"), std::get<std::string>(c.read));
            }
            const bool corrected = set == &cases;
            EXPECT_EQ(test::logged(std::string("settings: ") + c.key + " "), corrected);
        }
    }
}

// A value the game itself writes out of its meaning (a level past the last one) reads back
// within it, so that the next step (level + 1) cannot overflow.
TEST_F(StoredKeys, WritesOutsideTheMeaningReadBackWithinIt) {
    auto store = SettingsStore::inMemory();
    store->setInt("levelno", INT_MAX);
    EXPECT_EQ(store->getInt("levelno"), 10000);
    store->setFloat("Totalcash", -kInf);
    EXPECT_EQ(store->getFloat("Totalcash"), 0.0f);
    store->setFloat("progrescash", 1.0000001f);  // the moment before a level-up is within it
    EXPECT_EQ(store->getFloat("progrescash"), 1.0000001f);
    EXPECT_TRUE(test::logged("settings: levelno "));
    EXPECT_FALSE(test::logged("settings: progrescash "));
}

}  // namespace
}  // namespace sg
