/*
 * Plays a configured animator state when its object is enabled.
 */
#include "scenes/AnimatorEntryState.h"

#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"

namespace sg {

void AnimatorEntryState::describe(ClassBuilder<AnimatorEntryState>& b) {
    b.field("state", &AnimatorEntryState::state);
}

void AnimatorEntryState::onEnable() {
    Animator* animator = getComponent<Animator>();
    // An object without an animator is left alone, and a state already played on layer 0 is kept.
    if (animator && animator->lastState(0).empty()) animator->Play(state);
}

}  // namespace sg
