// The start scene: a title card while the run decides where to go, the rate-us panel for
// returning players, the loading overlay, and the run's audio manager.

#include "frontend/AudioManager.h"
#include "frontend/StartScene_Cloth.h"
#include "platform/object/World.h"
#include "platform/scene/Camera.h"
#include "scenes/AudioSetup.h"
#include "scenes/FrontendScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"

namespace sg {

using namespace palette;

void buildStartScene(Scene& s, World& world) {
    // The audio manager lives from here to the end of the run; a second visit keeps the first.
    if (!AudioManager::Instanced.get()) createAudioManager(world);

    GameObject& camObj = s.createObject("StartCamera");
    auto& cam = camObj.addComponent<Camera>();
    cam.clearColor = Color::rgb(20, 26, 38);

    GameObject& ui = canvas(s, "StartCanvas", 0);
    GameObject& splash = fullPanel(ui, "Splash", Color::rgb(26, 34, 50));
    panel(splash, "Stripe", anchor::Center, {0, -40}, {1280, 190}, Color::rgb(34, 44, 64), 0);
    label(splash, "Title", "Thread & Till", anchor::Center, {0, -62}, {900, 100}, 84, kAccent);
    label(splash, "Subtitle", "Your own clothing store", anchor::Center, {0, 18}, {700, 44}, 30,
          Color::rgb(214, 220, 232));

    GameObject& handlerObj = s.createObject("StartScene");
    auto& start = handlerObj.addComponent<StartScene_Cloth>();

    // The rate-us panel: a card over the dimmed title.
    GameObject& rate = fullPanel(ui, "RateUsPanel", Color::rgb(0, 0, 0, 0.55f));
    GameObject& card = panel(rate, "Card", anchor::Center, {0, 0}, {600, 360}, kPanelLight, 22);
    panel(card, "TitleBar", anchor::Top, {0, 34}, {600, 68}, kAccent, 22);
    label(card, "Title", "Enjoying Thread & Till?", anchor::Top, {0, 34}, {560, 50}, 32, kText);
    label(card, "Stars", "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85",
          anchor::Center, {0, -62}, {400, 60}, 52, kAccent);
    label(card, "Message", "Tell us what you think: a rating helps the store grow.", anchor::Center,
          {0, 4}, {520, 60}, 24, kTextDark);
    button(card, "RateUsButton", "RATE US", anchor::Center, {-130, 110}, {220, 66}, kGreen, &start,
           "RateUs", 28);
    button(card, "RateLaterButton", "LATER", anchor::Center, {130, 110}, {220, 66},
           Color::rgb(120, 128, 146), &start, "closerateUs", 28);
    rate.setActive(false);
    start.rateUs_Panel = &rate;

    buildLoadingOverlay(s, start.LoadingScreen, start.loadingslider);
}

}  // namespace sg
