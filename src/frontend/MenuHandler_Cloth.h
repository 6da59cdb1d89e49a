#pragma once
// The main menu: play, the store tour cutscene, the exit and settings panels, and the links
// (rate the game, more games, privacy policy).

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Slider;

class MenuHandler_Cloth : public Behaviour<MenuHandler_Cloth> {
public:
    SG_COMPONENT(MenuHandler_Cloth);
    static void describe(ClassBuilder<MenuHandler_Cloth>& b);

    /// How long the menu cutscene runs before the game loads.
    static constexpr float kCutsceneSeconds = 40.0f;

    Ref<GameObject> MainMenu_Panel;
    Ref<GameObject> ExitPanel;
    Ref<GameObject> Setting_Panel;
    Ref<GameObject> LoadingScreen;
    Ref<Slider> loadingslider;
    Ref<GameObject> cutscene_;
    Ref<GameObject> camera_obj;

    void PLayGame();
    /// The store tour: flies through the store, then loads the game.
    Routine startcutscene();
    void ExitPanel_();
    void Yes_Exit();
    void No_Exit();
    void SettingPanel();
    void SettingPanel_off();
    void RateUs();
    void MoreGames();
    void PrivcyPolicy();
    Routine loadlevelAsync(std::string leveltoload);

    void awake() override;

private:
    /// What a control bound to "startcutscene" runs: starts the routine on this component.
    void beginCutscene();

    bool adsrun = false;
};

}  // namespace sg
