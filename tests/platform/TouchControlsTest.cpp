// The on-screen controls: the walking stick, the look area and a key button, on a small HUD,
// fed pointer events as the window (or a script) delivers them.

#include "platform/input/TouchControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/object/World.h"
#include "platform/ui/Widgets.h"
#include "scenes/TouchControlsHud.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// What the game's components see in their update: the key, the stick and the look.
struct Probe : Behaviour<Probe> {
    SG_COMPONENT(Probe);
    static void describe(ClassBuilder<Probe>&) {}
    void update() override {
        const InputState& in = Input::state();
        keyT = in.pressed(Key::T);
        move = in.moveAxis;
        look = in.lookDelta;
    }
    bool keyT = false;
    Vec2 move, look;
};

class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() {
        world.registerScene("hud", [](Scene&) {});
        world.loadScene("hud");
        InputState& in = Input::state();
        in.beginFrame();
        in.moveAxis = {};
        in.screenSize = {1280, 720};
        hud = &world.createObject("HUD");
        hud->addComponent<Canvas>();
        buildTouchControls(*hud);
        stick = hud->find("WalkStick")->getComponent<TouchStick>();
        look = hud->find("LookArea")->getComponent<TouchLookArea>();
        keyT = hud->find("KeyT");
        probe = &world.createObject("Probe").addComponent<Probe>();
        frame({});
        stickCentre = UIRect::screenRect(*stick->gameObject(), in.screenSize).center();
        stickRadius = UIRect::screenRect(*stick->gameObject(), in.screenSize).w * 0.5f;
        keyCentre = UIRect::screenRect(*keyT, in.screenSize).center();
    }
    ~TouchControlsTest() override {
        Input::state().beginFrame();
        Input::state().moveAxis = {};
    }
    void frame(std::vector<PointerEvent> events) {
        InputState& in = Input::state();
        in.beginFrame();
        in.pointerEvents = std::move(events);
        world.tick(kDt);
    }
    static PointerEvent ev(PointerEvent::Type t, Vec2 p, int32_t id = 1) {
        return {t, id, p, true};
    }

    World world;
    GameObject* hud = nullptr;
    TouchStick* stick = nullptr;
    TouchLookArea* look = nullptr;
    GameObject* keyT = nullptr;
    Probe* probe = nullptr;
    Vec2 stickCentre, keyCentre;
    float stickRadius = 0;
};

TEST_F(TouchControlsTest, TheStickSteersWhileHeldAndStopsWhenLetGo) {
    ASSERT_GT(stickRadius, 80.0f) << "a thumb-sized pad";
    frame({ev(PointerEvent::Press, stickCentre + Vec2{0, -stickRadius * 0.5f})});
    EXPECT_NEAR(probe->move.x, 0.0f, 1e-4f);
    EXPECT_NEAR(probe->move.y, 0.5f, 1e-3f) << "up on the screen walks forward";
    Vec2 knob = stick->knob->getComponent<UIRect>()->offsetMin;
    frame({ev(PointerEvent::Move, stickCentre + Vec2{stickRadius * 3, 0})});
    EXPECT_NEAR(probe->move.x, 1.0f, 1e-4f) << "a finger beyond the rim steers at full length";
    EXPECT_NEAR(probe->move.y, 0.0f, 1e-4f);
    EXPECT_NE(stick->knob->getComponent<UIRect>()->offsetMin.x, knob.x) << "the knob follows";
    frame({});
    EXPECT_NEAR(probe->move.x, 1.0f, 1e-4f) << "a finger held still keeps walking";
    frame({ev(PointerEvent::Release, stickCentre)});
    EXPECT_EQ(probe->move, (Vec2{}));

    // Near the centre, nothing; outside the round pad (its rectangle's corner), nothing.
    frame({ev(PointerEvent::Press, stickCentre + Vec2{3, 3})});
    EXPECT_EQ(probe->move, (Vec2{}));
    frame({ev(PointerEvent::Release, stickCentre)});
    frame({ev(PointerEvent::Press, stickCentre + Vec2{-stickRadius * 0.95f, stickRadius * 0.95f})});
    EXPECT_FALSE(stick->held());

    // Hidden while held: the player stops.
    frame({ev(PointerEvent::Press, stickCentre + Vec2{0, -stickRadius}, 2)});
    EXPECT_TRUE(stick->held());
    hud->setActive(false);
    EXPECT_EQ(Input::state().moveAxis, (Vec2{}));
}

