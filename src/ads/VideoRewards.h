#pragma once
// Two reward controls: a rewarded video for 10 dollars, and one for 3 energy.

#include "platform/object/Component.h"

namespace sg {

class VideoRewards : public Behaviour<VideoRewards> {
public:
    SG_COMPONENT(VideoRewards);
    static void describe(ClassBuilder<VideoRewards>& b);

    void RewardCash();
    void cashadd();
    void RewardEnergy();
    void Energyadd();
};

}  // namespace sg
