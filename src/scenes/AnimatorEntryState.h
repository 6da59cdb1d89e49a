#pragma once
// The state an animator starts in: played when the object first becomes active, unless
// something has already played a state on the base layer (a customer walks in walking).

#include <string>

#include "platform/object/Component.h"

namespace sg {

class AnimatorEntryState : public Behaviour<AnimatorEntryState> {
public:
    SG_COMPONENT(AnimatorEntryState);
    static void describe(ClassBuilder<AnimatorEntryState>& b);

    std::string state;  ///< played on layer 0 of the object's animator

    void onEnable() override;
};

}  // namespace sg
