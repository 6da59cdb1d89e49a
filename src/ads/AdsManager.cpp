/*
 * Drives the ads from the start of the run to each show call. FetchRemoteConfiguration asks for
 * the switches, ApplyRemoteConfiguration stores them and may call InitilizeAds, and the SDK's
 * completion is queued to start the AdsRequestSend routine. Both the configuration answer and the
 * queued work move on only through update. The handles are static, so any caller can request,
 * show, hide or destroy an ad without holding the component. A full-screen ad asks for its
 * successor when it closes or fails to show, while a banner stays until it is destroyed.
 */
#include "ads/AdsManager.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

namespace {

AdsSdk& sdk() {
    return AdsSdk::current();
}

/// Loads a full-screen placement: the held ad is destroyed first; a loaded ad is kept, and its
/// closed and failed-to-show events request the placement again. A failed load keeps nothing.
void loadFullScreen(AdFormat format, const std::string& unitId, std::shared_ptr<FullScreenAd>& slot,
                    void (*requestAgain)(), bool setsAppOpenExpiry = false) {
    if (slot) {
        slot->destroy();
        slot.reset();
    }
    // The callback holds slot by reference and may run after this function has returned, so slot
    // must outlive the request. The callers here pass static members of AdsManager.
    sdk().load(
        format, unitId, AdRequest{},
        [&slot, format, requestAgain, setsAppOpenExpiry](const std::shared_ptr<FullScreenAd>& ad,
                                                         std::optional<AdError> error) {
            if (error || !ad) {
                // Nothing here asks again after a failed load; the placement waits for the next
                // call of its Request method.
                log::info(std::string("ads: ") + adFormatName(format) +
                          " did not load: " + (error ? error->message : "no ad"));
                return;
            }
            // An answer to an earlier request may still be held; it is not shown again.
            if (slot && slot != ad) slot->destroy();
            slot = ad;
            // The expiry counts from the moment the ad arrives, not from the request or the show:
            // an ad loaded at 10:00 counts as available until just before 14:00.
            if (setsAppOpenExpiry)
                AdsManager::appOpenExpireTime = AdsManager::now() + AdsManager::APPOPEN_TIMEOUT;
            ad->OnAdFullScreenContentClosed = [requestAgain] { requestAgain(); };
            ad->OnAdFullScreenContentFailed = [requestAgain](const AdError&) { requestAgain(); };
        });
}

// The new banner starts loading and is hidden at once, so it stays out of sight until a Show
// method is called. If the SDK gives no view, the handle stays empty and a later request can try
// again.
void createBanner(std::shared_ptr<BannerView>& view, const std::string& unitId, AdSize size,
                  AdPosition position) {
    view = sdk().createBanner(unitId, size, position);
    if (!view) return;
    view->loadAd(AdRequest{});
    view->hide();
}

void destroyBanner(std::shared_ptr<BannerView>& view) {
    if (!view) return;
    view->destroy();
    // The emptied handle is what lets the next request create a new banner, since the Request
    // methods do nothing while one is held.
    view.reset();
}

bool canShow(const std::shared_ptr<FullScreenAd>& ad) {
    return ad && ad->canShowAd();
}

}  // namespace

// The name "AdsRequestSend" leads to startAdsRequestSend, which wraps the coroutine in
// startRoutine. HandleInitCompleteAction calls it by this string, so the two spellings must stay
// the same.
void AdsManager::describe(ClassBuilder<AdsManager>& b) {
    b.method("FetchRemoteConfiguration", &AdsManager::FetchRemoteConfiguration)
        .method("InitilizeAds", &AdsManager::InitilizeAds)
        .method("AdsRequestSend", &AdsManager::startAdsRequestSend);
}

// ---- start-up ----------------------------------------------------------------------------------

RemoteConfigService& AdsManager::configService() {
    // A service given through setConfigService takes precedence. It is held as a plain pointer and
    // not owned, so it must live as long as it is set.
    return s_config ? *s_config : RemoteConfigService::shared();
}

