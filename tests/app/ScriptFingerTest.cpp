// The scenario driver's finger without a window: a tap goes down in one frame and lifts in the
// next, meeting the UI model first with the window's rules (a covered widget never takes a press,
// a button clicks when pressed and released on it, decorations let taps through).

#include "app/ScriptFinger.h"

#include <gtest/gtest.h>

#include "platform/object/World.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneKit.h"

namespace sg {
namespace {

struct Counter : Behaviour<Counter> {
    SG_COMPONENT(Counter);
    static void describe(ClassBuilder<Counter>& b) { b.method("hit", &Counter::hit); }
    void hit() { ++hits; }
    int hits = 0;
};

// A HUD of 1280 x 720: a button in the middle, a slider below it, a button under a panel, and one
// under a decoration that takes no presses.
class ScriptFingerTest : public ::testing::Test {
protected:
    ScriptFingerTest() {
        world.registerScene("hud", [](Scene&) {});
        world.loadScene("hud");
        InputState& in = Input::state();
        in.beginFrame();
        in.screenSize = {1280, 720};
        Scene& s = *world.activeScene();
        GameObject& c = canvas(s, "HUD", 0);
        counter = &world.createObject("Counter").addComponent<Counter>();
        middle = &button(c, "Middle", "OK", anchor::Center, {0, 0}, {200, 60}, palette::kGreen,
                         counter, "hit");
        value = &slider(c, "Slider", anchor::Center, {0, 120}, {400, 40}, 0, 10, 0);
        button(c, "Covered", "Hidden", anchor::TopLeft, {200, 100}, {200, 60}, palette::kGreen,
               counter, "hit");
        panel(c, "Cover", anchor::TopLeft, {200, 100}, {260, 100}, palette::kPanel);
        button(c, "UnderDot", "Dot", anchor::TopLeft, {1000, 100}, {200, 60}, palette::kGreen,
               counter, "hit");
        panel(c, "Dot", anchor::TopLeft, {1000, 100}, {40, 40}, palette::kText)
            .getComponent<Image>()
            ->raycastTarget = false;
        world.tick(1.0f / 60.0f);
    }
    ~ScriptFingerTest() override { Input::state().beginFrame(); }

    /// One tap at `at`: the press and the release as the game sees them.
    std::pair<PointerEvent, PointerEvent> tapAt(Vec2 at) {
        InputState& in = Input::state();
        in.beginFrame();
        finger.tap(at);
        PointerEvent press = in.pointerEvents.at(0);
        in.beginFrame();
        finger.nextFrame();
        return {press, in.pointerEvents.at(0)};
    }

    World world;
    ScriptFinger finger{world};
    Counter* counter = nullptr;
    Button* middle = nullptr;
    Slider* value = nullptr;
};

TEST_F(ScriptFingerTest, ATapGoesDownThenLiftsTheNextFrameThroughTheUi) {
    struct Case {
        const char* what;
        Vec2 at;
        bool overUi;
        int hits;
    } cases[] = {
        {"the middle button clicks", {640, 360}, true, 1},
        {"the button's label counts for the button", {600, 360}, true, 1},
        {"a panel over a button takes the press", {300, 130}, true, 0},
        {"a decoration lets the tap through to the button", {1020, 120}, true, 1},
        {"empty screen is the world's", {100, 600}, false, 0},
    };
    for (const Case& c : cases) {
        counter->hits = 0;
        auto [press, release] = tapAt(c.at);
        EXPECT_EQ(press.type, PointerEvent::Press) << c.what;
        EXPECT_EQ(release.type, PointerEvent::Release) << c.what;
        EXPECT_EQ(press.id, ScriptFinger::kId) << c.what;
        EXPECT_EQ(press.overUi, c.overUi) << c.what;
        EXPECT_EQ(release.overUi, c.overUi) << c.what;
        EXPECT_EQ(counter->hits, c.hits) << c.what;
    }
}

TEST_F(ScriptFingerTest, AButtonClicksOnlyWhenTheFingerLiftsOnIt) {
    HeadlessUiPointers ui(world);
    const Vec2 screen = Input::state().screenSize;
    EXPECT_TRUE(ui.pointer(PointerEvent::Press, 7, {640, 360}, screen));
    EXPECT_TRUE(ui.pointer(PointerEvent::Move, 7, {640, 600}, screen)) << "held by the button";
    EXPECT_TRUE(ui.pointer(PointerEvent::Release, 7, {640, 600}, screen));
    EXPECT_EQ(counter->hits, 0) << "lifted off the button";
    middle->interactable = false;
    auto [press, release] = tapAt({640, 360});
    EXPECT_EQ(counter->hits, 0) << "not interactable";
    EXPECT_TRUE(press.overUi) << "a button that takes no press still covers the world";
}

TEST_F(ScriptFingerTest, ASliderFollowsThePressAsTheWindowsUiDoes) {
    tapAt({640 + 190, 480});
    EXPECT_GT(value->value(), 9.0f);
    tapAt({640 - 190, 480});
    EXPECT_LT(value->value(), 1.0f);
}

}  // namespace
}  // namespace sg
