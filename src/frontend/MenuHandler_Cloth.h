#pragma once
// The main menu. For now it starts the game; settings, links and the cutscene follow.

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Slider;

class MenuHandler_Cloth : public Behaviour<MenuHandler_Cloth> {
public:
    SG_COMPONENT(MenuHandler_Cloth);
    static void describe(ClassBuilder<MenuHandler_Cloth>& b);

    Ref<GameObject> MainMenu_Panel;
    Ref<GameObject> LoadingScreen;
    Ref<Slider> loadingslider;

    void PLayGame();
    Routine loadlevelAsync(std::string leveltoload);

private:
    bool adsrun = false;
};

}  // namespace sg
