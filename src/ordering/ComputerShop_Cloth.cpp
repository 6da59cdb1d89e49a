/*
 * Opens the stock store on interaction and plays a sound, provided the tutorial allows it. During
 * the tutorial, opening the store also moves the step on to Ordered, so this branch runs once per
 * visit to GoToComputer.
 */
#include "ordering/ComputerShop_Cloth.h"

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "ordering/StoreHandler_Cloth.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"

namespace sg {

void ComputerShop_Cloth::describe(ClassBuilder<ComputerShop_Cloth>& b) {
    b.method("IntractWith_", &ComputerShop_Cloth::IntractWith_);
}

void ComputerShop_Cloth::IntractWith_() {
    StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    const bool finished = tutorialFinished();
    if (gm && gm->atStep(TutorialStep::GoToComputer) && !finished) {
        if (store) store->storeopen();
        gm->goToStep(TutorialStep::Ordered);
    } else if (finished) {
        // After the tutorial the step no longer matters, and it is left unchanged.
        if (store) store->storeopen();
    } else {
        return;  // the tutorial is at another step
    }
    AudioManager::play(&AudioManager::picked_);
}

}  // namespace sg
