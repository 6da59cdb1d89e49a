#pragma once
// The start scene's choice of where a run goes: the story on the very first run, else the main
// menu, after the rate-us panel until the player has rated the game.

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Slider;

class StartScene_Cloth : public Behaviour<StartScene_Cloth> {
public:
    SG_COMPONENT(StartScene_Cloth);
    static void describe(ClassBuilder<StartScene_Cloth>& b);

    Ref<GameObject> LoadingScreen;
    Ref<GameObject> rateUs_Panel;
    Ref<Slider> loadingslider;

    void RateUs();
    void closerateUs();
    Routine loadlevelAsync(std::string leveltoload);

    void awake() override;

private:
    bool adsrun = false;
};

}  // namespace sg
