/*
 * Runs the clock of one full-screen ad. Every update() adds the frame time through advance(),
 * which redraws the bar and the countdown; the step that reaches runTime pays a rewarded ad and
 * then reveals the close control. Close() removes the ad's object and reports through onClose.
 */
#include "platform/ads/HouseAd.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Widgets.h"

namespace sg {

void HouseAdPlayer::describe(ClassBuilder<HouseAdPlayer>& b) {
    b.field("runTime", &HouseAdPlayer::runTime)
        .field("elapsed", &HouseAdPlayer::elapsed)
        .field("rewarded", &HouseAdPlayer::rewarded)
        .field("rewardPaid", &HouseAdPlayer::rewardPaid)
        .field("closeButton", &HouseAdPlayer::closeButton)
        .field("countdown", &HouseAdPlayer::countdown)
        .field("progress", &HouseAdPlayer::progress)
        .method("Close", &HouseAdPlayer::Close);
}

void HouseAdPlayer::advance(float seconds) {
    // Taken before the time is added, so the block below runs on the crossing step alone: with
    // runTime 5, going from 4.9 to 5.1 opens the ad, and the next step finds it open.
    bool wasOpen = elapsed >= runTime;
    elapsed += seconds;
    float left = runTime - elapsed;
    if (Image* bar = progress.get()) bar->setFillAmount(runTime > 0 ? elapsed / runTime : 1.0f);
    if (Text* t = countdown.get()) {
        if (left > 0)
            t->text = (rewarded ? "Reward in " : "Close in ") +
                      std::to_string(static_cast<int>(std::ceil(left)));
        else
            t->text = rewarded ? "Reward earned!" : "";
    }
    if (!wasOpen && left <= 0) {
        if (rewarded && !rewardPaid) {
            rewardPaid = true;
            if (onReward) onReward();
        }
        if (GameObject* b = closeButton.get()) b->setActive(true);
    }
}

void HouseAdPlayer::Close() {
    if (elapsed < runTime) return;  // the close control is not there yet
    // Moved out first, so the callback outlives the destroyed object and a repeated Close() has
    // nothing left to call.
    auto done = std::move(onClose);
    onClose = {};
    if (GameObject* o = gameObject()) World::current().destroy(o);
    if (done) done();
}

void HouseAdPlayer::update() {
    advance(Time::deltaTime());
}

}  // namespace sg
