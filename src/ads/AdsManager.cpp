#include "ads/AdsManager.h"

#include "platform/log/Log.h"

namespace sg {

namespace {
bool g_adsEnabled = false;
}

bool AdsManager::adsEnabled() {
    return g_adsEnabled;
}

void AdsManager::HideBanner2Ad() {
    if (!g_adsEnabled) return;
    log::debug("ads: hide native banner");
}
void AdsManager::ShowBanner2Ad() {
    if (!g_adsEnabled) return;
    log::debug("ads: show native banner");
}
void AdsManager::ShowInterstitialAd() {
    if (!g_adsEnabled) return;
    log::debug("ads: show interstitial");
}
void AdsManager::ShowAppOpenAds_1() {
    if (!g_adsEnabled) return;
    log::debug("ads: show app-open ad");
}

}  // namespace sg
