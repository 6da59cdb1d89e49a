/*
 * Draws full-screen ads and banners as object trees in the world's persistent scene. load() hands
 * out an ad object through the main-thread queue; its show() builds the tree with a HouseAdPlayer,
 * which then keeps the time and reports back through the two callbacks that show() gives it.
 * Banners take another path: createBanner() only makes the view, and its loadAd() builds the
 * object. For both, destroy() is final: a destroyed ad cannot be shown and a destroyed banner
 * cannot be loaded again.
 */
#include "platform/ads/LocalAdsSdk.h"

#include "platform/ads/HouseAd.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr Color kBackdrop = Color::rgb(10, 14, 24, 0.94f);
constexpr Color kCard = Color::rgb(28, 36, 56);
constexpr Color kCardLight = Color::rgb(250, 246, 238);
constexpr Color kAccent = Color::rgb(255, 176, 59);
constexpr Color kMuted = Color::rgb(178, 186, 204);
constexpr Color kWhite = Color::rgb(255, 255, 255);
constexpr Color kInk = Color::rgb(40, 44, 56);
constexpr Vec2 kCenter{0.5f, 0.5f};

// `anchor` is a fraction of the parent with y growing downwards, and `center` is the offset of the
// box's middle from that point: {1, 0} with {-56, 56} puts the close button 56 units in from the
// top right corner.
GameObject& box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 center, Vec2 size,
                Color color, float radius) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().place(anchor, center, size);
    auto& img = o.addComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    return o;
}

Text& text(GameObject& parent, const std::string& name, const std::string& s, Vec2 anchor,
           Vec2 center, Vec2 size, float fontSize, Color color) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().place(anchor, center, size);
    auto& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

struct AdCopy {
    const char* headline;
    const char* body;
};

// Both rewarded kinds share the text that promises a reward, which matches the `rewarded` flag set
// in buildFullScreen().
AdCopy copyFor(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial:
            return {"Watch and earn!", "Stay to the end of this message to collect your reward."};
        case AdFormat::AppOpen:
            return {"Welcome back!", "Your shelves are waiting. Open the doors and start selling."};
        case AdFormat::Interstitial:
            break;
    }
    return {"New season, new styles",
            "Shirts, pants, shoes and bags: stock up and dress the town."};
}

/// The full-screen ad on screen; returns its player.
HouseAdPlayer& buildFullScreen(World& world, AdFormat format) {
    GameObject& root = world.persistentScene().createObject("HouseAd");
    // Stays inactive until the tree is complete and the player has its references; the last step
    // switches it on as a whole.
    root.setActive(false);
    // Above the 400 that banners use, so a full-screen ad covers them.
    root.addComponent<Canvas>().sortOrder = 500;
    root.addComponent<UIRect>();
    auto& player = root.addComponent<HouseAdPlayer>();
    player.runTime = LocalAdsSdk::runTime(format);
    player.rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;

    GameObject& back = root.createChild("Backdrop");
    back.addComponent<UIRect>().stretch();
    auto& backImg = back.addComponent<Image>();
    backImg.color = kBackdrop;
    backImg.cornerRadius = 0;

    GameObject& chip = box(back, "AdChip", {0, 0}, {52, 34}, {64, 32}, kAccent, 8);
    text(chip, "Text", "Ad", kCenter, {0, 0}, {60, 30}, 20, kInk);

    GameObject& card = box(back, "Card", kCenter, {0, 0}, {760, 470}, kCard, 26);
    // Spans y 80 to 120 of the card, while the band over it spans 0 to 120. Both have the same
    // colour, so the base fills the band's rounded lower corners and leaves the upper ones round.
    box(card, "BandBase", {0.5f, 0}, {0, 100}, {760, 40}, kAccent, 0);  // square lower corners
    GameObject& band = box(card, "Band", {0.5f, 0}, {0, 60}, {760, 120}, kAccent, 26);
    text(band, "Brand", "Thread & Till", kCenter, {0, -8}, {700, 64}, 52, kInk);
    text(band, "Tagline", "the clothing store", kCenter, {0, 34}, {700, 30}, 22, kInk);

    AdCopy copy = copyFor(format);
    text(card, "Headline", copy.headline, kCenter, {0, -78}, {700, 54}, 40, kWhite);
    text(card, "Body", copy.body, kCenter, {0, -28}, {640, 40}, 22, kMuted);

    const char* icons[] = {"shirt", "pants", "shoe", "bag"};
    const Color tiles[] = {Color::rgb(66, 133, 214), Color::rgb(76, 175, 110),
                           Color::rgb(220, 84, 76), Color::rgb(171, 102, 214)};
    // The centres fall at -195, -65, 65 and 195, symmetric about the card's middle; tiles 104 wide
    // at a step of 130 leave gaps of 26.
    for (int i = 0; i < 4; ++i) {
        GameObject& tile =
            box(card, "Tile" + std::to_string(i), kCenter,
                {-195.0f + 130.0f * static_cast<float>(i), 62}, {104, 104}, tiles[i], 20);
        box(tile, "Icon", kCenter, {0, 0}, {72, 72}, kWhite, 0).getComponent<Image>()->icon =
            icons[i];
    }

    GameObject& track =
        box(card, "Progress", kCenter, {0, 160}, {560, 14}, Color::rgb(60, 70, 94), 7);
    GameObject& fill = box(track, "Fill", kCenter, {0, 0}, {560, 14}, kAccent, 7);
    fill.getComponent<Image>()->filled = true;
    player.progress = fill.getComponent<Image>();
    player.countdown = &text(card, "Countdown", "", kCenter, {0, 192}, {560, 30}, 22, kMuted);

    GameObject& close = box(back, "CloseButton", {1, 0}, {-56, 56}, {64, 64}, kCardLight, 32);
    // The button finds the method by its name, so "Close" has to match the name registered in
    // HouseAdPlayer::describe().
    close.addComponent<Button>().onClick.addCall(Ref<Component>(&player), "Close");
    box(close, "Icon", kCenter, {0, 0}, {34, 34}, kInk, 0).getComponent<Image>()->icon = "close";
    close.setActive(false);
    player.closeButton = &close;
    // A step of zero sets the first countdown text and an empty bar before any frame passes: an
    // interstitial starts at "Close in 3". It must come after runTime, `rewarded` and the
    // references are set.
    player.advance(0.0f);
    root.setActive(true);
    return player;
}

