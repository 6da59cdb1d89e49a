#include "scenes/CommonClips.h"

#include "platform/anim/Animator.h"

namespace sg {

void registerCommonClips() {
    // The lid swings back about its hinge along x and falls shut again.
    AnimationLibrary::define(kDustbinController, "BinAnimOpen",
                             hingeClip("Lid", Vec3::right(), 0.0f, -70.0f, 0.3f));
    AnimationLibrary::define(kDustbinController, "BinAnimClose",
                             hingeClip("Lid", Vec3::right(), -70.0f, 0.0f, 0.25f));
    // The hands reach down for what is picked up and come back to where they rest.
    AnimationLibrary::define(kHandsController, "PickUpAnimation",
                             dipClip("Hands", {0.0f, -0.12f, 0.05f}, 0.35f));
}

}  // namespace sg
