#pragma once
// The game's ad placements. Every call is fire-and-forget: it checks its own switch and
// whether an ad is loaded and otherwise does nothing, so callers never check. Until ads are
// configured for a run, every switch is off.

namespace sg {

class AdsManager {
public:
    static void HideBanner2Ad();
    static void ShowBanner2Ad();
    static void ShowInterstitialAd();
    static void ShowAppOpenAds_1();

    /// The master switch of this run (off until the remote configuration turns it on).
    static bool adsEnabled();
};

}  // namespace sg
