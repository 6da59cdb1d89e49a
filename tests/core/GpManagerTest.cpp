// The gameplay hub in the real gameplay scene: start-up of new and continued games, the throw
// button rule, level progress, the name board and the loading routine.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include "ads/AdsManager.h"
#include "core/GpManager_Cloth.h"
#include "input/InputManager.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"
#include "platform/sys/Links.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

// Loads the real gameplay scene, drives its hub through the calls that sales and buttons make, and
// reads back both the hub's widgets and the stored settings. Start-up is steered by settings
// written before load(), above all guideplayer, where 0 means the tutorial is not finished. Some
// effects show at once, others only after frames have run. Loading again replaces the hub, so
// tests that reload take a new reference, and the loading tests hold a Ref to notice that the old
// hub is gone.
class GameplayScene : public test::GameplayWorld {
protected:
    // Settings that steer start-up have to be in place before this call, because the start steps
    // run in its one tick. The returned hub lives only until the next scene load.
    GpManager_Cloth& load() {
        world->loadScene("GamePlay_Manager");
        world->tick(dt);  // first frame: start steps run
        GpManager_Cloth* gm = GpManager_Cloth::instance.get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
    // A missing widget gives a text that no expectation asks for, so the comparison fails with a
    // readable message instead of following a null reference.
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    static bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(GameplayScene, FirstStartShowsANewClosedGameWithOneStarterBox) {
    GpManager_Cloth& gm = load();
    EXPECT_EQ(text(gm.Totalcash), "0.00");
    EXPECT_EQ(text(gm.Energytext), "3");
    EXPECT_EQ(text(gm.levelno), "0");
    EXPECT_EQ(gm.FillProgress_bar->fillAmount(), 0.0f);
    EXPECT_TRUE(active(gm.Tutorialobj[0]));
    EXPECT_EQ(world->findAllWithTag("canPickUp").size(), 1u);
    EXPECT_FALSE(active(gm.sceneSaveManager));
    EXPECT_FALSE(active(gm.sceneSaveComponet));
    EXPECT_FALSE(gm.Shopopen);
    EXPECT_EQ(Settings::GetString("shopopen"), "false");
    EXPECT_EQ(Settings::GetInt("TotalEnergy"), 3);
    EXPECT_EQ(gm.guiditeration, 0);
}

TEST_F(GameplayScene, AnAbandonedTutorialStartsOverWithNoCash) {
    GpManager_Cloth& gm = load();
    gm.updatecash(42.5f);
    EXPECT_EQ(text(gm.Totalcash), "42.50");
    // guideplayer is still 0, so the second load must discard both the 42.50 cash and this stored
    // 9, and leave one starter box, not two.
    Settings::SetInt("TotalEnergy", 9);
    GpManager_Cloth& again = load();
    EXPECT_EQ(text(again.Totalcash), "0.00");
    EXPECT_EQ(text(again.Energytext), "3");
    EXPECT_EQ(world->findAllWithTag("canPickUp").size(), 1u);
}

TEST_F(GameplayScene, AfterTheTutorialTheStoredGameComesBack) {
    struct Case {
        const char* shopopen;
        bool open;
    };
    // Only the exact text "true" opens the store: an empty value, different capitals or another
    // word all count as closed.
    for (Case c : {Case{"true", true}, Case{"false", false}, Case{"", false}, Case{"True", false},
                   Case{"yes", false}}) {
        Settings::SetInt("guideplayer", 1);
        Settings::SetFloat("Totalcash", 123.456f);
        Settings::SetInt("TotalEnergy", 7);
        Settings::SetInt("levelno", 4);
        Settings::SetFloat("progrescash", 0.3f);
        Settings::SetString("shopopen", c.shopopen);
        GpManager_Cloth& gm = load();
        SCOPED_TRACE(c.shopopen);
        EXPECT_EQ(gm.Shopopen, c.open);
        EXPECT_EQ(text(gm.Totalcash), "123.46");
        EXPECT_EQ(text(gm.Energytext), "7");
        EXPECT_EQ(text(gm.levelno), "4");
        EXPECT_FLOAT_EQ(gm.FillProgress_bar->fillAmount(), 0.3f);
        EXPECT_FALSE(active(gm.Tutorialobj[0]));
        EXPECT_FALSE(active(gm.mainparent_tutorail));
        EXPECT_EQ(world->findAllWithTag("canPickUp").size(), 0u);
        EXPECT_EQ(gm.ShelfManagers[1]->gameObject()->tag(), "Shelf2");
        EXPECT_EQ(gm.ShelfManagers[3]->gameObject()->tag(), "Shelf4");
        EXPECT_EQ(gm.selectedScene(), "GamePlay_Manager");
        EXPECT_FALSE(gm.saveFileName().empty());
        // Level 4 has hidden the first two groups of lock overlays at once.
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(active(gm.Productslocks[i]), i >= 6) << i;
    }
}

TEST_F(GameplayScene, DuringTheTutorialOnlyTheFirstShelfIsUsable) {
    GpManager_Cloth& gm = load();
    EXPECT_EQ(gm.ShelfManagers[0]->gameObject()->tag(), "Shelf1");
    // Until Aftertoturail() the other three shelves share a plain tag; afterwards index i carries
    // the number i + 1, as index 2 becomes Shelf3.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(gm.ShelfManagers[i]->gameObject()->tag(), "shelf");
    gm.Aftertoturail();
    EXPECT_EQ(gm.ShelfManagers[2]->gameObject()->tag(), "Shelf3");
    EXPECT_FALSE(active(gm.mainparent_tutorail));
    EXPECT_TRUE(active(gm.sceneSaveManager));
    EXPECT_EQ(Settings::GetString("shopopen"), "true");
    EXPECT_EQ(Settings::GetInt("guideplayer"), 0);  // only the delivery ends the tutorial
}

TEST_F(GameplayScene, StoredCounterPlacePutsThePlayerAtTheCounterFromTheFirstFrame) {
    Settings::SetInt("guideplayer", 1);
    Settings::SetInt("checkInCounter", 1);
    GpManager_Cloth& gm = load();
    EXPECT_FALSE(active(gm.fpsplayer));
    EXPECT_TRUE(active(gm.CashCouner_Player));
    EXPECT_TRUE(active(gm.LeaveCounter_button));
    // Input and display must both switch to the counter's camera, and LeaveCounter() must hand
    // input back to the player's.
    EXPECT_EQ(gm.input_touch->_maincamera.get(), gm.cashcountercamera.get());
    EXPECT_EQ(Camera::current(), gm.cashcountercamera.get());
    gm.LeaveCounter();
    EXPECT_TRUE(active(gm.fpsplayer));
    EXPECT_FALSE(active(gm.LeaveCounter_button));
    EXPECT_EQ(gm.input_touch->_maincamera.get(), gm.MainPlayer_Camera.get());
    EXPECT_EQ(Settings::GetInt("checkInCounter"), 0);
}

TEST_F(GameplayScene, ThrowButtonShowsOnlyWhileCarryingOutsideTheTutorialsFirstSteps) {
    struct Case {
        int guideplayer;
        int step;
        bool carrying;
        bool shown;
    };
    // The rows pin down one rule: the button shows while carrying, provided the tutorial is over
    // or its step is at least 2. With guideplayer 0 a box at step 1 leaves it hidden and at step 2
    // shows it; with guideplayer 1 the step no longer matters.
    const Case cases[] = {
        {0, 0, true, false},  {0, 1, true, false}, {0, 2, true, true}, {0, 5, true, true},
        {0, 2, false, false}, {1, 0, true, true},  {1, 1, true, true}, {1, 0, false, false},
    };
    GpManager_Cloth& gm = load();
    for (const Case& c : cases) {
        Settings::SetInt("guideplayer", c.guideplayer);
        gm.guiditeration = c.step;
        gm.pickupbox = c.carrying;
        // Setting the fields does not touch the button; it follows when the next frame runs.
        frames(1);
        EXPECT_EQ(active(gm.thorwbutton), c.shown)
            << "guideplayer " << c.guideplayer << " step " << c.step << " carrying " << c.carrying;
    }
}

TEST_F(GameplayScene, TenSalesMakeALevelAndUnlockTheFirstProducts) {
    GpManager_Cloth& gm = load();
    // Progress counts sales, not money: nine give 0.9, and the tenth raises the level and puts the
    // bar back to 0. Cash grows by the amounts, so ten sales make 10 * 2.00 = 20.00.
    for (int sale = 1; sale <= 9; ++sale) gm.updatecash(2.0f);
    EXPECT_EQ(text(gm.levelno), "0");
    EXPECT_FLOAT_EQ(gm.FillProgress_bar->fillAmount(), 0.9f);
    EXPECT_TRUE(active(gm.bouns_given));  // the third sale of the tutorial
    EXPECT_FALSE(active(gm.rateUs_Panel));
    EXPECT_TRUE(active(gm.Productslocks[0]));
    gm.updatecash(2.0f);
    EXPECT_EQ(text(gm.levelno), "1");
    EXPECT_EQ(Settings::GetInt("levelno"), 1);
    EXPECT_EQ(Settings::GetFloat("progrescash"), 0.0f);
    EXPECT_EQ(gm.FillProgress_bar->fillAmount(), 0.0f);
    EXPECT_TRUE(active(gm.rateUs_Panel));
    EXPECT_FALSE(active(gm.Productslocks[0]));
    EXPECT_FALSE(active(gm.Productslocks[1]));
    EXPECT_TRUE(active(gm.Productslocks[2]));
    EXPECT_EQ(text(gm.Totalcash), "20.00");
}

TEST_F(GameplayScene, BonusAndRateUsFollowTheTutorialAndTheRatingFlag) {
    Settings::SetInt("guideplayer", 1);
    Settings::SetInt("rateus", 1);
    Settings::SetFloat("progrescash", 0.0f);
    GpManager_Cloth& gm = load();
    // Thirteen sales are ten for the level-up and three more, so both the rating question and the
    // third-sale bonus would have had their moment if the settings above did not hold them back.
    for (int sale = 0; sale < 13; ++sale) gm.updatecash(1.0f);
    EXPECT_FALSE(active(gm.bouns_given));   // third sale after a level-up, tutorial over
    EXPECT_FALSE(active(gm.rateUs_Panel));  // already rated
    EXPECT_EQ(Settings::GetInt("levelno"), 1);
}

TEST_F(GameplayScene, TheNameBoardOpensOncePerConfirm) {
    GpManager_Cloth& gm = load();
    // This flag is what lets a tap open the panel. GetStoreName() and SaveStoreName() each make
    // the next tap work, and the opening uses that up, so a panel closed by hand does not reopen.
    gm.saveboard_Name = false;
    gm.TapBoard();
    EXPECT_FALSE(active(gm.StoreName_Panel));
    gm.GetStoreName();
    gm.TapBoard();
    EXPECT_TRUE(active(gm.StoreName_Panel));
    gm.StoreName_Panel->setActive(false);
    gm.TapBoard();  // no second opening before a confirm
    EXPECT_FALSE(active(gm.StoreName_Panel));
    gm.SaveStoreName();
    gm.TapBoard();
    EXPECT_TRUE(active(gm.StoreName_Panel));
}

TEST_F(GameplayScene, TypingRenamesTheBoardAndConfirmFollowsTheStoredFlag) {
    GpManager_Cloth& gm = load();
    gm.TapBoard();
    ASSERT_TRUE(gm.TextedFil->playerSetText("Rosa's Rags"));
    EXPECT_EQ(gm.StoreName->text, "Rosa's Rags");
    EXPECT_EQ(Settings::GetString("NameStore"), "Rosa's Rags");
    EXPECT_EQ(Settings::GetInt("Storename"), 0);  // typing alone does not name the store

    // An empty confirm while unnamed keeps what the field last stored, and names the store.
    ASSERT_TRUE(gm.TextedFil->playerSetText(""));
    gm.SaveStoreName();
    EXPECT_EQ(Settings::GetString("NameStore"), "");
    EXPECT_EQ(Settings::GetInt("Storename"), 1);
    EXPECT_FALSE(active(gm.StoreName_Panel));
    // An empty confirm once named gives the default name.
    gm.TapBoard();
    // Storename is 1 by now, which is what makes this empty confirm differ from the first one.
    gm.SaveStoreName();
    EXPECT_EQ(Settings::GetString("NameStore"), "Maple LANE OUTFITTERS");
    EXPECT_EQ(gm.StoreName->text, "");  // the board keeps the field's text until the next load
    // The next load shows the stored name on the board.
    GpManager_Cloth& again = load();
    EXPECT_EQ(again.StoreName->text, "Maple LANE OUTFITTERS");
}

TEST_F(GameplayScene, ANameTooWideForTheBoardIsCutThereAndStoredAsTyped) {
    const std::string typed = "WIDE WORLD WAREHOUSE OF WEAR";
    GpManager_Cloth& gm = load();
    gm.TapBoard();
    ASSERT_TRUE(gm.TextedFil->playerSetText(typed));
    gm.SaveStoreName();
    EXPECT_EQ(Settings::GetString("NameStore"), typed);
    // Copied, because the reload at the end replaces the hub and its widgets.
    const std::string shown = gm.StoreName->text;
    // Guards the size() - 3 below: the ellipsis takes three bytes in UTF-8, and on a shorter
    // string the unsigned subtraction would wrap round.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(shown.substr(0, 10), "WIDE WORLD");
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
    // The next start shows the same cut from the stored name.
    EXPECT_EQ(load().StoreName->text, shown);
}

TEST_F(GameplayScene, RateUsOpensTheGamesPageAndStopsAsking) {
    GpManager_Cloth& gm = load();
    gm.rateUs_Panel->setActive(true);
    gm.RateUs();
    EXPECT_EQ(Links::lastLink(), GpManager_Cloth::rateUsLink());
    EXPECT_EQ(Settings::GetInt("rateus"), 1);
    EXPECT_FALSE(active(gm.rateUs_Panel));
}

TEST_F(GameplayScene, HomeShowsTheAdAfterFourSecondsAndLoadsTheMenuAfterFive) {
    GpManager_Cloth& gm = load();
    // The Ref turns null once the scene load destroys the hub, so the loop can test it before
    // asking about the ad.
    Ref<GpManager_Cloth> ref(&gm);
    gm.Home_();
    EXPECT_TRUE(active(gm.LoadingScreen));
    // Here -1 means not seen yet, and it fails the lower bounds if the event never comes within
    // the 400 frames. At 60 frames a second 4 s is frame 240 and 5 s is frame 300.
    int adFrame = -1, loadFrame = -1;
    for (int f = 1; f <= 400 && loadFrame < 0; ++f) {
        frames(1);
        if (adFrame < 0 && ref && ref->loadingAdShown()) adFrame = f;
        if (world->activeScene()->name() == "MainMenu") loadFrame = f;
    }
    // The bar passes 0.8 after 4 s of game time; the real load starts once 5 s have added up.
    EXPECT_GE(adFrame, 238);
    EXPECT_LE(adFrame, 244);
    EXPECT_GE(loadFrame, 299);
    EXPECT_LE(loadFrame, 304);
}

TEST_F(GameplayScene, TheLoadingRoutineWaitsFiveSecondsAtAnyFrameRate) {
    for (float rate : {30.0f, 144.0f}) {
        // Set before load(), whose first tick already uses it.
        dt = 1.0f / rate;
        GpManager_Cloth& gm = load();
        gm.Restart_();
        double start = world->clock().time;
        bool reloaded = false;
        // Restart_() loads the same scene again, so the scene's name cannot show when that
        // happens; the end of the first hub does.
        Ref<GpManager_Cloth> first(&gm);
        while (world->clock().time - start < 7.0 && !reloaded) {
            frames(1);
            reloaded = !first.get();
        }
        ASSERT_TRUE(reloaded) << rate;
        // Allows three frames either way plus a millisecond for rounding: about 0.101 s at 30
        // frames a second and 0.022 s at 144.
        EXPECT_NEAR(world->clock().time - start, 5.0, 3.0 / rate + 1e-3) << rate;
        EXPECT_EQ(world->activeScene()->name(), "GamePlay_Manager");
    }
}

}  // namespace
}  // namespace sg
