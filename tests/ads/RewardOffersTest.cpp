// The reward offers in the gameplay scene: the timed offer, the two reward controls and the
// bonus, paid through rewarded videos of the test SDK.

#include "support/GameplayWorld.h"

#include "ads/AdsManager.h"
#include "ads/AdstimeHandler_cloth.h"
#include "ads/Events_Handler.h"
#include "ads/VideoRewards.h"
#include "core/GpManager_Cloth.h"
#include "platform/ads/TestAdsSdk.h"
#include "platform/ui/Widgets.h"

namespace sg::test {
namespace {

class RewardOffers : public GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        AdsManager::resetToStartValues();
        AdsSdk::install(&sdk);
        world->loadScene("GamePlay_Manager");
        frames(1);
        hub = GpManager_Cloth::instance.get();
        ASSERT_NE(hub, nullptr);
        timer = world->findObjectOfType<AdstimeHandler_cloth>();
        rewards = world->findObjectOfType<VideoRewards>();
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(rewards, nullptr);
    }
    void TearDown() override {
        AdsManager::resetToStartValues();
        AdsSdk::install(nullptr);
        GameplayWorld::TearDown();
    }
    /// A rewarded video is loaded and ready.
    void videoReady() { AdsManager::RequestRewardedAd(); }
    std::string cashText() const { return hub->Totalcash->text; }
    std::string energyText() const { return hub->Energytext->text; }
    /// The text of "Object/Child/...".
    Text* textAt(const std::string& path) const {
        const size_t slash = path.find('/');
        GameObject* root = world->findByName(path.substr(0, slash));
        GameObject* o =
            root && slash != std::string::npos ? root->find(path.substr(slash + 1)) : root;
        return o ? o->getComponent<Text>() : nullptr;
    }
    Button& button(const std::string& name) {
        GameObject* o = world->findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<Button>();
    }

    TestAdsSdk sdk;
    GpManager_Cloth* hub = nullptr;
    AdstimeHandler_cloth* timer = nullptr;
    VideoRewards* rewards = nullptr;
};

