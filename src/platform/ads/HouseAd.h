#pragma once
// The player of one full-screen house ad on screen: counts the ad's time, pays a rewarded ad
// once it has run its time, and shows the close control when the ad may be closed.

#include <functional>
#include <string>

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Text;
class Image;

class HouseAdPlayer : public Behaviour<HouseAdPlayer> {
public:
    SG_COMPONENT(HouseAdPlayer);
    static void describe(ClassBuilder<HouseAdPlayer>& b);

    float runTime = 5.0f;  ///< seconds before the close control appears (and a reward is paid)
    float elapsed = 0.0f;
    bool rewarded = false;
    bool rewardPaid = false;
    Ref<GameObject> closeButton;
    Ref<Text> countdown;
    Ref<Image> progress;

    std::function<void()> onReward;
    std::function<void()> onClose;

    /// Lets time pass on the ad (the frame's update does this with the frame time).
    void advance(float seconds);
    /// The close control.
    void Close();

    void update() override;
};

}  // namespace sg
