#pragma once
// An ads SDK for tests: answers loads at once (or fails them), keeps an ad on screen until told
// that its time has passed, fails shows on command, and keeps a journal of what the game asked.

#include <map>
#include <set>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace sg {

class TestAdsSdk : public AdsSdk {
public:
    class Ad;
    class Banner;

    // Faults, per kind of full-screen ad.
    std::set<AdFormat> failLoads;   ///< loads answer with an error
    std::set<AdFormat> failShows;   ///< shows raise failed-to-show
    std::set<AdFormat> cannotShow;  ///< can-show answers false

    /// What the game asked, in order: "init", "load rewarded #3", "destroy rewarded #3",
    /// "show interstitial #2", "banner create top-left", "banner show top", ...
    std::vector<std::string> journal;
    int initCount = 0;

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void load(AdFormat format, const std::string& unitId, const AdRequest& request,
              LoadCallback callback) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;

    /// The ad on screen, if any.
    std::shared_ptr<Ad> showing() const { return m_showing; }
    /// Time passes on the ad on screen: a rewarded one pays, then the player closes it.
    /// Returns false when no ad is on screen.
    bool finishShowing();
    /// The player closes the ad on screen before it has paid.
    bool closeShowingEarly();

    int loadsOf(AdFormat format) const;
    int showsOf(AdFormat format) const;
    std::vector<std::shared_ptr<Banner>> banners;

    class Ad : public FullScreenAd, public std::enable_shared_from_this<Ad> {
    public:
        Ad(TestAdsSdk& sdk, AdFormat f, int id) : m_sdk(&sdk), m_format(f), m_id(id) {}
        AdFormat format() const override { return m_format; }
        bool canShowAd() const override;
        void show(std::function<void()> onUserEarnedReward) override;
        void destroy() override;
        bool destroyed() const { return m_destroyed; }
        int id() const { return m_id; }
        std::string label() const;

    private:
        friend class TestAdsSdk;
        TestAdsSdk* m_sdk;
        AdFormat m_format;
        int m_id;
        bool m_destroyed = false;
        bool m_shown = false;
        std::function<void()> m_reward;
    };

    class Banner : public BannerView {
    public:
        Banner(TestAdsSdk& sdk, std::string unit, AdSize s, AdPosition p)
            : unitId(std::move(unit)), size(s), position(p), m_sdk(&sdk) {}
        void loadAd(const AdRequest&) override;
        void show() override;
        void hide() override;
        void destroy() override;
        bool isShowing() const override { return visible && !destroyed; }
        std::string unitId;
        AdSize size;
        AdPosition position;
        bool loaded = false;
        bool visible = true;
        bool destroyed = false;

    private:
        TestAdsSdk* m_sdk;
    };

private:
    int m_nextId = 1;
    std::shared_ptr<Ad> m_showing;  ///< the SDK keeps the ad on screen alive
    std::map<AdFormat, int> m_loads, m_shows;
};

}  // namespace sg