TEST_F(TouchControlsTest, ALookDragTurnsTheViewAlongsideTheStick) {
    Vec2 start{900, 400};
    frame({ev(PointerEvent::Press, stickCentre + Vec2{0, -stickRadius}, 1),
           {PointerEvent::Press, 2, start, false}});
    EXPECT_TRUE(stick->held());
    EXPECT_TRUE(look->held());
    frame({{PointerEvent::Move, 2, start + Vec2{10, -5}, false},
           {PointerEvent::Move, 2, start + Vec2{15, -5}, false}});
    EXPECT_NEAR(probe->look.x, 3.0f, 1e-4f) << "0.2 degrees per pixel";
    EXPECT_NEAR(probe->look.y, -1.0f, 1e-4f);
    EXPECT_GT(probe->move.y, 0.9f);
    frame({{PointerEvent::Release, 2, start, false}});
    frame({{PointerEvent::Move, 2, start + Vec2{50, 0}, false}});
    EXPECT_EQ(probe->look, (Vec2{})) << "moves after the release turn nothing";

    // The left part of the screen and the buttons are not the look area's.
    frame({{PointerEvent::Press, 3, {300, 300}, false}});
    EXPECT_FALSE(look->held());
    frame({ev(PointerEvent::Press, keyCentre, 4)});
    EXPECT_FALSE(look->held());
}

TEST_F(TouchControlsTest, AKeyButtonRaisesItsKeyOncePerPress) {
    Button* button = keyT->getComponent<Button>();
    frame({ev(PointerEvent::Press, keyCentre)});
    EXPECT_TRUE(probe->keyT) << "in the frame of the press";
    frame({});
    EXPECT_FALSE(probe->keyT);
    // The click that ends this press (the UI gives it on release) raises nothing more.
    InputState& in = Input::state();
    in.beginFrame();
    button->click();
    in.pointerEvents.push_back(ev(PointerEvent::Release, keyCentre));
    world.tick(kDt);
    EXPECT_FALSE(probe->keyT);
    // A click without a press (a script) raises it.
    in.beginFrame();
    button->click();
    world.tick(kDt);
    EXPECT_TRUE(probe->keyT);
    // A button that cannot be pressed raises nothing.
    button->interactable = false;
    frame({ev(PointerEvent::Press, keyCentre, 2)});
    EXPECT_FALSE(probe->keyT);
}

TEST_F(TouchControlsTest, APanelOverTheControlsTakesTheirPresses) {
    GameObject& panels = world.createObject("Panels");
    panels.addComponent<Canvas>().sortOrder = 10;
    GameObject& dim = panels.createChild("Dim");
    dim.addComponent<UIRect>();  // the whole screen
    dim.addComponent<Image>().color = Color::rgb(0, 0, 0, 0.5f);
    frame({ev(PointerEvent::Press, keyCentre, 1),
           ev(PointerEvent::Press, stickCentre, 2),
           {PointerEvent::Press, 3, {900, 400}, true}});
    EXPECT_FALSE(probe->keyT);
    EXPECT_FALSE(stick->held());
    EXPECT_FALSE(look->held());
    EXPECT_EQ(touch::topmostWidgetAt(world, keyCentre, {1280, 720}), &dim);
    dim.setActive(false);
    EXPECT_EQ(touch::topmostWidgetAt(world, keyCentre + Vec2{0, 30}, {1280, 720}), keyT)
        << "the word on the button belongs to the button";
}

TEST_F(TouchControlsTest, TheControlsFitAPhoneScreenWithoutOverlapping) {
    const char* names[] = {"WalkStick", "KeyE", "KeyT", "KeyP"};
    std::vector<Rect> rects;
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1334, 750}}) {
        rects.clear();
        for (const char* n : names) {
            Rect r = UIRect::screenRect(*hud->find(n), screen);
            SCOPED_TRACE(n);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, screen.y * 0.5f) << "in the lower half";
            EXPECT_LE(r.x + r.w, screen.x);
            EXPECT_LE(r.y + r.h, screen.y);
            EXPECT_GE(r.h, screen.y * 0.14f) << "big enough for a thumb";
            for (const Rect& o : rects)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h &&
                             o.y < r.y + r.h);
            rects.push_back(r);
        }
    }
}

}  // namespace
}  // namespace sg
