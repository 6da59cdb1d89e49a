// Where a run goes from the start scene, the rate-us panel's two controls, and the main menu's
// controls and store tour.

#include "frontend/AudioManager.h"
#include "frontend/FrontendFixture.h"
#include "frontend/MenuHandler_Cloth.h"
#include "frontend/StartScene_Cloth.h"
#include "frontend/StoreLinks.h"
#include "platform/sys/Links.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace sg::test {
namespace {

// Drives the start scene and the main menu as a player would: stored settings are written, a scene
// is loaded, buttons are clicked by object name, game time is advanced, and the scene reached is
// compared. The start-scene tests restart the world for every table row, so no row sees what an
// earlier one stored. The menu tests build on the same fixture but begin with MainMenu already
// loaded. Waits are placed just before and just after a limit, or a little past it, so order
// within a test matters.
class SceneFlowTest : public FrontendWorld {
protected:
    // Runs the fixture's own teardown and setup in the middle of a test. Pointers and references
    // taken from the old world must not be used afterwards.
    void restart() {
        TearDown();
        SetUp();
    }
    // The result tells whether the button took the press, and a hidden one refuses it, so
    // ASSERT_TRUE on a click also checks that the control is on screen. The named object must have
    // a Button.
    bool click(const std::string& name) { return object(name).getComponent<Button>()->click(); }
};

struct FlowCase {
    int startScene;  ///< stored "StartScene" (-1: not stored)
    int rateus;      ///< stored "rateus" (-1: not stored)
    const char* reached;
    bool ratePanel;
};

// A StartScene that is absent or 0 leads to the story; otherwise a rateus of exactly 1 leads to
// the menu, and other values hold the run at the panel.
TEST_F(SceneFlowTest, StartSceneGoesWhereTheStoredKeysSay) {
    const FlowCase cases[] = {
        {-1, -1, "ShopBuyScene", false},  // first run, empty store
        {0, 1, "ShopBuyScene", false},    // the story comes first even for a rated game
        {1, -1, "StartScene", true},      // waits on the panel
        {1, 0, "StartScene", true},
        {3, 2, "StartScene", true},  // only exactly 1 counts as rated
        {1, 1, "MainMenu", false},
        {7, 1, "MainMenu", false},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE("StartScene " + std::to_string(c.startScene) + ", rateus " +
                     std::to_string(c.rateus));
        restart();
        // A -1 writes nothing, so an absent key and a stored 0 are tried as separate rows.
        if (c.startScene >= 0) Settings::SetInt("StartScene", c.startScene);
        if (c.rateus >= 0) Settings::SetInt("rateus", c.rateus);
        world->loadScene(kFirstScene);
        // Read before any time passes: the panel has to be right as soon as the scene is loaded.
        EXPECT_EQ(shown("RateUsPanel"), c.ratePanel);
        // Long enough for an automatic load to finish; on the panel rows it shows that waiting
        // alone does not move the run on.
        advance(7.0f);
        EXPECT_EQ(sceneName(), c.reached);
        if (c.ratePanel) {
            EXPECT_TRUE(shown("RateUsPanel"));
        }
    }
}

TEST_F(SceneFlowTest, TheRunHasOneAudioManagerThatOutlivesTheStartScene) {
    world->loadScene(kFirstScene);
    AudioManager* first = AudioManager::Instanced.get();
    ASSERT_NE(first, nullptr);
    advance(7.0f);
    ASSERT_EQ(sceneName(), "ShopBuyScene");
    EXPECT_EQ(AudioManager::Instanced.get(), first);
    // The static pointer could stay the same while a second manager lived beside it, so the live
    // objects are counted too.
    int managers = 0;
    world->forEachLiveObject(
        [&](GameObject& o) { managers += o.getComponent<AudioManager>() != nullptr; });
    EXPECT_EQ(managers, 1);
}

struct RateCase {
    const char* button;
    int storedAfter;
    bool panelAfter;  ///< the panel's own flag once the control is used
    bool linkOpened;
};

TEST_F(SceneFlowTest, EitherRateControlLeadsToTheMenuOnlyRatingIsStored) {
    const RateCase cases[] = {
        {"RateUsButton", 1, false, true},
        {"RateLaterButton", 0, true, false},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.button);
        restart();
        // StartScene 1 with no stored rateus is the combination that brings up the panel.
        Settings::SetInt("StartScene", 1);
        world->loadScene(kFirstScene);
        advance(8.0f);
        ASSERT_EQ(sceneName(), "StartScene") << "nothing loads before an answer";
        EXPECT_FALSE(shown("LoadingScreen"));
        Links::open("https://apps.example.invalid/elsewhere");  // so an open shows
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(Settings::GetInt("rateus"), c.storedAfter);
        // Reads the panel's own flag, not whether it is visible: rating switches the panel off,
        // while the later button leaves it on under the loading screen.
        EXPECT_EQ(object("RateUsPanel").activeSelf(), c.panelAfter);
        EXPECT_TRUE(shown("LoadingScreen"));
        EXPECT_EQ(Links::lastLink() == links::kGamePage, c.linkOpened);
        advance(5.2f);
        EXPECT_EQ(sceneName(), "MainMenu");
    }
}

