// The placements: loading and reloading full-screen ads, banners, the show switches and expiry.

#include <algorithm>

#include "ads/AdsFixture.h"

namespace sg::test {
namespace {

using namespace std::chrono_literals;

/// The journal entries from `first` on, in order.
std::vector<std::string> tail(const std::vector<std::string>& journal, size_t first) {
    // A `first` past the end is cut to the size, giving an empty list instead of an iterator out
    // of range.
    return {journal.begin() + static_cast<long>(std::min(first, journal.size())), journal.end()};
}

// Each row loads an ad, shows it and expects exactly three new journal entries. A failing show
// gets no closing step, since the failure itself must bring on the destroy and the reload.
TEST_F(AdsFixture, AShownAdIsDestroyedThenLoadedAfreshWhenItClosesOrFailsToShow) {
    struct Case {
        const char* what;
        AdFormat format;
        void (*request)();
        void (*show)();
        bool failShow;
        // Points at the manager's static slot, so it can be read again after the manager has put
        // another ad there.
        std::shared_ptr<FullScreenAd>* slot;
    };
    // Without these two switches the interstitial and app-open rows would show nothing.
    AdsManager::isInterstitialEnable = true;
    AdsManager::isAppOpenEnableOnGameStart = true;
    const Case cases[] = {
        {"rewarded closes", AdFormat::Rewarded, &AdsManager::RequestRewardedAd,
         &AdsManager::ShowRewardedAd, false, &AdsManager::_rewardedAd},
        {"rewarded fails", AdFormat::Rewarded, &AdsManager::RequestRewardedAd,
         &AdsManager::ShowRewardedAd, true, &AdsManager::_rewardedAd},
        {"interstitial closes", AdFormat::Interstitial, &AdsManager::RequestInterstitialAd,
         &AdsManager::ShowInterstitialAd, false, &AdsManager::_interstitialAd},
        {"interstitial fails", AdFormat::Interstitial, &AdsManager::RequestInterstitialAd,
         &AdsManager::ShowInterstitialAd, true, &AdsManager::_interstitialAd},
        {"app-open closes", AdFormat::AppOpen, &AdsManager::RequestAppOpenAd,
         &AdsManager::ShowAppOpenAds_1, false, &AdsManager::_appOpenAd},
        {"rewarded interstitial closes", AdFormat::RewardedInterstitial,
         &AdsManager::RequestRewardedInterstitialAd, &AdsManager::ShowRewardedInterstitialVideo,
         false, &AdsManager::_rewardedInterstitialAd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test SDK is shared by the rows, so a failure set for one would otherwise carry over
        // to the next.
        sdk.failShows.clear();
        if (c.failShow) sdk.failShows.insert(c.format);
        c.request();
        ASSERT_TRUE(*c.slot);
        // Holding this reference keeps the first ad alive after the manager lets go of it: its
        // destroyed flag stays readable and the new ad cannot reuse its address.
        auto first = std::dynamic_pointer_cast<TestAdsSdk::Ad>(*c.slot);
        ASSERT_NE(first, nullptr);
        const std::string name = first->label();
        // Taken after the load, so only entries caused by the show are compared.
        const size_t mark = sdk.journal.size();
        c.show();
        if (!c.failShow) sdk.finishShowing();
        std::vector<std::string> after = tail(sdk.journal, mark);
        // Stops the test at any other count, as the indexing below relies on three entries.
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], "show " + name);
        EXPECT_EQ(after[1], "destroy " + name);  // destroyed before the new one is loaded
        // rfind at position 0 is a prefix test; the number after the format name differs from load
        // to load.
        EXPECT_EQ(after[2].rfind(std::string("load ") + adFormatName(c.format), 0), 0u);
        ASSERT_TRUE(*c.slot);
        EXPECT_NE(*c.slot, first);
        EXPECT_TRUE(first->destroyed());
        EXPECT_TRUE((*c.slot)->canShowAd());
    }
}

// After the failed load, 30 frames pass and a show is asked for. A load count still at 1 proves
// that neither leads to another attempt.
TEST_F(AdsFixture, AFailedLoadKeepsNothingAndIsNotRetried) {
    sdk.failLoads.insert(AdFormat::Rewarded);
    AdsManager::RequestRewardedAd();
    frames(30);
    AdsManager::ShowRewardedAd();
    EXPECT_FALSE(AdsManager::_rewardedAd);
    EXPECT_EQ(sdk.loadsOf(AdFormat::Rewarded), 1);
    EXPECT_EQ(sdk.showsOf(AdFormat::Rewarded), 0);
}

TEST_F(AdsFixture, ShowsDoNothingWithNothingLoadedOrAnAdThatCannotShow) {
    // Turned on so that the switch cannot be what holds the interstitial back.
    AdsManager::isInterstitialEnable = true;
    AdsManager::ShowInterstitialAd();
    AdsManager::ShowRewardedAd();
    // An empty journal means that a show without an ad does not start a load either.
    EXPECT_TRUE(sdk.journal.empty());
    AdsManager::RequestInterstitialAd();
    // Set after the load: the slot now holds an ad, but one that reports it cannot be shown.
    sdk.cannotShow.insert(AdFormat::Interstitial);
    AdsManager::ShowInterstitialAd();
    EXPECT_EQ(sdk.showsOf(AdFormat::Interstitial), 0);
}

// There is no second request: the refused show leaves the ad loaded, so turning the switch on is
// enough for the next attempt.
TEST_F(AdsFixture, InterstitialsNeedTheirSwitch) {
    AdsManager::RequestInterstitialAd();
    AdsManager::ShowInterstitialAd();
    EXPECT_EQ(sdk.showsOf(AdFormat::Interstitial), 0);
    AdsManager::isInterstitialEnable = true;
    AdsManager::ShowInterstitialAd();
    EXPECT_EQ(sdk.showsOf(AdFormat::Interstitial), 1);
}

// The manager's replaceable clock lets hours pass at once. ShowAppOpenAd respects the expiry and
// ShowAppOpenAds_1 does not: at 4 h + 1 s the former shows nothing, the latter still shows the ad.
TEST_F(AdsFixture, AnAppOpenAdExpiresFourHoursAfterLoadingForOneOfTheTwoShows) {
    struct Case {
        std::chrono::seconds age;
        void (*show)();
        bool shown;
    };
    // Rows one second either side of four hours pin the limit down; the exact moment is not tried.
    const Case cases[] = {
        {1h, &AdsManager::ShowAppOpenAd, true},
        {4h - 1s, &AdsManager::ShowAppOpenAd, true},
        {4h + 1s, &AdsManager::ShowAppOpenAd, false},
        {4h + 1s, &AdsManager::ShowAppOpenAds_1, true},
        {30h, &AdsManager::ShowAppOpenAds_1, true},
    };
    AdsManager::isAppOpenEnableOnGameStart = true;
    auto start = AdsManager::Clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.age.count()) + " s");
        // The clock goes back to the start before each request, because the expiry time is worked
        // out from it at loading.
        AdsManager::now = [start] { return start; };
        AdsManager::RequestAppOpenAd();
        EXPECT_EQ(AdsManager::appOpenExpireTime, start + 4h);
        AdsManager::now = [start, c] { return start + c.age; };
        // Availability follows the age alone, even in rows where the ad is shown regardless.
        EXPECT_EQ(AdsManager::IsAppOpenAdAvailable(), c.age < 4h);
        // The SDK counts shows over all rows, so the difference isolates this one.
        int before = sdk.showsOf(AdFormat::AppOpen);
        c.show();
        EXPECT_EQ(sdk.showsOf(AdFormat::AppOpen) - before, c.shown ? 1 : 0);
        // Closes the ad, if one was shown, before the next row begins.
        sdk.finishShowing();
    }
}

