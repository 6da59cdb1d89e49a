#include "store/PricePanelDone.h"

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"

namespace sg {

void PricePanelDone::describe(ClassBuilder<PricePanelDone>& b) {
    b.field("panel", &PricePanelDone::panel)
        .required()
        .field("hint", &PricePanelDone::hint)
        .required()
        .method("Done", &PricePanelDone::Done)
        .method("Moved", &PricePanelDone::Moved);
}

void PricePanelDone::Done() {
    // A move of the slider at the price step takes the guide to the next step at once: still at
    // it, the slider has not been moved.
    const GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (gm && !tutorialFinished() && gm->atStep(TutorialStep::SetPrice)) {
        setActive(hint, true);
        AudioManager::play(&AudioManager::errormsg);
        return;
    }
    setActive(hint, false);
    setActive(panel, false);
}

void PricePanelDone::Moved() {
    setActive(hint, false);
}

}  // namespace sg
