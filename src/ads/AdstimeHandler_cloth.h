#pragma once
// The timed reward offer: counts down while enabled, then opens the offer panel. Accepting plays
// a rewarded video worth 5 dollars, declining plays an interstitial; either answer makes the
// wait before the next offer 10 seconds longer, and the wait is stored ("timeconsume").

#include "platform/object/Component.h"

namespace sg {

class GameObject;

class AdstimeHandler_cloth : public Behaviour<AdstimeHandler_cloth> {
public:
    SG_COMPONENT(AdstimeHandler_cloth);
    static void describe(ClassBuilder<AdstimeHandler_cloth>& b);

    float timeRemaining = 120.0f;
    bool timerIsRunning = false;
    float increamenttime = 10.0f;
    Ref<GameObject> panelads;
    int32_t poscal = 0;

    /// The offer panel's accept control.
    void Rewarded();
    /// The offer panel's decline control.
    void Intersial();
    void RewardCash();
    /// Paid by the rewarded video.
    void cashadd();

    void onEnable() override;
    void update() override;

private:
    void lengthenInterval();
};

}  // namespace sg