TEST_F(AdsFixture, TheAppOpenAdNeedsItsSwitch) {
    AdsManager::RequestAppOpenAd();
    AdsManager::ShowAppOpenAds_1();
    AdsManager::ShowAppOpenAd();
    EXPECT_EQ(sdk.showsOf(AdFormat::AppOpen), 0);
}

// The number of banners tells creation from reuse: one more after the first request, the same
// after the second, and one more again once the destroy has emptied the manager's pointer.
TEST_F(AdsFixture, BannersAreCreatedOnceHiddenAndAgainAfterTheirDestroy) {
    struct Case {
        const char* where;
        void (*request)();
        void (*show)();
        void (*destroy)();
        std::shared_ptr<BannerView>* view;
        // True only for the top banner, which with bannerAdEnabler on is visible as soon as it is
        // created; the others wait for their show call.
        bool shownOnCreation;
        int width, height;
    };
    AdsManager::bannerAdEnabler = true;
    const Case cases[] = {
        {"top-left", &AdsManager::RequestBannerAdLeft, &AdsManager::ShowBannerLeft,
         &AdsManager::DestroyBannerLeft, &AdsManager::_bannerViewL, false, 320, 50},
        {"top-right", &AdsManager::RequestBannerAdRight, &AdsManager::ShowBannerRight,
         &AdsManager::DestroyBannerRight, &AdsManager::_bannerViewR, false, 320, 50},
        {"top", &AdsManager::RequestBannerAdCenter, &AdsManager::ShowBannerCenter,
         &AdsManager::DestroyBannerCenter, &AdsManager::_bannerViewC, true, 320, 50},
        {"bottom-left", &AdsManager::RequestNativeBannerAd, &AdsManager::ShowBanner2Ad,
         &AdsManager::DestroyNativeAd, &AdsManager::_bannerNativeView, false, 215, 215},
    };
    // The bottom-left banner answers to this switch, the other three to bannerAdEnabler.
    AdsManager::isNativeAdsEnable = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        size_t before = sdk.banners.size();
        c.request();
        ASSERT_EQ(sdk.banners.size(), before + 1);
        auto banner = sdk.banners.back();
        EXPECT_TRUE(banner->loaded);
        EXPECT_EQ(banner->size.width, c.width);
        EXPECT_EQ(banner->size.height, c.height);
        EXPECT_EQ(banner->isShowing(), c.shownOnCreation);
        c.request();  // already there: nothing changes
        EXPECT_EQ(sdk.banners.size(), before + 1);
        EXPECT_EQ(c.view->get(), banner.get());
        c.show();
        EXPECT_TRUE(banner->isShowing());
        c.destroy();
        EXPECT_TRUE(banner->destroyed);
        EXPECT_FALSE(*c.view);
        c.request();
        EXPECT_EQ(sdk.banners.size(), before + 2);
    }
}

