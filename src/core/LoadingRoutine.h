#pragma once
// The one scene-change routine of the game: a loading overlay whose bar fills over five
// seconds of game time, an ad near the end of the bar, then the real asynchronous load.
// Its owners (gameplay, menu, start and story scenes) differ only in the details below.

#include <string>

#include "platform/object/Ref.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Slider;

struct LoadingStyle {
    enum class Ads {
        HideBannerThenInterstitial,  ///< gameplay and story scenes
        InterstitialThenHideBanner,  ///< main menu
        HideBannerThenAppOpen,       ///< start scene
    };
    bool showBanner = true;  ///< show the native banner when the overlay opens
    bool bannerBeforeOverlay = false;
    float adThreshold = 0.8f;  ///< the ad comes once the bar is above this
    Ads ads = Ads::HideBannerThenInterstitial;

    static LoadingStyle gameplay() { return {}; }
    static LoadingStyle menu() { return {true, false, 0.8f, Ads::InterstitialThenHideBanner}; }
    static LoadingStyle startScene() { return {false, false, 0.8f, Ads::HideBannerThenAppOpen}; }
    static LoadingStyle story() { return {true, true, 0.9f, Ads::HideBannerThenInterstitial}; }
};

/// The routine; `adsrun` is the owner's flag (the routine is dropped with its owner, so the
/// reference never outlives it).
Routine runLoadingRoutine(LoadingStyle style, Ref<GameObject> loadingScreen, Ref<Slider> slider,
                          bool& adsrun, std::string leveltoload);

}  // namespace sg