class MenuTest : public SceneFlowTest {
protected:
    // The base setup must come first because it makes the world. A failed assertion here makes
    // GoogleTest skip the test body, so tests can rely on the menu being loaded.
    void SetUp() override {
        SceneFlowTest::SetUp();
        world->loadScene("MainMenu");
        menu = world->findObjectOfType<MenuHandler_Cloth>();
        ASSERT_NE(menu, nullptr);
    }
    MenuHandler_Cloth* menu = nullptr;
};

TEST_F(MenuTest, PlayLoadsTheGameAfterTheBar) {
    ASSERT_TRUE(click("PlayButton"));
    EXPECT_TRUE(shown("LoadingScreen"));
    advance(4.9f);
    EXPECT_EQ(sceneName(), "MainMenu");
    // 4.9 + 0.3 = 5.2 s, just past the five-second bar.
    advance(0.3f);
    EXPECT_EQ(sceneName(), "GamePlay_Manager");
}

TEST_F(MenuTest, TheBarTakesFiveSecondsOfGameTimeWhenFrameTimesVary) {
    ASSERT_TRUE(click("PlayButton"));
    double began = world->clock().time;
    // Steps alternate between 0.025 s and 0.01 s. The 5.3 s limit ends the loop if the bar never
    // finishes, and the scene check then fails instead of the test hanging.
    for (int i = 0; world->clock().time - began < 5.3 && sceneName() == "MainMenu"; ++i)
        world->tick(i % 2 ? 0.01f : 0.025f);
    EXPECT_EQ(sceneName(), "GamePlay_Manager");
    EXPECT_GE(world->clock().time - began, 4.95);
}

TEST_F(MenuTest, PanelsOpenAndCloseAndYesQuits) {
    struct Step {
        const char* button;
        const char* panel;
        bool shownAfter;
    };
    const Step steps[] = {
        {"ExitButton", "ExitPanel", true},
        {"ExitNo", "ExitPanel", false},
        {"SettingsButton", "SettingPanel", true},
        {"SettingsClose", "SettingPanel", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        ASSERT_TRUE(click(s.button));
        EXPECT_EQ(shown(s.panel), s.shownAfter);
    }
    // Opening and closing both panels, ExitNo included, must not have asked to quit; only then is
    // ExitYes tried.
    EXPECT_FALSE(world->quitRequested());
    // ExitNo closed the panel above, so it has to be opened again before ExitYes can be pressed.
    ASSERT_TRUE(click("ExitButton"));
    ASSERT_TRUE(click("ExitYes"));
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(MenuTest, LinksOpenTheirPagesAndRatingFromTheMenuStoresNothing) {
    struct LinkCase {
        const char* button;
        const char* link;
    };
    const LinkCase cases[] = {{"RateButton", links::kGamePage},
                              {"MoreGamesButton", links::kDeveloperPage},
                              {"PrivacyButton", links::kPrivacyPolicy}};
    ASSERT_TRUE(click("SettingsButton"));  // the privacy link is in the settings panel
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(Links::lastLink(), c.link);
        EXPECT_TRUE(Links::isAcceptable(c.link));
    }
    // The start scene's rate button stores 1 here; the menu's opens the same page but leaves the
    // key alone.
    EXPECT_EQ(Settings::GetInt("rateus"), 0);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(MenuTest, TourLoadsTheGameAndStoresTheKeyInTheSameFrame) {
    ASSERT_TRUE(click("TourButton"));
    EXPECT_FALSE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("MenuCamera"));
    EXPECT_TRUE(shown("MenuCutscene"));
    GameObject& loading = object("LoadingScreen");
    const double began = world->clock().time;
    // Zero means not seen yet; each variable keeps the first frame in which its event was
    // observed.
    unsigned long long keyFrame = 0, loadFrame = 0;
    double keyTime = 0;
    // At most 2460 frames, so a tour that never ends is caught by the assertion after the loop.
    for (int i = 0; i < 41 * 60 && (keyFrame == 0 || loadFrame == 0); ++i) {
        // Single frames, because a larger step could hide a gap between the two events.
        frames(1);
        if (!keyFrame && Settings::GetInt("StartScene") == 1) {
            keyFrame = world->clock().frame;
            keyTime = world->clock().time - began;
            EXPECT_FALSE(shown("MenuCutscene"));
            EXPECT_TRUE(shown("MenuCamera"));
        }
        // Tested separately from the key, not as an else, so that both events can be recorded in
        // one pass.
        if (!loadFrame && loading.activeSelf()) loadFrame = world->clock().frame;
    }
    // Without this, two events that never happened would compare equal as 0 and 0.
    ASSERT_NE(keyFrame, 0u);
    EXPECT_EQ(keyFrame, loadFrame);
    EXPECT_NEAR(keyTime, MenuHandler_Cloth::kCutsceneSeconds, 0.05);
    advance(5.2f);
    EXPECT_EQ(sceneName(), "GamePlay_Manager");
}

}  // namespace
}  // namespace sg::test