// One ad that can be shown once. It has to be owned by a shared_ptr, as load() makes it, or
// weak_from_this() in show() would give a pointer that never locks and both events would be lost.
class LocalFullScreenAd : public FullScreenAd,
                          public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    explicit LocalFullScreenAd(AdFormat f) : m_format(f) {}
    AdFormat format() const override { return m_format; }
    bool canShowAd() const override {
        return !m_destroyed && !m_shown && World::currentOrNull() != nullptr;
    }
    void show(std::function<void()> onReward) override {
        if (!canShowAd()) {
            if (OnAdFullScreenContentFailed)
                OnAdFullScreenContentFailed(AdError{"the ad cannot be shown now"});
            return;
        }
        // Never reset, so a second show() ends in the failure event, even after the first one was
        // closed.
        m_shown = true;
        HouseAdPlayer& p = buildFullScreen(World::current(), m_format);
        m_player = &p;
        // The player's callbacks hold the ad weakly, so an ad on screen does not keep its handle
        // alive. If the game drops the last pointer meanwhile, the lock fails and neither the
        // reward nor the closed event is raised.
        std::weak_ptr<LocalFullScreenAd> self = weak_from_this();
        p.onReward = [self, onReward] {
            if (auto ad = self.lock(); ad && !ad->m_destroyed && onReward) onReward();
        };
        p.onClose = [self] {
            auto ad = self.lock();
            if (!ad || ad->m_destroyed) return;
            ad->m_player = {};
            if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
        };
    }
    void destroy() override {
        m_destroyed = true;
        // An ad on screen stays until the player closes it; only its events are gone.
        if (HouseAdPlayer* p = m_player.get()) {
            p->onReward = {};
            p->onClose = {};
        }
    }

private:
    AdFormat m_format;
    bool m_shown = false;
    bool m_destroyed = false;
    Ref<HouseAdPlayer> m_player;
};

// Gives the screen point as fractions: x runs from 0 at the left to 1 at the right, y from 0 at
// the top to 1 at the bottom.
Vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 0};
        case AdPosition::TopRight:
            return {1, 0};
        case AdPosition::Bottom:
            return {0.5f, 1};
        case AdPosition::BottomLeft:
            return {0, 1};
        case AdPosition::BottomRight:
            return {1, 1};
        case AdPosition::Center:
            break;
    }
    return {0.5f, 0.5f};
}

