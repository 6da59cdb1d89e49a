// A line the driver cannot carry out as written (an unknown command, words missing, a word that
// is not what the command takes) stops the script with its line number, what is wrong and the
// command's usage, in the two lines a program reading the answers expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/ScenarioDriver.h"
#include "platform/object/World.h"
#include "support/ScriptRun.h"

namespace sg {
namespace {

using test::play;
using test::ScriptRun;

class ScenarioBadLines : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<World>();
        world->registerScene("Room", [](Scene& s) { s.createObject("Lamp"); });
        world->loadScene("Room");
    }
    /// The failure for `line` as the second line of a script; fails the test when it passes.
    std::string failure(const std::string& line) {
        ScriptRun r = play(*world, {"wait 0.1", line, "wait 0.1"});
        EXPECT_EQ(r.status, ScenarioDriver::Status::Failed) << r.out;
        EXPECT_EQ(r.out.rfind("FAILED line 2: " + line + "\n  ", 0), 0u) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
        return r.out;
    }
    std::unique_ptr<World> world;
};

TEST_F(ScenarioBadLines, SayWhatIsWrongAndTheCommandsUsage) {
    const char* kExpectUsage = "usage: expect key NAME OP VALUE | text REF OP VALUE | ";
    const struct {
        const char* line;
        const char* problem;  ///< what is wrong, besides the usage ("" when the usage says it)
        const char* usage;
    } cases[] = {
        {"wiat 1", "unknown command 'wiat'; did you mean 'wait'?", "usage: wait SECONDS"},
        {"tapx 1 2", "did you mean 'tap'?", "usage: tap REF"},
        {"\"wait\" 1", "unknown command '\"wait\"'", "usage: wait SECONDS"},
        {"wait", "", "usage: wait SECONDS"},
        {"wait soon", "wait needs seconds, from 0 to 1000000; ", "usage: wait SECONDS"},
        {"frames 2.5", "frames needs a whole count", "usage: frames N"},
        {"tapxy 1", "", "usage: tapxy X Y (two numbers)"},
        {"tapxy nan 1", "tapxy needs a number, found 'nan'", "usage: tapxy X Y (two numbers)"},
        {"drag 1 2 3 x", "drag needs a number, found 'x'",
         "usage: drag X0 Y0 X1 Y1 (four numbers)"},
        {"key Z", "unknown key 'Z' (keys: W A S D", "usage: key K"},
        {"hold \"Z\" 1", "unknown key 'Z'", "usage: hold K SECONDS"},
        {"hold W inf", "hold needs seconds", "usage: hold K SECONDS"},
        {"click", "", "usage: click REF"},
        {"slide Lamp x", "slide needs a number, found 'x'", "usage: slide REF VALUE"},
        {"type Lamp", "", "usage: type REF TEXT"},
        {"call Lamp", "", "usage: call REF OPERATION [ARG ...]"},
        {"setkey cash nan", "setkey needs an integer, a float with a point or a quoted string",
         "usage: setkey NAME VALUE"},
        {"setkey cash 1e20", "integer out of range", "usage: setkey NAME VALUE"},
        {"expect", "", kExpectUsage},
        {"expect colour Lamp == red", "", kExpectUsage},
        {"expect key cash", "", kExpectUsage},
        {"expect time >> 1", "unknown comparison '>>'", kExpectUsage},
        {"print", "", "usage: print key NAME | text REF | "},
        {"run \"\"", "", "usage: run FILE"},
        {"if visible Lamp true", "", "usage: if CHECK then COMMAND (CHECK as for expect)"},
        {"if exists Lamp true then", "", "usage: if CHECK then COMMAND"},
        {"if exists Lamp true then if exists Lamp true then quit", "if: one check per line",
         "usage: if CHECK then COMMAND"},
        // The command after `then` is read as a line of its own would be.
        {"if exists Lamp true then wait", "", "usage: wait SECONDS"},
        {"if exists Lamp true then wiat 1", "unknown command 'wiat'", "usage: wait SECONDS"},
        {"if key cash >> 1 then quit", "unknown comparison '>>'", kExpectUsage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = failure(c.line);
        EXPECT_NE(out.find(c.problem), std::string::npos) << out;
        EXPECT_NE(out.find(c.usage), std::string::npos) << out;
    }
}

TEST_F(ScenarioBadLines, AnUnknownWordFarFromEveryCommandListsThemAll) {
    const std::string out = failure("zzzz 1");
    EXPECT_NE(out.find("unknown command 'zzzz'; the commands:"), std::string::npos) << out;
    for (const ScenarioCommand& c : ScenarioDriver::commands())
        EXPECT_NE(out.find(" " + std::string(c.name)), std::string::npos) << c.name;
}

// Every command that needs words fails with its usage when they are missing (and does not read
// past the end of the line).
TEST_F(ScenarioBadLines, EveryCommandWithoutItsWordsPrintsItsUsage) {
    for (const ScenarioCommand& c : ScenarioDriver::commands()) {
        if (c.least == 0) continue;
        SCOPED_TRACE(std::string(c.name));
        const std::string out = failure(std::string(c.name));
        EXPECT_NE(out.find("\n  " + c.usageText() + "\n"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace sg
