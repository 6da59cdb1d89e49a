/*
 * Stands in for a real SDK in tests: it writes each request to a journal, counts loads and shows,
 * and draws nothing. Initialisation and loads answer inside the call itself, without the
 * main-thread queue. A shown ad stays pending in m_showing until the test ends it with
 * finishShowing() or closeShowingEarly(). Failures are chosen per format through the sets
 * failLoads, failShows and cannotShow.
 */
#include "platform/ads/TestAdsSdk.h"

namespace sg {

namespace {
const char* where(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "top";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            break;
    }
    return "centre";
}
}  // namespace

void TestAdsSdk::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    ++initCount;
    journal.push_back("init");
    if (onComplete) onComplete(InitializationStatus{});
}

void TestAdsSdk::load(AdFormat format, const std::string&, const AdRequest&,
                      LoadCallback callback) {
    ++m_loads[format];
    // Taken before the outcome is known, so a failed load uses up a number too and the journal's
    // numbers follow the order of loads.
    int id = m_nextId++;
    journal.push_back(std::string("load ") + adFormatName(format) + " #" + std::to_string(id));
    if (!callback) return;
    if (failLoads.count(format)) {
        callback(nullptr, AdError{"no fill"});
        return;
    }
    callback(std::make_shared<Ad>(*this, format, id), std::nullopt);
}

std::shared_ptr<BannerView> TestAdsSdk::createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) {
    journal.push_back(std::string("banner create ") + where(position));
    auto b = std::make_shared<Banner>(*this, unitId, size, position);
    banners.push_back(b);
    return b;
}

bool TestAdsSdk::finishShowing() {
    // The local pointer keeps the ad alive through its callbacks. m_showing is cleared before they
    // run, so a callback that shows the next ad does not have it wiped afterwards.
    auto ad = m_showing;
    if (!ad) return false;
    m_showing.reset();
    if (ad->m_reward) ad->m_reward();
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
    return true;
}

// Ends the ad as if the player left before the end: the closed event is raised but the reward is
// not.
bool TestAdsSdk::closeShowingEarly() {
    auto ad = m_showing;
    if (!ad) return false;
    m_showing.reset();
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
    return true;
}

int TestAdsSdk::loadsOf(AdFormat format) const {
    // A lookup with find() adds no entry, and a format that was never loaded counts as 0.
    auto it = m_loads.find(format);
    return it == m_loads.end() ? 0 : it->second;
}

int TestAdsSdk::showsOf(AdFormat format) const {
    auto it = m_shows.find(format);
    return it == m_shows.end() ? 0 : it->second;
}

std::string TestAdsSdk::Ad::label() const {
    return std::string(adFormatName(m_format)) + " #" + std::to_string(m_id);
}

bool TestAdsSdk::Ad::canShowAd() const {
    // cannotShow steers this answer alone; show() checks failShows instead, so a test can let an
    // ad look ready and still fail.
    return !m_destroyed && !m_shown && !m_sdk->cannotShow.count(m_format);
}

void TestAdsSdk::Ad::show(std::function<void()> onUserEarnedReward) {
    m_sdk->journal.push_back("show " + label());
    // A failed show is in the journal but not in showsOf(), and it leaves m_showing as it was.
    if (m_destroyed || m_shown || m_sdk->failShows.count(m_format)) {
        if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(AdError{"show failed"});
        return;
    }
    m_shown = true;
    ++m_sdk->m_shows[m_format];
    m_reward = std::move(onUserEarnedReward);
    // Shared ownership keeps the ad alive while it is pending, even if the game drops its own
    // pointer.
    m_sdk->m_showing = shared_from_this();
}

void TestAdsSdk::Ad::destroy() {
    m_destroyed = true;
    m_sdk->journal.push_back("destroy " + label());
}

// Banner calls only set flags and write to the journal, with the position as the banner's label.
void TestAdsSdk::Banner::loadAd(const AdRequest&) {
    loaded = true;
    m_sdk->journal.push_back(std::string("banner load ") + where(position));
}
void TestAdsSdk::Banner::show() {
    visible = true;
    m_sdk->journal.push_back(std::string("banner show ") + where(position));
}
void TestAdsSdk::Banner::hide() {
    visible = false;
    m_sdk->journal.push_back(std::string("banner hide ") + where(position));
}
void TestAdsSdk::Banner::destroy() {
    destroyed = true;
    m_sdk->journal.push_back(std::string("banner destroy ") + where(position));
}

}  // namespace sg
