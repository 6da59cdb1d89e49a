// Numbers in the scenario language: a count, a duration or an argument that is no usable number
// (infinite, not a number, too large for what it counts, or no number at all) stops the script
// with a clear message that names its line, instead of hanging or converting it blindly.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ScenarioDriver.h"
#include "platform/object/World.h"
#include "support/ScriptRun.h"

namespace sg {
namespace {

/// Something a script can call with a number.
class Counter : public Behaviour<Counter> {
public:
    SG_COMPONENT(Counter);
    int32_t steps = 0;
    float share = 0.0f;
    static void describe(ClassBuilder<Counter>& b) {
        b.method("step", &Counter::step).method("setShare", &Counter::setShare);
    }
    void step(int32_t n) { steps += n; }
    void setShare(float s) { share = s; }
};

using test::play;
using test::ScriptRun;

class ScenarioNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<World>();
        world->registerScene("Room",
                             [](Scene& s) { s.createObject("Dial").addComponent<Counter>(); });
        world->loadScene("Room");
    }
    std::unique_ptr<World> world;
};

TEST_F(ScenarioNumbers, UnusableNumbersFailWithTheirLine) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"wait inf", "wait needs"},
        {"wait nan", "wait needs"},
        {"wait -1", "wait needs"},
        {"wait 1e300", "wait needs"},
        {"wait soon", "wait needs"},
        {"frames 1e20", "frames needs"},
        {"frames nan", "frames needs"},
        {"frames 2.5", "frames needs"},
        {"hold W inf", "hold needs"},
        {"tapxy nan 10", "tapxy"},
        {"drag 1 2 3 inf", "drag X0 Y0 X1 Y1"},
        {"drag 1 2 3", "drag X0 Y0 X1 Y1"},
        {"mouselook nan 0", "mouselook DX DY"},
        {"slide Dial inf", "slide needs"},
        {"setkey Totalcash nan", "setkey needs"},
        {"setkey levelno 1e20", "out of range"},
        {"call Dial step lots", "a whole number"},
        {"call Dial step 1e20", "a whole number"},
        {"call Dial step 2.5", "a whole number"},
        {"call Dial setShare nan", "a number"},
        {"call Dial setShare many", "a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptRun r = play(*world, {"wait 0.1", c.line, "wait 0.1"});
        EXPECT_EQ(r.status, ScenarioDriver::Status::Failed) << r.out;
        EXPECT_NE(r.out.find(std::string("FAILED line 2: ") + c.line), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_LT(r.frames, 60);
    }
    EXPECT_EQ(world->findByName("Dial")->getComponent<Counter>()->steps, 0);
}

TEST_F(ScenarioNumbers, UsableNumbersStillWork) {
    ScriptRun r = play(*world, {"wait 0.25", "frames 3", "call Dial step 4", "call Dial step -2",
                                "call Dial setShare 0.5", "wait 0"});
    EXPECT_EQ(r.status, ScenarioDriver::Status::Done) << r.out;
    EXPECT_NEAR(r.frames, 15 + 3 + 2, 2);
    Counter* dial = world->findByName("Dial")->getComponent<Counter>();
    EXPECT_EQ(dial->steps, 2);
    EXPECT_EQ(dial->share, 0.5f);
}

}  // namespace
}  // namespace sg
