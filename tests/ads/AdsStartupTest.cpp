// Start-up of the ads: the remote configuration's switches and the request sequence.

#include <algorithm>
#include <fstream>

#include "ads/AdsFixture.h"
#include "ads/LoopbackHttpServer.h"

namespace sg::test {

// Takes the whole route over HTTP: a new manager asks in its first frame and waitAndPoll delivers
// the answer. The server lives only as long as this call, so the wait has to happen in here.
void AdsFixture::configureFromServer(const std::string& json) {
    LoopbackHttpServer server({200, json});
    config.setAddress(server.url());
    addManager();
    frames(1);  // the manager's first run asks for the configuration
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(config.waitAndPoll(5.0));
}

namespace {

constexpr const char* kAllOn =
    R"({"_adsEnabler": true, "Banner_Enabler": true, "Enable_AppOpneOnGameStart": true,
        "Enable_InterstitialAds": true, "Enable_NativeAds": true})";

// Compares prefixes, so an entry counts whatever label follows.
bool anyLoadOrBanner(const std::vector<std::string>& journal) {
    return std::any_of(journal.begin(), journal.end(), [](const std::string& e) {
        return e.rfind("load", 0) == 0 || e.rfind("banner", 0) == 0;
    });
}

/// Every show the game offers, as the other systems call them.
void showEverything() {
    AdsManager::ShowAppOpenAds_1();
    AdsManager::ShowAppOpenAd();
    AdsManager::ShowBanner2Ad();
    AdsManager::ShowBannerLeft();
    AdsManager::ShowBannerRight();
    AdsManager::ShowBannerCenter();
    AdsManager::ShowInterstitialAd();
    AdsManager::ShowRewardedAd();
    AdsManager::ShowRewardedInterstitialVideo();
}

// The other four switches are on, so only _adsEnabler can hold the ads back. The 120 frames are
// two seconds, longer than the whole request sequence takes.
TEST_F(AdsFixture, TheMasterSwitchOffLoadsAndShowsNothingWhateverElseIsOn) {
    configureFromServer(
        R"({"_adsEnabler": false, "Banner_Enabler": true, "Enable_AppOpneOnGameStart": true,
            "Enable_InterstitialAds": true, "Enable_NativeAds": true})");
    frames(120);
    showEverything();
    // The SDK is not even initialised.
    EXPECT_EQ(sdk.initCount, 0);
    EXPECT_FALSE(anyLoadOrBanner(sdk.journal));
    EXPECT_TRUE(sdk.journal.empty());
}

// The cached values can be read through appConfig, yet the manager must not take them over.
// Checking them first rules out that the switches are off merely because the file was not read.
TEST_F(AdsFixture, OnlyServerAnswersSetTheSwitches) {
    // The cache holds every switch on; without a server it answers as "cached".
    auto dir = std::filesystem::temp_directory_path() / "sg-ads-cache-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "cache.json") << kAllOn;
    // File and address are set before the manager exists, because its first frame already asks for
    // the configuration.
    config.setCacheFile(dir / "cache.json");
    config.setAddress(LoopbackHttpServer::unusedUrl());
    addManager();
    frames(1);
    ASSERT_TRUE(config.waitAndPoll(5.0));
    frames(120);
    EXPECT_TRUE(config.appConfig().GetBool("_adsEnabler"));  // the values were there
    EXPECT_FALSE(AdsManager::_adsEnabler);
    EXPECT_FALSE(AdsManager::bannerAdEnabler);
    EXPECT_FALSE(AdsManager::isInterstitialEnable);
    EXPECT_EQ(sdk.initCount, 0);
    EXPECT_TRUE(sdk.journal.empty());
    std::filesystem::remove_all(dir);
}

// Neither the string "yes" nor the number 1 is converted to true. _adsEnabler being true proves
// that the answer was applied at all.
TEST_F(AdsFixture, KeysMissingOrNotBooleanCountAsFalse) {
    configureFromServer(R"({"_adsEnabler": true, "Banner_Enabler": "yes", "Enable_NativeAds": 1})");
    EXPECT_TRUE(AdsManager::_adsEnabler);
    EXPECT_FALSE(AdsManager::bannerAdEnabler);
    EXPECT_FALSE(AdsManager::isNativeAdsEnable);
    EXPECT_FALSE(AdsManager::isInterstitialEnable);
    EXPECT_FALSE(AdsManager::isAppOpenEnableOnGameStart);
}

