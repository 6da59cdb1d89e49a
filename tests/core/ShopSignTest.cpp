// The open/closed sign at the door in the real gameplay scene: the tutorial's one opening at
// step 3, opening and closing after the tutorial with the stored state, the faces at start, and
// the tap that reaches the sign only while the player looks at it with free hands.

#include <gtest/gtest.h>

#include <string>

#include "support/GameplayWorld.h"

#include "core/GpManager_Cloth.h"
#include "core/ShopOpen_Close.h"
#include "frontend/AudioManager.h"
#include "input/InputManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Widgets.h"

namespace sg {
namespace {

class ShopSign : public test::GameplayWorld {
protected:
    /// Loads the gameplay scene with the tutorial finished or not and the stored open state.
    ShopOpen_Close& load(int guideplayer, const char* shopopen) {
        Settings::SetInt("guideplayer", guideplayer);
        Settings::SetString("shopopen", shopopen);
        world->loadScene("GamePlay_Manager");
        if (!click) {
            // The audio manager lives on across loads, as it does from the start scene.
            GameObject& audio = world->createObject("Audio");
            audio.setActive(false);
            auto& manager = audio.addComponent<AudioManager>();
            GameObject& source = audio.createChild("CardNumber_Enter");
            auto& s = source.addComponent<AudioSource>();
            s.clip = "card.wav";
            manager.CardNumber_Enter = &s;
            click = &s;
            audio.setActive(true);
        }
        world->tick(dt);  // first frame: the sign starts
        gm = GpManager_Cloth::instance.get();
        EXPECT_NE(gm, nullptr);
        GameObject* sign = world->findByName("ShopSign");
        EXPECT_NE(sign, nullptr);
        return *sign->getComponent<ShopOpen_Close>();
    }
    int clicks() const { return click ? click->playCount() : -1; }
    static bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    std::string flip(const ShopOpen_Close& sign) const {
        return sign.PlayAnimations ? sign.PlayAnimations->lastState() : "<none>";
    }
    /// The faces, the sign's own flag and the hub's flag all say the same.
    void expectShows(const ShopOpen_Close& sign, bool open) const {
        EXPECT_EQ(active(sign.OPentxt), open);
        EXPECT_EQ(active(sign.CloseText), !open);
        EXPECT_EQ(sign.showsOpen(), open);
        EXPECT_EQ(gm->Shopopen, open);
    }

    GpManager_Cloth* gm = nullptr;
    Ref<AudioSource> click;
};

TEST_F(ShopSign, DuringTheTutorialOnlyStepThreeOpensTheStore) {
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ShopOpen_Close& sign = load(0, "false");
        expectShows(sign, false);
        gm->guiditeration = step;
        const bool hint3 = active(gm->Tutorialobj[3]);
        const bool hint4 = active(gm->Tutorialobj[4]);
        const std::string objective = gm->Objecttxt_->text;
        const int before = clicks();
        sign.IntractWith_();
        if (step == 3) {
            expectShows(sign, true);
            EXPECT_TRUE(gm->atStep(TutorialStep::TakeCounter));
            EXPECT_FALSE(active(gm->Tutorialobj[3]));
            EXPECT_TRUE(active(gm->Tutorialobj[4]));
            EXPECT_EQ(gm->Objecttxt_->text, gm->objectives[5]);
            EXPECT_EQ(flip(sign), "shopopen_close");
            EXPECT_EQ(clicks(), before + 1);
        } else {
            expectShows(sign, false);
            EXPECT_EQ(gm->guiditeration, step);
            EXPECT_EQ(active(gm->Tutorialobj[3]), hint3);
            EXPECT_EQ(active(gm->Tutorialobj[4]), hint4);
            EXPECT_EQ(gm->Objecttxt_->text, objective);
            EXPECT_EQ(flip(sign), "");
            EXPECT_EQ(clicks(), before) << "a tap at the wrong step is silent";
        }
        // The tutorial does not store the open state; its end does.
        EXPECT_EQ(Settings::GetString("shopopen"), "false");
    }
}

TEST_F(ShopSign, TheTutorialNeverClosesTheStore) {
    ShopOpen_Close& sign = load(0, "false");
    gm->goToStep(TutorialStep::OpenStore);
    sign.IntractWith_();
    expectShows(sign, true);
    const int before = clicks();
    sign.IntractWith_();  // now at step 4
    expectShows(sign, true);
    EXPECT_TRUE(gm->atStep(TutorialStep::TakeCounter));
    gm->goToStep(TutorialStep::OpenStore);  // even back at step 3 the sign only opens
    sign.wait_call();
    expectShows(sign, true);
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(ShopSign, AfterTheTutorialEachTapTogglesAndStoresTheState) {
    struct Case {
        const char* stored;
        bool openAtStart;
    };
    for (Case c : {Case{"true", true}, Case{"false", false}, Case{"", false}}) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        ShopOpen_Close& sign = load(1, c.stored);
        expectShows(sign, c.openAtStart);
        EXPECT_EQ(flip(sign), "") << "starting shows the state without flipping";
        bool open = c.openAtStart;
        for (int tap = 1; tap <= 3; ++tap) {
            const int before = clicks();
            sign.IntractWith_();
            open = !open;
            expectShows(sign, open);
            EXPECT_EQ(Settings::GetString("shopopen"), open ? "true" : "false");
            EXPECT_EQ(flip(sign), "shopopen_close");
            EXPECT_EQ(clicks(), before + 1);
        }
        // What was stored is what the next load shows.
        ShopOpen_Close& again = load(1, open ? "true" : "false");
        expectShows(again, open);
    }
}

TEST_F(ShopSign, TheSignStillWorksWithoutASpawnerOrAnAnimator) {
    ShopOpen_Close& sign = load(1, "false");
    world->destroy(world->findByName("CustomerSpawner"));
    world->destroy(sign.PlayAnimations.get());
    frames(1);
    ASSERT_FALSE(sign.PlayAnimations);
    sign.IntractWith_();
    expectShows(sign, true);
    EXPECT_EQ(Settings::GetString("shopopen"), "true");
}

TEST_F(ShopSign, ATapReachesTheSignOnlyWhileThePlayerLooksAtItWithFreeHands) {
    struct Case {
        const char* name;
        bool watching;
        bool carrying;
        bool reaches;
    };
    const Case cases[] = {
        {"looking, free hands", true, false, true},
        {"not looking", false, false, false},
        {"carrying a box", true, true, false},
    };
    ShopOpen_Close& sign = load(1, "false");
    gm->fpsplayer->setLocalRotation(Quat::identity());  // turn round to face the door
    frames(2);
    InputManager* input = world->findObjectOfType<InputManager>();
    ASSERT_NE(input, nullptr);
    const Vec3 p = gm->MainPlayer_Camera->worldToScreenPoint(sign.gameObject()->position(),
                                                             Input::state().screenSize);
    bool open = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->Watchobjects = c.watching;
        gm->pickupbox = c.carrying;
        input->dispatchTap({p.x, p.y});
        if (c.reaches) open = !open;
        expectShows(sign, open);
    }
    gm->pickupbox = false;
}

}  // namespace
}  // namespace sg
