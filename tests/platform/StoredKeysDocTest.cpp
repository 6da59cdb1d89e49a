// docs/STORED_KEYS.md, the list of the game's stored keys for players and tools, held to the
// table the settings store reads every value through.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "platform/persist/GameKeys.h"
#include "platform/persist/StoredKeys.h"

namespace sg {
namespace {

/// The documented keys and their type names ("whole number", "number", "text").
std::map<std::string, std::string> documentedKeys() {
    std::ifstream in(std::string(SG_ASSET_DIR) + "/../docs/STORED_KEYS.md");
    EXPECT_TRUE(in) << "docs/STORED_KEYS.md is missing";
    // Matches table rows that begin with a key in backquotes followed by a type in lower-case
    // letters and spaces: "| `Totalcash` | number |" gives Totalcash and "number". Headings and
    // other prose don't match and are skipped.
    const std::regex row(R"(^\| `([^`]+)` \| ([a-z ]+) \|)");
    std::map<std::string, std::string> keys;
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, row)) keys[m[1]] = m[2];
    return keys;
}

// These words are compared with the document's type column exactly, so a change of wording has to
// be made in both places.
const char* typeName(storedkeys::Type t) {
    switch (t) {
        case storedkeys::Type::Int:
            return "whole number";
        case storedkeys::Type::Float:
            return "number";
        case storedkeys::Type::String:
            return "text";
    }
    return "?";
}

TEST(StoredKeysDoc, ListsEveryKeyOfTheTableWithItsTypeAndNoOther) {
    // A working copy: each key found in the table is erased from it, so what remains at the end is
    // documented but not stored.
    std::map<std::string, std::string> documented = documentedKeys();
    ASSERT_FALSE(documented.empty());
    for (const storedkeys::Meaning& m : storedkeys::all()) {
        const std::string key(m.key);
        auto it = documented.find(key);
        if (it == documented.end()) {
            ADD_FAILURE() << key << " is stored but not in docs/STORED_KEYS.md";
            // There is no entry to compare or erase, so the loop goes on and reports the other
            // differences in the same run.
            continue;
        }
        EXPECT_EQ(it->second, typeName(m.type)) << key;
        documented.erase(it);
    }
    for (const auto& [key, type] : documented)
        ADD_FAILURE() << key << " is in docs/STORED_KEYS.md but the game stores no such key";
}

TEST(StoredKeysDoc, EachShelfsKeysAreTheTablesPerShelfKeys) {
    for (const char* kind : {"Shirt", "Pant", "Shoes", "Bag"}) {
        const storedkeys::Meaning* count = storedkeys::find(keys::shelfCountKey(kind));
        const storedkeys::Meaning* what = storedkeys::find(keys::shelfKindKey(kind));
        // Both pointers are read below, so a missing key must end the test here.
        ASSERT_NE(count, nullptr) << kind;
        ASSERT_NE(what, nullptr) << kind;
        EXPECT_EQ(count->type, storedkeys::Type::Int) << kind;
        EXPECT_EQ(what->type, storedkeys::Type::String) << kind;
        // The pointers must differ: the count and the kind need an entry each.
        EXPECT_NE(count, what) << kind;
    }
}

}  // namespace
}  // namespace sg