// Loading depends on the master switch alone, while the banners, interstitial and app-open ad each
// need a further switch to show. The rewarded interstitial is not part of the request sequence, so
// it has nothing to show.
TEST_F(AdsFixture, OnlyTheMasterSwitchLoadsEveryPlacementButShowsOnlyRewardedVideos) {
    configureFromServer(R"({"_adsEnabler": true})");
    frames(60);
    EXPECT_EQ(sdk.initCount, 1);
    EXPECT_TRUE(sdk.raisesAdEventsOnMainThread());
    EXPECT_EQ(sdk.loadsOf(AdFormat::AppOpen), 1);
    EXPECT_EQ(sdk.loadsOf(AdFormat::Interstitial), 1);
    EXPECT_EQ(sdk.loadsOf(AdFormat::Rewarded), 1);
    EXPECT_EQ(sdk.loadsOf(AdFormat::RewardedInterstitial), 0);
    ASSERT_EQ(sdk.banners.size(), 4u);

    showEverything();
    // This includes the top banner, which would be visible from its creation if bannerAdEnabler
    // were on.
    for (const auto& b : sdk.banners) EXPECT_FALSE(b->isShowing()) << b->unitId;
    EXPECT_EQ(sdk.showsOf(AdFormat::AppOpen), 0);
    EXPECT_EQ(sdk.showsOf(AdFormat::Interstitial), 0);
    EXPECT_EQ(sdk.showsOf(AdFormat::Rewarded), 1);
}

TEST_F(AdsFixture, TheRequestsGoOutATenthOfASecondApart) {
    AdsManager& manager = addManager();
    frames(1);
    const double t0 = world->clock().time;
    // Starts the sequence directly, without configuration or initialisation, so that its delays
    // count from the known time t0.
    manager.callMethod("AdsRequestSend");
    std::vector<std::pair<std::string, double>> created;  // first entry of each request
    // Kept across frames, so each entry is read once and gets the time of the frame in which it
    // appeared.
    size_t seen = 0;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        for (; seen < sdk.journal.size(); ++seen) {
            const std::string& e = sdk.journal[seen];
            if (e.rfind("load", 0) == 0 || e.rfind("banner create", 0) == 0)
                created.push_back({e, world->clock().time - t0});
        }
    }
    // The numbers run across the full-screen formats and banners take none, so the interstitial is
    // #2 although four banners come before it.
    const std::vector<std::string> order = {"load app-open #1",       "banner create bottom-left",
                                            "banner create top-left", "banner create top-right",
                                            "banner create top",      "load interstitial #2",
                                            "load rewarded #3"};
    ASSERT_EQ(created.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(created[i].first, order[i]);
        // Due 0.1 s after the one before; it goes out in the first frame at or after that.
        EXPECT_GE(created[i].second, 0.1 * static_cast<double>(i + 1) - 1e-4);
        // Each wait can end up to a frame late and the next one starts from there, so the
        // allowance grows: the third request (i = 2) may come between 0.3 s and 0.35 s.
        EXPECT_LT(created[i].second,
                  0.1 * static_cast<double>(i + 1) + dt * static_cast<double>(i + 1) + 1e-4);
    }
}

TEST_F(AdsFixture, TheInitialisationStartsTheRequestsOnTheMainThreadInTheNextFrame) {
    configureFromServer(R"({"_adsEnabler": true})");
    EXPECT_EQ(sdk.initCount, 1);
    EXPECT_EQ(sdk.loadsOf(AdFormat::AppOpen), 0);  // handed to the next frame
    frames(1);
    // The one routine is the request sequence. The 60 frames after it outlast seven waits of 0.1 s
    // with a frame's delay each, about 0.82 s, so it has ended by the last check.
    EXPECT_EQ(world->routineCount(), 1u);
    frames(60);
    EXPECT_EQ(sdk.loadsOf(AdFormat::Rewarded), 1);
    EXPECT_EQ(world->routineCount(), 0u);
}

// The request goes out in the first frame, and the manager is destroyed before the test waits for
// the answer. All switches in that answer are on, yet none may take effect.
TEST_F(AdsFixture, AManagerGoneWithItsSceneAppliesNothing) {
    LoopbackHttpServer server({200, kAllOn});
    config.setAddress(server.url());
    AdsManager& manager = addManager();
    frames(1);
    world->destroy(manager.gameObject());
    frames(1);
    ASSERT_TRUE(config.waitAndPoll(5.0));
    EXPECT_FALSE(AdsManager::_adsEnabler);
    EXPECT_EQ(sdk.initCount, 0);
}

TEST_F(AdsFixture, TheRunFetchesFromTheGivenAddressAndCachesInTheDataFolder) {
    LoopbackHttpServer server({200, R"({"_adsEnabler": true})"});
    auto dataDir = std::filesystem::temp_directory_path() / "sg-ads-data-dir-test";
    // A cache file left by an earlier run would satisfy the check below, so the folder starts
    // empty.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    AdsManager::setConfigService(nullptr);  // the run's own service, as the app sets it up
    AdsManager::configureRemoteConfig(server.url(), dataDir);
    addManager();
    frames(1);
    EXPECT_TRUE(RemoteConfigService::shared().waitAndPoll(5.0));
    EXPECT_TRUE(AdsManager::_adsEnabler);
    diskwriter::waitIdle();  // the disk writer writes the cache
    EXPECT_TRUE(std::filesystem::exists(dataDir / "remote_config.json"));
    // The shared service outlives this test, so its address and folder are cleared for those that
    // follow.
    AdsManager::configureRemoteConfig("", {});
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace sg::test
