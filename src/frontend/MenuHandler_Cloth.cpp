/*
 * Runs the main menu from its buttons. Panel handlers switch one object on or off, link handlers
 * open a page, and both ways into play end in `loadlevelAsync`: `PLayGame` goes there directly,
 * the tour only after its cutscene. Loading itself is left to the shared loading routine, which is
 * given the menu's screen and slider.
 */
#include "frontend/MenuHandler_Cloth.h"

#include "ads/AdsManager.h"
#include "core/LoadingRoutine.h"
#include "frontend/StoreLinks.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/sys/Links.h"

namespace sg {

namespace {
// An empty reference is skipped, so one unset object does not stop the steps after it.
void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void MenuHandler_Cloth::describe(ClassBuilder<MenuHandler_Cloth>& b) {
    using M = MenuHandler_Cloth;
    // The quoted method names are what controls are bound to; "startcutscene" leads to
    // `beginCutscene`, which starts the routine of that name.
    b.field("MainMenu_Panel", &M::MainMenu_Panel)
        .required()
        .field("ExitPanel", &M::ExitPanel)
        .required()
        .field("Setting_Panel", &M::Setting_Panel)
        .required()
        .field("LoadingScreen", &M::LoadingScreen)
        .required()
        .field("loadingslider", &M::loadingslider)
        .required()
        .field("cutscene_", &M::cutscene_)
        .required()
        .field("camera_obj", &M::camera_obj)
        .required()
        .field("adsrun", &M::adsrun)
        .method("PLayGame", &M::PLayGame)
        .method("startcutscene", &M::beginCutscene)
        .method("ExitPanel_", &M::ExitPanel_)
        .method("Yes_Exit", &M::Yes_Exit)
        .method("No_Exit", &M::No_Exit)
        .method("SettingPanel", &M::SettingPanel)
        .method("SettingPanel_off", &M::SettingPanel_off)
        .method("RateUs", &M::RateUs)
        .method("MoreGames", &M::MoreGames)
        .method("PrivcyPolicy", &M::PrivcyPolicy)
        .method("loadlevelAsync", &M::loadlevelAsync);
}

void MenuHandler_Cloth::awake() {
    AdsManager::HideBanner2Ad();
}

void MenuHandler_Cloth::PLayGame() {
    startRoutine(loadlevelAsync("GamePlay_Manager"));
}

void MenuHandler_Cloth::beginCutscene() {
    startRoutine(startcutscene());
}

Routine MenuHandler_Cloth::startcutscene() {
    // The menu and `camera_obj` are off before the cutscene comes on, and stay off for the 40
    // seconds of the wait.
    setActive(MainMenu_Panel, false);
    setActive(camera_obj, false);
    setActive(cutscene_, true);
    co_await WaitSeconds{kCutsceneSeconds};
    // All in one frame: the load starts, the views swap back and the key is stored.
    startRoutine(loadlevelAsync("GamePlay_Manager"));
    setActive(cutscene_, false);
    setActive(camera_obj, true);
    // Reached only after the full wait, so quitting during the tour leaves the key as it was.
    keys::storySeen.set(1);
}

void MenuHandler_Cloth::ExitPanel_() {
    setActive(ExitPanel, true);
}

void MenuHandler_Cloth::Yes_Exit() {
    // Only asks the world to quit; the panel is not closed here.
    World::current().requestQuit();
}

void MenuHandler_Cloth::No_Exit() {
    setActive(ExitPanel, false);
}

void MenuHandler_Cloth::SettingPanel() {
    setActive(Setting_Panel, true);
}

void MenuHandler_Cloth::SettingPanel_off() {
    setActive(Setting_Panel, false);
}

// Rating from the menu stores nothing: the start scene keeps offering its panel.
void MenuHandler_Cloth::RateUs() {
    Links::open(links::kGamePage);
}

void MenuHandler_Cloth::MoreGames() {
    Links::open(links::kDeveloperPage);
}

void MenuHandler_Cloth::PrivcyPolicy() {
    Links::open(links::kPrivacyPolicy);
}

// Not a coroutine itself: it hands back the routine that `runLoadingRoutine` makes, and the caller
// passes it to `startRoutine`, as `PLayGame` does.
Routine MenuHandler_Cloth::loadlevelAsync(std::string leveltoload) {
    return runLoadingRoutine(LoadingStyle::menu(), LoadingScreen, loadingslider, adsrun,
                             std::move(leveltoload));
}

}  // namespace sg
