#include "frontend/MenuHandler_Cloth.h"

#include "core/LoadingRoutine.h"
#include "platform/object/GameObject.h"

namespace sg {

void MenuHandler_Cloth::describe(ClassBuilder<MenuHandler_Cloth>& b) {
    using M = MenuHandler_Cloth;
    b.field("MainMenu_Panel", &M::MainMenu_Panel)
        .field("LoadingScreen", &M::LoadingScreen)
        .field("loadingslider", &M::loadingslider)
        .field("adsrun", &M::adsrun)
        .method("PLayGame", &M::PLayGame)
        .method("loadlevelAsync", &M::loadlevelAsync);
}

void MenuHandler_Cloth::PLayGame() {
    if (GameObject* p = MainMenu_Panel.get()) p->setActive(false);
    startRoutine(loadlevelAsync("GamePlay_Manager"));
}

Routine MenuHandler_Cloth::loadlevelAsync(std::string leveltoload) {
    return runLoadingRoutine(LoadingStyle::menu(), LoadingScreen, loadingslider, adsrun,
                             std::move(leveltoload));
}

}  // namespace sg
