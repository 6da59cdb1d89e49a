#pragma once
// The default ads SDK: serves the game's own house ads. Full-screen ads are drawn over the game
// in a canvas of the persistent scene, with a close control after a few seconds; a rewarded ad
// pays once it has run its time. Banners stand at their corners. Loads always succeed and
// answer in the next frame; initialisation completes in the next frame.

#include "platform/ads/AdsSdk.h"

namespace sg {

class LocalAdsSdk : public AdsSdk {
public:
    /// Seconds before a full-screen ad of this kind may be closed.
    static float runTime(AdFormat format);

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void load(AdFormat format, const std::string& unitId, const AdRequest& request,
              LoadCallback callback) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
};

}  // namespace sg
