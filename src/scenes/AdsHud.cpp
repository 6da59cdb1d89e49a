/*
 * Builds the screen controls that offer a video for a reward: two pills on the HUD and a timed
 * offer card. Each accept button is created without a call of its own and then gets a video
 * control component, which receives the press and holds the target and method to use. That
 * component also holds the caption and the images and texts to grey when no video can play.
 * Methods are named by text, so the compiler does not check them against their targets.
 */
#include "scenes/AdsHud.h"

#include "ads/AdstimeHandler_cloth.h"
#include "ads/VideoControl.h"
#include "ads/VideoRewards.h"
#include "scenes/SceneKit.h"

namespace sg {

using namespace palette;

namespace {

/// A pill control with a round icon badge on its left and a two-line caption.
Button& rewardPill(GameObject& parent, const std::string& name, const std::string& title,
                   const std::string& caption, const std::string& icon, Vec2 center, Color color,
                   Component& target, const std::string& method) {
    // Positions are centers: the badge spans 9 to 55 from the left edge, and the texts, 140 wide
    // around 128, start at 58.
    const Vec2 size{210, 60};
    Button& b = button(parent, name, "", anchor::TopLeft, center, size, kPanel, nullptr, {});
    GameObject& o = *b.gameObject();
    // A corner radius of 23, half of the 46 sides, makes the badge a circle.
    GameObject& badge = panel(o, "Badge", anchor::Left, {32, 0}, {46, 46}, color, 23);
    panel(badge, "Icon", anchor::Center, {0, 0}, {28, 28}, kText, 0).getComponent<Image>()->icon =
        icon;
    Text& heading =
        label(o, "Title", title, anchor::TopLeft, {128, 22}, {140, 28}, 24, kText, TextAlign::Left);
    Text& line = label(o, "Caption", caption, anchor::TopLeft, {128, 44}, {140, 18}, 14,
                       Color::rgb(180, 190, 210), TextAlign::Left);
    GameObject& tag = panel(o, "VideoTag", anchor::TopRight, {-20, 14}, {30, 18}, kAccent, 6);
    label(tag, "Text", "AD", anchor::Center, {0, 0}, {30, 16}, 12, kTextDark);
    // The caption doubles as the notice, so it is passed separately from the heading, which only
    // greys.
    videoControl(b, target, method, line, "no video right now",
                 {badge.getComponent<Image>(), tag.getComponent<Image>()}, {&heading});
    return b;
}

}  // namespace

VideoControl& videoControl(Button& b, Component& target, const std::string& method, Text& caption,
                           const std::string& unavailable, std::vector<Ref<Image>> greyImages,
                           std::vector<Ref<Text>> greyTexts) {
    auto& control = b.gameObject()->addComponent<VideoControl>();
    control.target = &target;
    control.operation = method;
    control.caption = &caption;
    // The caption must already hold its normal text here, since this copy is what the control
    // keeps as the ready wording.
    control.readyText = caption.text;
    control.unavailableText = unavailable;
    control.greyImages = std::move(greyImages);
    control.greyTexts = std::move(greyTexts);
    // The press goes to the control rather than straight to the target, so the control decides
    // what happens when no video is available.
    b.onClick.addCall(&control, "press");
    return control;
}

GameObject& buildRewardControls(GameObject& canvas, VideoRewards& rewards) {
    GameObject& group = canvas.createChild("RewardControls");
    group.addComponent<UIRect>();
    rewardPill(group, "RewardCashButton", "+ $10", "watch a video", "cash", {125, 148}, kGreen,
               rewards, "RewardCash");
    // The centers lie 68 apart and each pill is 60 high, which leaves a gap of 8.
    rewardPill(group, "RewardEnergyButton", "+ 3", "energy for a video", "star", {125, 216}, kBlue,
               rewards, "RewardEnergy");
    return group;
}

GameObject& buildOfferPanel(GameObject& canvas, AdstimeHandler_cloth& timer) {
    GameObject& dim = fullPanel(canvas, "OfferPanel", kShadow);
    GameObject& card = panel(dim, "Card", anchor::Center, {0, 0}, {560, 380}, kPanelLight, 22);
    panel(card, "TitleBar", anchor::Top, {0, 34}, {560, 68}, kAccent, 22);
    label(card, "Title", "Special offer", anchor::Top, {0, 34}, {520, 50}, 32, kText);

    GameObject& coin = panel(card, "Coin", anchor::Center, {0, -62}, {92, 92}, kGreen, 46);
    panel(coin, "Icon", anchor::Center, {0, 0}, {56, 56}, kText, 0).getComponent<Image>()->icon =
        "cash";
    label(card, "Amount", "$5.00 free cash", anchor::Center, {0, 12}, {480, 40}, 32, kTextDark);
    Text& line = label(card, "Text", "Watch a short video to add it to your till.", anchor::Center,
                       {0, 52}, {500, 30}, 20, Color::rgb(96, 102, 118));
    // Without a video to play, the card says so, the button greys, and a press tells again.
    Button& accept = button(card, "OfferAcceptButton", "Watch video", anchor::Center, {-120, 132},
                            {220, 62}, kGreen, nullptr, {});
    // The line under the amount serves as both caption and answer, so the notice about a missing
    // video and the reply to a press appear in the same place.
    videoControl(accept, timer, "Rewarded", line, "No video right now: try again later",
                 {accept.gameObject()->getComponent<Image>()}, {})
        .answer = &line;
    // Declining needs no video, so this button calls the timer directly and never greys.
    button(card, "OfferDeclineButton", "No thanks", anchor::Center, {120, 132}, {220, 62},
           Color::rgb(140, 146, 160), &timer, "Intersial");
    // Hidden only once all its parts are built; whoever shows the offer must activate the returned
    // object.
    dim.setActive(false);
    return dim;
}

}  // namespace sg
