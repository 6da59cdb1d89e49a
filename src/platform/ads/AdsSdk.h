#pragma once
// The ads SDK as the game uses it: initialisation, full-screen ads loaded by unit id (app-open,
// interstitial, rewarded, rewarded interstitial) and banner views. One SDK is installed per
// run; without one installed, the local SDK with the game's own house ads serves.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/MainThreadQueue.h"

namespace sg {

/// An ad request. The game's requests carry no targeting and no extras.
struct AdRequest {};

struct AdError {
    std::string message;
};

struct InitializationStatus {};

enum class AdFormat { AppOpen, Interstitial, Rewarded, RewardedInterstitial };
const char* adFormatName(AdFormat format);

enum class AppState { Foreground, Background };

/// A banner's size in the SDK's units (reference pixels of the 1280 x 720 UI here).
struct AdSize {
    int width = 320;
    int height = 50;
    /// The standard banner.
    static AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };

/// A loaded full-screen ad.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool canShowAd() const = 0;
    /// Shows the ad; `onUserEarnedReward` (rewarded kinds) runs when the reward is earned.
    virtual void show(std::function<void()> onUserEarnedReward = {}) = 0;
    virtual void destroy() = 0;

    /// Raised when the player closes the shown ad.
    std::function<void()> OnAdFullScreenContentClosed;
    /// Raised when the ad could not be shown.
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool isShowing() const = 0;
};

using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    /// The installed SDK; the local house-ads SDK when none is installed.
    static AdsSdk& current();
    /// Installs an SDK for the run (null: back to the local one). The caller keeps it alive.
    static void install(AdsSdk* sdk);

    /// Makes ad events arrive on the main thread.
    virtual void setRaiseAdEventsOnMainThread(bool onMainThread) {
        m_eventsOnMainThread = onMainThread;
    }
    bool raisesAdEventsOnMainThread() const { return m_eventsOnMainThread; }
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    /// The app went to the foreground or the background.
    void setAppStateListener(std::function<void(AppState)> listener) {
        m_appStateListener = std::move(listener);
    }
    void notifyAppState(AppState state) {
        if (m_appStateListener) m_appStateListener(state);
    }

    virtual void load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      LoadCallback callback) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;

    /// Actions to run on the main thread in the next frame.
    MainThreadQueue& mainThread() { return m_mainThread; }

protected:
    bool m_eventsOnMainThread = false;
    std::function<void(AppState)> m_appStateListener;
    MainThreadQueue m_mainThread;
};

}  // namespace sg
