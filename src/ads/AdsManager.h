#pragma once
// The game's ads. All state is class-wide and lasts for the whole run; every operation is
// fire-and-forget: it checks its own switch and whether an ad is loaded and otherwise does
// nothing, so callers never check. An AdsManager component (one lives in the persistent scene)
// runs the start-up: it fetches the remote configuration and, when a server answer turns the
// master switch on, initialises the ads SDK and requests every placement 0.1 s apart.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSettings.h"
#include "ads/RewardEvent.h"
#include "platform/ads/AdsSdk.h"
#include "platform/net/RemoteConfig.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class World;

class AdsManager : public Behaviour<AdsManager> {
public:
    SG_COMPONENT(AdsManager);
    static void describe(ClassBuilder<AdsManager>& b);

    using Clock = std::chrono::system_clock;
    using RewardedAdReward = RewardCallback;
    using RewardedInterstitialAdReward = RewardCallback;
    struct userAttributes {};
    struct appAttributes {};

    // Switches (from the remote configuration) and the app-open ad's life.
    static inline bool _adsEnabler = false;
    static inline bool bannerAdEnabler = false;
    static inline const Clock::duration APPOPEN_TIMEOUT = std::chrono::hours(4);
    static inline Clock::time_point appOpenExpireTime = Clock::time_point::min();
    static inline bool isAppOpenEnableOnGameStart = false;
    static inline bool isMaxRewardedAdEnable = false;
    static inline bool isRewardEnable = false;
    static inline bool isInterstitialEnable = false;
    static inline bool isNativeAdsEnable = false;

    // Placements: unit ids (build settings) and handles.
    static inline std::string AppId = ads_settings::kAppId;
    static inline std::string _appOpenAdId = ads_settings::kAppOpenUnit;
    static inline std::shared_ptr<FullScreenAd> _appOpenAd;
    static inline std::string _bannerIdLeft = ads_settings::kBannerUnit;
    static inline std::string _bannerIdRight = ads_settings::kBannerUnit;
    static inline std::string _bannerIdCenter = ads_settings::kBannerUnit;
    static inline std::string _bannerNativeId = ads_settings::kNativeBannerUnit;
    static inline std::shared_ptr<BannerView> _bannerViewL;
    static inline std::shared_ptr<BannerView> _bannerViewR;
    static inline std::shared_ptr<BannerView> _bannerViewC;
    static inline std::shared_ptr<BannerView> _bannerNativeView;
    static inline std::string _interstitialAdId = ads_settings::kInterstitialUnit;
    static inline std::shared_ptr<FullScreenAd> _interstitialAd;
    static inline std::string _rewardedInterstitalAdId = ads_settings::kRewardedInterstitialUnit;
    static inline std::shared_ptr<FullScreenAd> _rewardedInterstitialAd;
    static inline std::string _rewardedAdId = ads_settings::kRewardedUnit;
    static inline std::shared_ptr<FullScreenAd> _rewardedAd;

    // Reward events.
    static inline RewardEvent _rewardedAdReward;
    static inline RewardEvent _rewardedInterstitalAdReward;

    /// A development build: the operations marked "not in the editor" do nothing.
    static inline bool inEditor = ads_settings::kEditorBuild;
    /// The local clock the app-open expiry reads (tests move it).
    static inline std::function<Clock::time_point()> now = [] { return Clock::now(); };

    // Start-up.
    void FetchRemoteConfiguration();
    void ApplyRemoteConfiguration(ConfigResponse configResponse);
    void InitilizeAds();
    void HandleInitCompleteAction(InitializationStatus initstatus);
    Routine AdsRequestSend();
    static void OnAppStateChanged(AppState state);

    // App-open.
    static void RequestAppOpenAd();
    static bool IsAppOpenAdAvailable();
    static void ShowAppOpenAds_1();  ///< not in the editor
    static void ShowAppOpenAd();     ///< not in the editor
    // Top banners.
    static void RequestBannerAdLeft();
    static void RequestBannerAdRight();
    static void RequestBannerAdCenter();
    static void ShowBannerLeft();
    static void ShowBannerRight();
    static void ShowBannerCenter();
    static void HideBannerLeft();
    static void HideBannerRight();
    static void HideBannerCenter();
    static void DestroyBannerLeft();
    static void DestroyBannerRight();
    static void DestroyBannerCenter();
    // Native banner (none of these in the editor).
    static void RequestNativeBannerAd();
    static void ShowBanner2Ad();
    static void HideBanner2Ad();
    static void DestroyNativeAd();
    // Interstitial, rewarded video, rewarded interstitial.
    static void RequestInterstitialAd();
    static void ShowInterstitialAd();  ///< not in the editor
    static void RequestRewardedAd();   ///< not in the editor
    static void ShowRewardedAd();      ///< not in the editor
    static void RequestRewardedInterstitialAd();
    static void ShowRewardedInterstitialVideo();  ///< not in the editor

    /// The master switch of this run (off until a server configuration turns it on).
    static bool adsEnabled() { return _adsEnabler; }
    /// Whether a rewarded video can play now (ads on, one loaded).
    static bool rewardedAdReady();
    /// Whether the banner at the top centre of the screen shows now.
    static bool topBannerShowing() { return _bannerViewC && _bannerViewC->isShowing(); }

    /// The configuration service the start-up asks (the run's shared one unless set).
    static RemoteConfigService& configService();
    static void setConfigService(RemoteConfigService* service) { s_config = service; }
    /// Points the run's configuration service at an address (empty: the build setting) and
    /// keeps its cache in the data folder.
    static void configureRemoteConfig(const std::string& address,
                                      const std::filesystem::path& dataDir);
    /// The manager of the run: an object of the persistent scene.
    static AdsManager& createForRun(World& world);
    /// Every class-wide value back to its start value (a new run; tests).
    static void resetToStartValues();

    void start() override;
    void update() override;

private:
    void startAdsRequestSend();
    static inline RemoteConfigService* s_config = nullptr;
};

}  // namespace sg
