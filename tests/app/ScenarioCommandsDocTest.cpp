// docs/SCENARIOS.md, the script language for the people and programs that write scripts, held to
// the driver's table of commands: the first column of its table of commands is each command's
// usage, form by form, as the driver prints it for a bad line.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/ScenarioDriver.h"

namespace sg {
namespace {

/// The first cell of a table row: up to the first '|' that is no "\|".
std::string firstCell(const std::string& row) {
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            break;
        } else {
            cell += row[i];
        }
    }
    return cell;
}

/// The documented forms (each `quoted` part of a row's first cell), by their command's name.
std::map<std::string, std::set<std::string>> documentedForms() {
    std::ifstream in(std::string(SG_ASSET_DIR) + "/../docs/SCENARIOS.md");
    EXPECT_TRUE(in) << "docs/SCENARIOS.md is missing";
    std::map<std::string, std::set<std::string>> forms;
    bool inCommands = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inCommands = line == "## Commands";
        if (!inCommands || !line.starts_with("| `")) continue;
        const std::string cell = firstCell(line);
        for (size_t open = cell.find('`'); open != std::string::npos;) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) {
                ADD_FAILURE() << "an unclosed ` in: " << line;
                break;
            }
            const std::string form = cell.substr(open + 1, close - open - 1);
            forms[form.substr(0, form.find(' '))].insert(form);
            open = cell.find('`', close + 1);
        }
    }
    return forms;
}

TEST(ScenarioCommandsDoc, DocumentsEveryCommandWithTheDriversUsageAndNoOther) {
    std::map<std::string, std::set<std::string>> documented = documentedForms();
    ASSERT_FALSE(documented.empty());
    for (const ScenarioCommand& c : ScenarioDriver::commands()) {
        const std::string name(c.name);
        auto it = documented.find(name);
        if (it == documented.end()) {
            ADD_FAILURE() << name << " is a command but not in docs/SCENARIOS.md";
            continue;
        }
        const std::vector<std::string> forms = c.forms();
        EXPECT_EQ(it->second, std::set<std::string>(forms.begin(), forms.end())) << name;
        documented.erase(it);
    }
    for (const auto& [name, forms] : documented)
        ADD_FAILURE() << "docs/SCENARIOS.md documents '" << *forms.begin()
                      << "' but the driver has no command " << name;
}

}  // namespace
}  // namespace sg