// The banners are requested with every switch off, so they exist and only their shows are held
// back. Turning on isNativeAdsEnable alone then frees the bottom-left one.
TEST_F(AdsFixture, BannerShowsNeedTheirSwitches) {
    AdsManager::RequestBannerAdLeft();
    AdsManager::RequestBannerAdCenter();
    AdsManager::RequestNativeBannerAd();
    AdsManager::ShowBannerLeft();
    AdsManager::ShowBannerCenter();
    AdsManager::ShowBanner2Ad();
    for (const auto& b : sdk.banners) EXPECT_FALSE(b->isShowing());
    AdsManager::isNativeAdsEnable = true;
    AdsManager::ShowBanner2Ad();
    EXPECT_TRUE(AdsManager::_bannerNativeView->isShowing());
    AdsManager::HideBanner2Ad();
    EXPECT_FALSE(AdsManager::_bannerNativeView->isShowing());
}

// The switches these shows need are turned on first, so only inEditor can explain what is missing.
// Rewarded and bottom-left requests are skipped outright, while interstitial and app-open ads load
// but are not shown.
TEST_F(AdsFixture, TheDevelopmentBuildSkipsTheOperationsMarkedSo) {
    AdsManager::inEditor = true;
    AdsManager::isInterstitialEnable = AdsManager::isNativeAdsEnable = true;
    AdsManager::isAppOpenEnableOnGameStart = true;
    AdsManager::RequestRewardedAd();
    AdsManager::RequestNativeBannerAd();
    EXPECT_EQ(sdk.loadsOf(AdFormat::Rewarded), 0);
    EXPECT_TRUE(sdk.banners.empty());
    AdsManager::RequestInterstitialAd();  // not marked: it loads
    AdsManager::RequestAppOpenAd();
    AdsManager::ShowInterstitialAd();
    AdsManager::ShowAppOpenAds_1();
    EXPECT_EQ(sdk.loadsOf(AdFormat::Interstitial), 1);
    EXPECT_EQ(sdk.showsOf(AdFormat::Interstitial), 0);
    EXPECT_EQ(sdk.showsOf(AdFormat::AppOpen), 0);
}

}  // namespace
}  // namespace sg::test