void AdsManager::configureRemoteConfig(const std::string& address,
                                       const std::filesystem::path& dataDir) {
    RemoteConfigService& service = RemoteConfigService::shared();
    service.setAddress(address.empty() ? std::string(ads_settings::kRemoteConfigUrl) : address);
    // An empty data folder gives an empty cache path rather than a bare file name, which would
    // point into the working directory.
    service.setCacheFile(dataDir.empty() ? std::filesystem::path{}
                                         : dataDir / "remote_config.json");
}

AdsManager& AdsManager::createForRun(World& world) {
    GameObject& root = world.persistentScene().createObject("AdsManager");
    return root.addComponent<AdsManager>();
}

void AdsManager::start() {
    FetchRemoteConfiguration();
}

void AdsManager::update() {
    // The configuration's answer and the SDK's main-thread actions arrive here.
    configService().poll();
    sdk().mainThread().drain();
}

void AdsManager::FetchRemoteConfiguration() {
    // The answer may arrive after this component is gone, so the handler keeps a Ref and drops the
    // answer when it no longer resolves. It is added before the fetch begins so that even an
    // immediate answer finds it.
    Ref<AdsManager> self(this);
    configService().addFetchCompleted([self](const ConfigResponse& response) {
        if (AdsManager* m = self.get()) m->ApplyRemoteConfiguration(response);
    });
    configService().FetchConfigs(userAttributes{}, appAttributes{});
}

void AdsManager::ApplyRemoteConfiguration(ConfigResponse configResponse) {
    // Any other origin leaves the switches as they were and does not start the SDK.
    if (configResponse.requestOrigin != ConfigOrigin::Remote) {
        log::info(std::string("ads: configuration from ") +
                  configOriginName(configResponse.requestOrigin) + "; ads stay off");
        return;
    }
    const AppConfig& config = configService().appConfig();
    // The response only tells the origin; the values come from the service's current
    // configuration. A key that is missing or not a boolean reads as false, and the key strings
    // must match the server's spelling exactly, odd spellings included.
    _adsEnabler = config.GetBool("_adsEnabler", false);
    bannerAdEnabler = config.GetBool("Banner_Enabler", false);
    isAppOpenEnableOnGameStart = config.GetBool("Enable_AppOpneOnGameStart", false);
    isInterstitialEnable = config.GetBool("Enable_InterstitialAds", false);
    isNativeAdsEnable = config.GetBool("Enable_NativeAds", false);
    log::info(std::string("ads: configuration from the server; ads ") +
              (_adsEnabler ? "on" : "off"));
    if (_adsEnabler) InitilizeAds();
}

void AdsManager::InitilizeAds() {
    // Set before initialize, so that it already holds when the first ad events come; their
    // handlers replace the shared static handles.
    sdk().setRaiseAdEventsOnMainThread(true);
    Ref<AdsManager> self(this);
    sdk().initialize([self](const InitializationStatus& status) {
        if (AdsManager* m = self.get()) m->HandleInitCompleteAction(status);
    });
    sdk().setAppStateListener(&AdsManager::OnAppStateChanged);
}

void AdsManager::HandleInitCompleteAction(InitializationStatus) {
    Ref<AdsManager> self(this);
    // Queued so that the routine starts when update drains the main-thread actions, not inside the
    // SDK's callback. The Ref is looked up again then, as the component may have gone in between.
    sdk().mainThread().post([self] {
        if (AdsManager* m = self.get()) m->callMethod("AdsRequestSend");
    });
}

void AdsManager::startAdsRequestSend() {
    startRoutine(AdsRequestSend());
}