TEST_F(RewardOffers, TheFirstOfferOpensAfter120SecondsAndEachAnswerAddsTen) {
    GameObject* panel = timer->panelads.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    const double t0 = world->clock().time;
    while (!panel->activeSelf() && world->clock().time - t0 < 200) frames(1);
    EXPECT_NEAR(world->clock().time - t0, 120.0, 0.05);
    EXPECT_FALSE(timer->timerIsRunning);

    videoReady();
    frames(1);
    button("OfferAcceptButton").click();
    sdk.finishShowing();
    EXPECT_FLOAT_EQ(Settings::GetFloat("timeconsume"), 130.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(timer->timerIsRunning);

    const double t1 = world->clock().time;
    while (!panel->activeSelf() && world->clock().time - t1 < 200) frames(1);
    EXPECT_NEAR(world->clock().time - t1, 130.0, 0.05);
    button("OfferDeclineButton").click();
    EXPECT_FLOAT_EQ(Settings::GetFloat("timeconsume"), 140.0f);
    EXPECT_FLOAT_EQ(timer->timeRemaining, 140.0f);
    EXPECT_FALSE(panel->activeSelf());
}

// Due while another panel is open (the keypad or the till in the middle of a sale, the price
// panel, the pause menu, the stock store...), the offer waits until that panel closes, then
// opens at once.
TEST_F(RewardOffers, TheOfferWaitsUntilAnotherOpenPanelCloses) {
    GameObject* offer = timer->panelads.get();
    ASSERT_NE(offer, nullptr);
    for (const char* name : {"CardPaymentPanel", "CashPaymentPanel", "SetItemPricePanel",
                             "PausePanel", "StoreNamePanel", "StoreWindow", "LoadingScreen"}) {
        SCOPED_TRACE(name);
        GameObject* other = world->findByName(name);
        ASSERT_NE(other, nullptr);
        offer->setActive(false);
        timer->timerIsRunning = true;
        timer->timeRemaining = 0.5f;
        other->setActive(true);
        ASSERT_TRUE(other->activeInHierarchy());
        frames(180);
        EXPECT_FALSE(offer->activeSelf()) << "opened over it";
        EXPECT_TRUE(timer->timerIsRunning);
        other->setActive(false);
        frames(1);
        EXPECT_TRUE(offer->activeSelf());
        EXPECT_FALSE(timer->timerIsRunning);
    }
}

// While no video can play (the ads off: always, in a build without a configuration address),
// the video controls show as unavailable and a press says so: nothing is promised that never
// comes. Once a video is loaded they are as they were, and a press plays it.
TEST_F(RewardOffers, WithoutAVideoTheVideoControlsSayThereIsNone) {
    const struct {
        const char* control;
        const char* line;  ///< what shows that a video is or is not there
        const char* ready;
        const char* none;
        const char* answer;  ///< where a press without a video is answered (else the notice)
    } cases[] = {
        {"RewardCashButton", "RewardCashButton/Caption", "watch a video", "no video right now",
         nullptr},
        {"RewardEnergyButton", "RewardEnergyButton/Caption", "energy for a video",
         "no video right now", nullptr},
        {"OfferAcceptButton", "OfferPanel/Card/Text", "Watch a short video to add it to your till.",
         "No video right now: try again later", "OfferPanel/Card/Text"},
        {"WatchVideoButton", "WatchVideoButton/Label", "Watch video", "No video", nullptr},
    };
    timer->panelads->setActive(true);
    world->findByName("NextDeliveryPanel")->setActive(true);  // a delivery on its way
    frames(2);
    ASSERT_FALSE(AdsManager::rewardedAdReady());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Text* line = textAt(c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text, c.none);
        GameObject* notice = world->findByName("NoticePanel");
        notice->setActive(false);
        const float timeBefore = timer->timeRemaining;
        ASSERT_TRUE(button(c.control).click());
        EXPECT_EQ(sdk.showsOf(AdFormat::Rewarded), 0);
        EXPECT_EQ(AdsManager::_rewardedAdReward.size(), 0u) << "nothing waits for a video";
        if (!c.answer) {
            EXPECT_TRUE(notice->activeSelf());
            EXPECT_EQ(notice->getComponentInChildren<Text>()->text,
                      "No video right now: try again later");
        } else {
            EXPECT_EQ(textAt(c.answer)->text, "No video right now: try again later");
        }
        // The offer stays up for its other answer, and its timing is as it was.
        EXPECT_TRUE(timer->panelads->activeSelf());
        EXPECT_FLOAT_EQ(timer->timeRemaining, timeBefore);
    }
    EXPECT_EQ(cashText(), "0.00");
    EXPECT_EQ(energyText(), "3");
    // A video loaded: the controls say what they give again, and a press plays it.
    videoReady();
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(textAt(c.line)->text, c.ready);
    }
    ASSERT_TRUE(button("RewardCashButton").click());
    ASSERT_TRUE(sdk.finishShowing());
    EXPECT_EQ(cashText(), "10.00");
}

TEST_F(RewardOffers, DecliningShowsAnInterstitialWhenTheyAreOn) {
    AdsManager::isInterstitialEnable = true;
    AdsManager::RequestInterstitialAd();
    timer->Intersial();
    EXPECT_EQ(sdk.showsOf(AdFormat::Interstitial), 1);
    sdk.finishShowing();
    EXPECT_EQ(cashText(), "0.00");
}

