/*
 * Counts down to an offer panel and handles the player's choice on it. When the time is up, update
 * opens the panel and stops the timer; Rewarded or Intersial then lengthens the stored interval,
 * asks for an ad, restarts the timer and closes the panel.
 */
#include "ads/AdstimeHandler_cloth.h"

#include "ads/AdsManager.h"
#include "ads/RewardGrants.h"
#include "core/ModalPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"

namespace sg {

void AdstimeHandler_cloth::describe(ClassBuilder<AdstimeHandler_cloth>& b) {
    b.field("timeRemaining", &AdstimeHandler_cloth::timeRemaining)
        .field("timerIsRunning", &AdstimeHandler_cloth::timerIsRunning)
        .field("increamenttime", &AdstimeHandler_cloth::increamenttime)
        .field("panelads", &AdstimeHandler_cloth::panelads)
        .required()
        .field("poscal", &AdstimeHandler_cloth::poscal)
        .method("Rewarded", &AdstimeHandler_cloth::Rewarded)
        .method("Intersial", &AdstimeHandler_cloth::Intersial)
        .method("RewardCash", &AdstimeHandler_cloth::RewardCash)
        .method("cashadd", &AdstimeHandler_cloth::cashadd);
}

void AdstimeHandler_cloth::onEnable() {
    timerIsRunning = true;
    timeRemaining = keys::offerSeconds.get();
}

void AdstimeHandler_cloth::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        // The step that takes the time to zero or below does not open the panel; the next update
        // does.
        timeRemaining -= Time::deltaTime();
    } else if (!ModalPanel::anyOpen()) {
        // Due: it opens, unless another panel is open (the till in the middle of a sale, the
        // price panel...); then it waits until that one closes.
        if (GameObject* p = panelads.get()) p->setActive(true);
        // Stopped so that the panel is opened once per countdown.
        timerIsRunning = false;
    }
}

// The longer interval is stored, so onEnable starts from it too: with 60 stored and an
// increamenttime of 30, the next waits are 90 and then 120.
void AdstimeHandler_cloth::lengthenInterval() {
    keys::offerSeconds.set(keys::offerSeconds.get() + increamenttime);
    timeRemaining = keys::offerSeconds.get();
}

void AdstimeHandler_cloth::Rewarded() {
    lengthenInterval();
    RewardCash();
    timerIsRunning = true;
    if (GameObject* p = panelads.get()) p->setActive(false);
}

void AdstimeHandler_cloth::RewardCash() {
    // Removing first keeps a single subscription when an earlier offer ended without a reward, so
    // one video does not pay twice.
    AdsManager::_rewardedAdReward -= AdsManager::RewardedAdReward(*this, "cashadd");
    AdsManager::_rewardedAdReward += AdsManager::RewardedAdReward(*this, "cashadd");
    AdsManager::ShowRewardedAd();
}

void AdstimeHandler_cloth::cashadd() {
    // Unsubscribes so that a later rewarded video started elsewhere does not pay this cash again.
    AdsManager::_rewardedAdReward -= AdsManager::RewardedAdReward(*this, "cashadd");
    rewards::addCash(5.0f);
}

void AdstimeHandler_cloth::Intersial() {
    // The interval grows and the panel closes whether or not an interstitial was ready.
    lengthenInterval();
    AdsManager::ShowInterstitialAd();
    timerIsRunning = true;
    if (GameObject* p = panelads.get()) p->setActive(false);
}

}  // namespace sg