// A banner whose wanted visibility is kept apart from its object, so show() and hide() also count
// before loadAd() has built anything. It starts out visible: a loaded banner appears without a
// call to show(). The class removes its scene object only in destroy(), so an owner must call that
// before letting go of the view.
class LocalBannerView : public BannerView {
public:
    LocalBannerView(std::string unitId, AdSize size, AdPosition position)
        : m_unitId(std::move(unitId)), m_size(size), m_position(position) {}
    void loadAd(const AdRequest&) override {
        // A banner that already has its object is not built twice. When there is no world yet,
        // nothing is recorded, so a later loadAd() can still succeed.
        if (m_destroyed || m_root.get()) return;
        World* world = World::currentOrNull();
        if (!world) return;
        GameObject& root = world->persistentScene().createObject("HouseBanner");
        root.addComponent<Canvas>().sortOrder = 400;
        root.addComponent<UIRect>();
        Vec2 a = anchorOf(m_position);
        Vec2 size{static_cast<float>(m_size.width), static_cast<float>(m_size.height)};
        // The banner's edge touches the screen's edge at its anchor.
        Vec2 c{(0.5f - a.x) * size.x, (0.5f - a.y) * size.y};
        // For a 320 x 50 banner at BottomRight the offset is (-160, -25): its middle lies half its
        // size inside the corner, so its right and lower edges meet the screen's.
        GameObject& card = box(root, "Banner", a, c, size, kCard, 10);
        // Tall banners get a brand band, a picture tile and a line of text; the standard height of
        // 50 takes the single-line layout below.
        if (m_size.height >= 120) {
            GameObject& band = box(card, "Band", {0.5f, 0}, {0, 26}, {size.x, 52}, kAccent, 10);
            GameObject& chip = box(band, "AdChip", {0, 0.5f}, {24, 0}, {34, 22}, kInk, 6);
            text(chip, "Text", "Ad", kCenter, {0, 0}, {32, 20}, 14, kWhite);
            text(band, "Brand", "Thread & Till", kCenter, {16, 0}, {size.x - 50, 40}, 24, kInk);
            GameObject& tile =
                box(card, "Tile", kCenter, {0, 6}, {86, 86}, Color::rgb(66, 133, 214), 18);
            box(tile, "Icon", kCenter, {0, 0}, {60, 60}, kWhite, 0).getComponent<Image>()->icon =
                "shirt";
            text(card, "Text", "New styles in store", kCenter, {0, 74}, {size.x - 16, 30}, 20,
                 kWhite);
        } else {
            GameObject& chip = box(card, "AdChip", {0, 0.5f}, {28, 0}, {40, 26}, kAccent, 6);
            text(chip, "Text", "Ad", kCenter, {0, 0}, {38, 24}, 16, kInk);
            text(card, "Text", "Thread & Till: new styles", kCenter, {22, 0}, {size.x - 70, 40}, 20,
                 kWhite);
        }
        // Applies a hide() that came before the load.
        root.setActive(m_visible);
        m_root = &root;
    }
    void show() override {
        m_visible = true;
        if (GameObject* r = m_root.get()) r->setActive(true);
    }
    void hide() override {
        m_visible = false;
        if (GameObject* r = m_root.get()) r->setActive(false);
    }
    void destroy() override {
        m_destroyed = true;
        m_visible = false;
        if (GameObject* r = m_root.get()) {
            if (World* w = World::currentOrNull()) w->destroy(r);
        }
        m_root = {};
    }
    // False before loadAd() and after destroy(), whatever show() was told.
    bool isShowing() const override {
        GameObject* r = m_root.get();
        return r && r->activeSelf();
    }

private:
    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    bool m_visible = true;
    bool m_destroyed = false;
    Ref<GameObject> m_root;
};

}  // namespace

// buildFullScreen() copies this into the player, so for rewarded kinds the same 5 seconds decide
// both the payout and the close control.
float LocalAdsSdk::runTime(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial:
            return 5.0f;
        case AdFormat::AppOpen:
            return 2.0f;
        case AdFormat::Interstitial:
            break;
    }
    return 3.0f;
}

void LocalAdsSdk::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Posted rather than called, so the caller finishes its own setup before the completion
    // arrives.
    mainThread().post([onComplete] {
        if (onComplete) onComplete(InitializationStatus{});
    });
}

void LocalAdsSdk::load(AdFormat format, const std::string&, const AdRequest&,
                       LoadCallback callback) {
    auto ad = std::make_shared<LocalFullScreenAd>(format);
    // The queued action holds the ad until the callback has received it. With an empty callback
    // nobody takes it over, and it goes away together with the action.
    mainThread().post([ad, callback] {
        if (callback) callback(ad, std::nullopt);
    });
}

std::shared_ptr<BannerView> LocalAdsSdk::createBanner(const std::string& unitId, AdSize size,
                                                      AdPosition position) {
    return std::make_shared<LocalBannerView>(unitId, size, position);
}

}  // namespace sg