TEST_F(RewardOffers, EachControlPaysItsRewardOnceAndNeverFillsTheLevelBar) {
    struct Case {
        const char* what;
        std::function<void()> press;
        bool needsVideo;
        const char* cash;
        const char* energy;
    };
    const Case cases[] = {
        {"timed offer accepted", [&] { button("OfferAcceptButton").click(); }, true, "5.00", "3"},
        {"cash video", [&] { button("RewardCashButton").click(); }, true, "10.00", "3"},
        {"energy video", [&] { button("RewardEnergyButton").click(); }, true, "0.00", "6"},
        {"bonus", [&] { button("BonusClose").click(); }, false, "1.00", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::SetFloat("Totalcash", 0.0f);
        Settings::SetInt("TotalEnergy", 3);
        hub->Totalcash->text = "0.00";
        hub->Energytext->text = "3";
        hub->bouns_given->setActive(true);
        timer->panelads->setActive(true);
        if (c.needsVideo) videoReady();
        c.press();
        if (c.needsVideo) {
            ASSERT_TRUE(sdk.finishShowing());
        }
        EXPECT_EQ(cashText(), c.cash);
        EXPECT_EQ(energyText(), c.energy);
        EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), std::stof(c.cash));
        EXPECT_EQ(Settings::GetInt("TotalEnergy"), std::stoi(c.energy));
        EXPECT_EQ(Settings::GetFloat("progrescash"), 0.0f);
        EXPECT_EQ(hub->FillProgress_bar->fillAmount(), 0.0f);
        EXPECT_EQ(AdsManager::_rewardedAdReward.size(), 0u);
        // The next video that pays finds no handler of this control.
        videoReady();
        AdsManager::ShowRewardedAd();
        sdk.finishShowing();
        EXPECT_EQ(cashText(), c.cash);
    }
}

TEST_F(RewardOffers, PressingTwiceBeforeTheVideoPaysPaysOnce) {
    videoReady();
    rewards->RewardCash();
    rewards->RewardCash();  // the video is already on screen
    ASSERT_TRUE(sdk.finishShowing());
    EXPECT_EQ(cashText(), "10.00");
}

TEST_F(RewardOffers, ControlsPressedWithNoVideoReadyAllPayOnTheNextVideo) {
    rewards->RewardCash();
    rewards->RewardCash();
    timer->RewardCash();
    rewards->RewardEnergy();
    EXPECT_EQ(sdk.showsOf(AdFormat::Rewarded), 0);
    EXPECT_EQ(AdsManager::_rewardedAdReward.count({*rewards, "cashadd"}), 1u);
    EXPECT_EQ(AdsManager::_rewardedAdReward.size(), 3u);
    EXPECT_EQ(cashText(), "0.00");

    videoReady();
    AdsManager::ShowRewardedAd();
    ASSERT_TRUE(sdk.finishShowing());
    EXPECT_EQ(cashText(), "15.00");
    EXPECT_EQ(energyText(), "6");
    EXPECT_EQ(AdsManager::_rewardedAdReward.size(), 0u);
}

TEST_F(RewardOffers, AVideoClosedBeforeItsEndPaysNothingAndKeepsTheHandler) {
    videoReady();
    rewards->RewardCash();
    ASSERT_TRUE(sdk.closeShowingEarly());
    EXPECT_EQ(cashText(), "0.00");
    EXPECT_EQ(AdsManager::_rewardedAdReward.size(), 1u);
    ASSERT_TRUE(AdsManager::_rewardedAd);  // the next one is loaded at once
}

TEST_F(RewardOffers, AHandlerWhoseSceneIsGoneIsSkipped) {
    rewards->RewardCash();
    ASSERT_EQ(AdsManager::_rewardedAdReward.size(), 1u);
    world->loadScene("GamePlay_Manager");  // a fresh scene; the old controls are gone
    frames(1);
    Settings::SetFloat("Totalcash", 0.0f);
    videoReady();
    AdsManager::ShowRewardedAd();
    ASSERT_TRUE(sdk.finishShowing());
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 0.0f);
    EXPECT_EQ(AdsManager::_rewardedAdReward.size(), 0u);
}

TEST_F(RewardOffers, TheOfferCountsOnlyWhileEnabledAndRestartsFromTheStoredWait) {
    Settings::SetFloat("timeconsume", 150.0f);
    frames(60);
    timer->setEnabled(false);
    frames(600);
    const float frozen = timer->timeRemaining;
    EXPECT_NEAR(frozen, 119.0f, 0.05f);  // read 120 when the scene started
    timer->setEnabled(true);
    EXPECT_FLOAT_EQ(timer->timeRemaining, 150.0f);
}

}  // namespace
}  // namespace sg::test
