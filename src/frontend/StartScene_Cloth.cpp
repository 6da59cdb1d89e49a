/*
 * Picks the next scene in awake, or shows a panel and waits for its answer. The first test wins,
 * so an unseen story is loaded whether or not the game is rated. Both panel answers, like the
 * direct paths, end in loadlevelAsync, which hands the scene name and the overlay fields to
 * runLoadingRoutine.
 */
#include "frontend/StartScene_Cloth.h"

#include "core/LoadingRoutine.h"
#include "frontend/StoreLinks.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/sys/Links.h"

namespace sg {

void StartScene_Cloth::describe(ClassBuilder<StartScene_Cloth>& b) {
    using S = StartScene_Cloth;
    b.field("LoadingScreen", &S::LoadingScreen)
        .field("rateUs_Panel", &S::rateUs_Panel)
        .field("loadingslider", &S::loadingslider)
        .field("adsrun", &S::adsrun)
        .method("RateUs", &S::RateUs)
        .method("closerateUs", &S::closerateUs)
        .method("loadlevelAsync", &S::loadlevelAsync);
}

void StartScene_Cloth::awake() {
    if (keys::storySeen.get() == 0) {
        startRoutine(loadlevelAsync("ShopBuyScene"));
    } else if (keys::rated.get() != 1) {
        if (GameObject* p = rateUs_Panel.get()) p->setActive(true);
    } else {
        startRoutine(loadlevelAsync("MainMenu"));
    }
}

void StartScene_Cloth::RateUs() {
    Links::open(links::kGamePage);
    // Stored as soon as the link is opened, so a later awake skips the panel.
    keys::rated.set(1);
    if (GameObject* p = rateUs_Panel.get()) p->setActive(false);
    startRoutine(loadlevelAsync("MainMenu"));
}

// The panel stays up under the loading overlay.
void StartScene_Cloth::closerateUs() {
    // keys::rated is left alone, so the panel can return next time.
    startRoutine(loadlevelAsync("MainMenu"));
}

Routine StartScene_Cloth::loadlevelAsync(std::string leveltoload) {
    return runLoadingRoutine(LoadingStyle::startScene(), LoadingScreen, loadingslider, adsrun,
                             std::move(leveltoload));
}

}  // namespace sg
