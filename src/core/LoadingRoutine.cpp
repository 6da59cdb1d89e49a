#include "core/LoadingRoutine.h"

#include "ads/AdsManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {
void showLoadingAds(LoadingStyle::Ads ads) {
    switch (ads) {
        case LoadingStyle::Ads::HideBannerThenInterstitial:
            AdsManager::HideBanner2Ad();
            AdsManager::ShowInterstitialAd();
            break;
        case LoadingStyle::Ads::InterstitialThenHideBanner:
            AdsManager::ShowInterstitialAd();
            AdsManager::HideBanner2Ad();
            break;
        case LoadingStyle::Ads::HideBannerThenAppOpen:
            AdsManager::HideBanner2Ad();
            AdsManager::ShowAppOpenAds_1();
            break;
    }
}
}  // namespace

Routine runLoadingRoutine(LoadingStyle style, Ref<GameObject> loadingScreen, Ref<Slider> slider,
                          bool& adsrun, std::string leveltoload) {
    if (style.showBanner && style.bannerBeforeOverlay) AdsManager::ShowBanner2Ad();
    if (GameObject* screen = loadingScreen.get()) screen->setActive(true);
    if (style.showBanner && !style.bannerBeforeOverlay) AdsManager::ShowBanner2Ad();

    const int fillTime = 5;
    float elapsed = 0.0f;
    do {
        float dt = Time::deltaTime();
        if (Slider* s = slider.get()) {
            s->setValue(s->value() + dt / static_cast<float>(fillTime));
            if (s->value() > style.adThreshold && !adsrun) {
                adsrun = true;
                showLoadingAds(style.ads);
            }
        }
        // One frame: each frame adds its own time, so the bar fills in five seconds of game
        // time also when frame times vary (a wait of the last frame's time would skip frames
        // whenever the next one is shorter).
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    } while (elapsed < static_cast<float>(fillTime));

    auto op = World::current().loadSceneAsync(leveltoload);
    while (!op->isDone) co_await NextFrame{};
}

}  // namespace sg
