// The on-screen controls: the walking stick, the look area and a key button, on a small HUD,
// fed pointer events as the window (or a script) delivers them.

#include "platform/input/TouchControls.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <vector>

#include "platform/input/TouchLayout.h"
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
        TouchLayout::setOptions({});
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

TEST_F(TouchControlsTest, TheControlsFitAPhoneScreenWithoutOverlappingInEveryLayout) {
    struct Layout {
        bool mirrored;
        float scale;
        float thumb;  ///< the smallest control's share of the screen's height
    };
    const Layout layouts[] = {{false, 1.0f, 0.14f}, {true, 1.0f, 0.14f},  {false, 0.8f, 0.12f},
                              {true, 0.8f, 0.12f},  {false, 1.2f, 0.17f}, {true, 1.2f, 0.17f}};
    const char* names[] = {"WalkStick", "KeyE", "KeyT", "KeyP"};
    std::vector<Rect> rects;
    for (const Layout& l : layouts) {
        TouchLayout::setOptions({l.mirrored, l.scale, false});
        frame({});
        for (Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1334, 750}}) {
            rects.clear();
            for (const char* n : names) {
                Rect r = UIRect::screenRect(*hud->find(n), screen);
                SCOPED_TRACE(std::string(n) + (l.mirrored ? " mirrored" : "") + " at " +
                             std::to_string(l.scale));
                EXPECT_GE(r.x, 0.0f);
                EXPECT_GE(r.y, screen.y * 0.5f) << "in the lower half";
                EXPECT_LE(r.x + r.w, screen.x);
                EXPECT_LE(r.y + r.h, screen.y);
                EXPECT_GE(r.h, screen.y * l.thumb) << "big enough for a thumb";
                for (const Rect& o : rects)
                    EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h &&
                                 o.y < r.y + r.h);
                rects.push_back(r);
            }
        }
    }
}

// Left-handed, larger: the stick on the right, the keys on the left (each grown about its
// corner, its letter with it), the look area on the left; back to the usual layout, everything
// is exactly where the scene put it.
TEST_F(TouchControlsTest, AMirroredLayoutPutsTheStickRightAndTheKeysAndLookLeft) {
    const Vec2 screen{1280, 720};
    GameObject* keyE = hud->find("KeyE");
    const Rect eBefore = UIRect::screenRect(*keyE, screen);
    const float letterBefore = keyE->find("Letter")->getComponent<Text>()->fontSize;
    TouchLayout::setOptions({true, 1.2f, false});
    frame({});
    const Rect stickNow = UIRect::screenRect(*stick->gameObject(), screen);
    const Rect eNow = UIRect::screenRect(*keyE, screen);
    EXPECT_NEAR(stickNow.center().x, 1280 - 170 * 1.2f, 0.01f);
    EXPECT_NEAR(stickNow.w, 240 * 1.2f, 0.01f);
    EXPECT_NEAR(eNow.center().x, (1280 - eBefore.center().x) * 1.2f, 0.01f);
    EXPECT_NEAR(eNow.w, eBefore.w * 1.2f, 0.01f);
    EXPECT_NEAR(keyE->find("Letter")->getComponent<Text>()->fontSize, letterBefore * 1.2f, 1e-3f);

    // The look area is on the left now, the stick steers from the right.
    frame({{PointerEvent::Press, 2, {300, 400}, false}});
    EXPECT_TRUE(look->held());
    frame({{PointerEvent::Release, 2, {300, 400}, false},
           {PointerEvent::Press, 3, {900, 400}, false}});
    EXPECT_FALSE(look->held());
    frame({{PointerEvent::Release, 3, {900, 400}, false},
           ev(PointerEvent::Press, stickNow.center() + Vec2{0, -stickNow.h * 0.3f}, 4)});
    EXPECT_TRUE(stick->held());
    EXPECT_GT(probe->move.y, 0.5f);
    frame({ev(PointerEvent::Release, stickNow.center(), 4)});

    TouchLayout::setOptions({});
    frame({});
    const Rect eBack = UIRect::screenRect(*keyE, screen);
    EXPECT_EQ(eBack.x, eBefore.x);
    EXPECT_EQ(eBack.w, eBefore.w);
    EXPECT_EQ(UIRect::screenRect(*stick->gameObject(), screen).center(), stickCentre);
    EXPECT_EQ(keyE->find("Letter")->getComponent<Text>()->fontSize, letterBefore);
}

// Following the thumb: a press anywhere on the stick's side (where no other control is) brings
// the stick under it, and it steers from there; it goes home when the thumb lifts. Fixed, such a
// press does nothing.
TEST_F(TouchControlsTest, AStickThatFollowsTheThumbComesToThePress) {
    const Vec2 beside{420, 420};
    frame({ev(PointerEvent::Press, beside)});
    EXPECT_FALSE(stick->held()) << "fixed: only the pad itself";
    frame({ev(PointerEvent::Release, beside)});

    TouchLayout::setOptions({false, 1.0f, true});
    frame({});
    EXPECT_TRUE(stick->followsThumb);
    frame({ev(PointerEvent::Press, beside)});
    EXPECT_TRUE(stick->held());
    const Vec2 screen{1280, 720};
    EXPECT_NEAR(UIRect::screenRect(*stick->gameObject(), screen).center().x, beside.x, 0.01f);
    EXPECT_NEAR(UIRect::screenRect(*stick->gameObject(), screen).center().y, beside.y, 0.01f);
    EXPECT_EQ(probe->move, (Vec2{})) << "pressed at its centre";
    frame({ev(PointerEvent::Move, beside + Vec2{0, -60})});
    EXPECT_NEAR(probe->move.y, 0.5f, 1e-3f);
    frame({ev(PointerEvent::Release, beside + Vec2{0, -60})});
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(UIRect::screenRect(*stick->gameObject(), screen).center(), stickCentre);

    // Near the edge it stays whole on the screen; the look area's side is not its zone.
    frame({ev(PointerEvent::Press, {5, 715})});
    EXPECT_NEAR(UIRect::screenRect(*stick->gameObject(), screen).x, 0.0f, 0.01f);
    frame({ev(PointerEvent::Release, {5, 715}), ev(PointerEvent::Press, {900, 400}, 2)});
    EXPECT_FALSE(stick->held());
    EXPECT_TRUE(look->held());
    frame({ev(PointerEvent::Release, {900, 400}, 2)});
}

}  // namespace
}  // namespace sg