// Requests are staggered: app-open after about 0.1 s, native banner 0.2, left 0.3, right 0.4,
// centre 0.5, interstitial 0.6 and rewarded 0.7. The rewarded interstitial is not among them.
Routine AdsManager::AdsRequestSend() {
    co_await WaitSeconds{0.1f};
    RequestAppOpenAd();
    co_await WaitSeconds{0.1f};
    RequestNativeBannerAd();
    co_await WaitSeconds{0.1f};
    RequestBannerAdLeft();
    co_await WaitSeconds{0.1f};
    RequestBannerAdRight();
    co_await WaitSeconds{0.1f};
    RequestBannerAdCenter();
    co_await WaitSeconds{0.1f};
    RequestInterstitialAd();
    co_await WaitSeconds{0.1f};
    RequestRewardedAd();
}

void AdsManager::OnAppStateChanged(AppState state) {
    // Nothing follows on the main thread; coming back to the foreground shows no ad.
    sdk().mainThread().post([state] {
        log::debug(std::string("ads: app moved to the ") +
                   (state == AppState::Foreground ? "foreground" : "background"));
    });
}

void AdsManager::resetToStartValues() {
    // Each ad is destroyed through the SDK before its handle is dropped, and an empty handle is
    // passed over.
    for (auto* ad : {&_appOpenAd, &_interstitialAd, &_rewardedInterstitialAd, &_rewardedAd}) {
        if (*ad) (*ad)->destroy();
        ad->reset();
    }
    for (auto* view : {&_bannerViewL, &_bannerViewR, &_bannerViewC, &_bannerNativeView})
        destroyBanner(*view);
    _adsEnabler = bannerAdEnabler = isAppOpenEnableOnGameStart = false;
    isMaxRewardedAdEnable = isRewardEnable = isInterstitialEnable = isNativeAdsEnable = false;
    // The earliest possible time makes IsAppOpenAdAvailable false until a load sets a real expiry.
    appOpenExpireTime = Clock::time_point::min();
    _rewardedAdReward.clear();
    _rewardedInterstitalAdReward.clear();
    inEditor = ads_settings::kEditorBuild;
    now = [] { return Clock::now(); };
}

// ---- app-open ----------------------------------------------------------------------------------

void AdsManager::RequestAppOpenAd() {
    // Passes itself as the follow-up request, so closing one app-open ad loads the next; the last
    // argument makes each load renew the expiry.
    loadFullScreen(AdFormat::AppOpen, _appOpenAdId, _appOpenAd, &RequestAppOpenAd, true);
}

bool AdsManager::IsAppOpenAdAvailable() {
    // The comparison is strict: at the exact expiry time the ad no longer counts as available.
    return canShow(_appOpenAd) && now() < appOpenExpireTime;
}

void AdsManager::ShowAppOpenAds_1() {
    if (inEditor) return;
    // Goes by the switch and the ad's own readiness; the expiry time is looked at in
    // ShowAppOpenAd, not here.
    if (isAppOpenEnableOnGameStart && canShow(_appOpenAd)) _appOpenAd->show();
}

void AdsManager::ShowAppOpenAd() {
    if (inEditor) return;
    if (isAppOpenEnableOnGameStart && canShow(_appOpenAd) && IsAppOpenAdAvailable())
        _appOpenAd->show();
}

// ---- top banners -------------------------------------------------------------------------------

