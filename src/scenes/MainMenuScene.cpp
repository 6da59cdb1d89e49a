// "MainMenu": the title, a view of the store front and the play control.

#include "frontend/MenuHandler_Cloth.h"
#include "platform/object/World.h"
#include "platform/scene/Camera.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"

namespace sg {

void buildMainMenuScene(Scene& s, SceneTemplates&, const GameConfig&) {
    // A small street scene behind the menu: the shop front under a warm light.
    decorBox(s, "Street", {0, -0.05f, 0}, {40, 0.1f, 40}, Color::rgb(120, 124, 128));
    decorBox(s, "Pavement", {0, 0.0f, -2}, {40, 0.06f, 3}, Color::rgb(176, 176, 170));
    decorBox(s, "ShopFront", {0, 2.0f, -5}, {10, 4.0f, 0.4f}, Color::rgb(238, 232, 220));
    auto& window = decorBox(s, "ShopWindow", {-2.6f, 1.8f, -4.78f}, {3.0f, 1.8f, 0.05f},
                            Color::rgb(170, 214, 236));
    window.getComponent<MeshRenderer>()->emission = 0.6f;
    auto& door =
        decorBox(s, "ShopDoor", {1.8f, 1.2f, -4.78f}, {1.6f, 2.4f, 0.05f}, Color::rgb(90, 64, 44));
    (void)door;
    decorBox(s, "Awning", {0, 3.3f, -4.3f}, {10.4f, 0.2f, 1.4f}, Color::rgb(214, 84, 76));
    pointLight(s, "Lamp", {0, 5, 2}, Color::rgb(255, 236, 210), 1.2f, 14);

    GameObject& camObj = s.createObject("MenuCamera");
    camObj.setLocalPosition({0, 1.7f, 5});
    camObj.setLocalRotation(Quat::lookRotation(Vec3{0, 1.8f, -5} - Vec3{0, 1.7f, 5}));
    camObj.addComponent<Camera>();

    GameObject& ui = canvas(s, "MenuCanvas", 0);
    GameObject& mainPanel = ui.createChild("MainMenuPanel");
    mainPanel.addComponent<UIRect>();
    label(mainPanel, "Title", "Thread & Till", anchor::Top, {0, 120}, {900, 110}, 84,
          palette::kAccent);
    label(mainPanel, "Subtitle", "Run your own clothing store", anchor::Top, {0, 200}, {700, 44},
          30, palette::kText);

    GameObject& handlerObj = s.createObject("MenuHandler");
    auto& menu = handlerObj.addComponent<MenuHandler_Cloth>();
    button(mainPanel, "PlayButton", "PLAY", anchor::Bottom, {0, -170}, {320, 96}, palette::kGreen,
           &menu, "PLayGame", 40);
    menu.MainMenu_Panel = &mainPanel;
    buildLoadingOverlay(s, menu.LoadingScreen, menu.loadingslider);
}

}  // namespace sg