void AdsManager::RequestBannerAdLeft() {
    if (!_bannerViewL)
        createBanner(_bannerViewL, _bannerIdLeft, AdSize::banner(), AdPosition::TopLeft);
}
void AdsManager::RequestBannerAdRight() {
    if (!_bannerViewR)
        createBanner(_bannerViewR, _bannerIdRight, AdSize::banner(), AdPosition::TopRight);
}
void AdsManager::RequestBannerAdCenter() {
    if (_bannerViewC) return;
    createBanner(_bannerViewC, _bannerIdCenter, AdSize::banner(), AdPosition::Top);
    // createBanner has just hidden the view. Unlike the left and right banners, this one is shown
    // straight away, provided bannerAdEnabler is on.
    ShowBannerCenter();
}
void AdsManager::ShowBannerLeft() {
    if (bannerAdEnabler && _bannerViewL) _bannerViewL->show();
}
void AdsManager::ShowBannerRight() {
    if (bannerAdEnabler && _bannerViewR) _bannerViewR->show();
}
void AdsManager::ShowBannerCenter() {
    if (bannerAdEnabler && _bannerViewC) _bannerViewC->show();
}
void AdsManager::HideBannerLeft() {
    if (_bannerViewL) _bannerViewL->hide();
}
void AdsManager::HideBannerRight() {
    if (_bannerViewR) _bannerViewR->hide();
}
void AdsManager::HideBannerCenter() {
    if (_bannerViewC) _bannerViewC->hide();
}
void AdsManager::DestroyBannerLeft() {
    destroyBanner(_bannerViewL);
}
void AdsManager::DestroyBannerRight() {
    destroyBanner(_bannerViewR);
}
void AdsManager::DestroyBannerCenter() {
    destroyBanner(_bannerViewC);
}

// ---- native banner -----------------------------------------------------------------------------

void AdsManager::RequestNativeBannerAd() {
    if (inEditor || _bannerNativeView) return;
    // This placement is an ordinary banner view, 215 by 215 at the bottom left, with its own
    // switch, isNativeAdsEnable, read when it is shown.
    _bannerNativeView =
        sdk().createBanner(_bannerNativeId, AdSize{215, 215}, AdPosition::BottomLeft);
    if (!_bannerNativeView) return;
    _bannerNativeView->loadAd(AdRequest{});
    HideBanner2Ad();
}
void AdsManager::ShowBanner2Ad() {
    if (inEditor) return;
    if (isNativeAdsEnable && _bannerNativeView) _bannerNativeView->show();
}
void AdsManager::HideBanner2Ad() {
    if (inEditor) return;
    if (_bannerNativeView) _bannerNativeView->hide();
}
void AdsManager::DestroyNativeAd() {
    if (inEditor) return;
    destroyBanner(_bannerNativeView);
}

// ---- interstitial and rewarded -----------------------------------------------------------------

void AdsManager::RequestInterstitialAd() {
    // Calling this while an ad is held destroys that ad and loads another, so it is not a harmless
    // repeat as it is with the banners.
    loadFullScreen(AdFormat::Interstitial, _interstitialAdId, _interstitialAd,
                   &RequestInterstitialAd);
}

void AdsManager::ShowInterstitialAd() {
    if (inEditor) return;
    if (isInterstitialEnable && canShow(_interstitialAd)) _interstitialAd->show();
}

void AdsManager::RequestRewardedAd() {
    if (inEditor) return;
    loadFullScreen(AdFormat::Rewarded, _rewardedAdId, _rewardedAd, &RequestRewardedAd);
}

bool AdsManager::rewardedAdReady() {
    return !inEditor && canShow(_rewardedAd);
}

void AdsManager::ShowRewardedAd() {
    if (inEditor) return;
    // The reward goes to whatever is subscribed to _rewardedAdReward when the SDK reports it, so
    // callers subscribe before showing. When no ad can show, the event is not invoked and
    // subscriptions stay in place.
    if (canShow(_rewardedAd)) _rewardedAd->show([] { _rewardedAdReward.invoke(); });
}

void AdsManager::RequestRewardedInterstitialAd() {
    // Start-up does not request this placement, so a caller has to do so before
    // ShowRewardedInterstitialVideo can show anything.
    loadFullScreen(AdFormat::RewardedInterstitial, _rewardedInterstitalAdId,
                   _rewardedInterstitialAd, &RequestRewardedInterstitialAd);
}

void AdsManager::ShowRewardedInterstitialVideo() {
    if (inEditor) return;
    if (canShow(_rewardedInterstitialAd))
        _rewardedInterstitialAd->show([] { _rewardedInterstitalAdReward.invoke(); });
}

}  // namespace sg
