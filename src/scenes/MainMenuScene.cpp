// "MainMenu": the title over a view of the shop on its street, the play and tour controls, the
// small controls under them (settings, rate, more games, exit), the exit and settings panels,
// the store tour cutscene and the loading overlay.

#include "frontend/CameraFlight.h"
#include "frontend/MenuHandler_Cloth.h"
#include "platform/object/World.h"
#include "platform/scene/Camera.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/SettingsHud.h"
#include "scenes/ShopStreet.h"
#include "scenes/StoreRoom.h"
#include "scenes/StoreShowcase.h"

namespace sg {

namespace {

using namespace palette;

/// A dialog card centred over a dimmed screen; returns the card, `outer` is the panel to show.
GameObject& menuDialog(GameObject& root, const char* name, Vec2 size, const char* title,
                       GameObject*& outer) {
    GameObject& dim = fullPanel(root, name, Color::rgb(0, 0, 0, 0.55f));
    GameObject& card = panel(dim, "Card", anchor::Center, {0, 0}, size, kPanelLight, 22);
    panel(card, "TitleBar", anchor::Top, {0, 34}, {size.x, 68}, kAccent, 22);
    label(card, "Title", title, anchor::Top, {0, 34}, {size.x - 40, 50}, 32, kText);
    dim.setActive(false);
    outer = &dim;
    return card;
}

/// A point of the store (StoreRoom.h's frame) where the street stands it (ShopStreet.h).
Vec3 inStore(float x, float y, float z) {
    return {x, y + 0.08f, z - (store::kHalfD + store::kWallT)};
}

/// The store tour: in through the door, along the shelves on one side, past the computer, back
/// along the other side and round to the counter, then a last look over the whole store.
void buildTour(Scene& s, MenuHandler_Cloth& menu) {
    GameObject& tour = s.createObject("MenuCutscene");
    auto& cam = tour.addComponent<Camera>();
    cam.depth = 5;
    auto& flight = tour.addComponent<CameraFlight>();
    flight.duration = MenuHandler_Cloth::kCutsceneSeconds;
    // In through the door over its sign (the sign hangs in the middle of the doorway, its top
    // at 1.76; the door is 2.4 high).
    flight.points = {{-3.0f, 2.2f, 9.0f},         {0.5f, 2.1f, 4.0f},
                     inStore(0.4f, 2.1f, 8.6f),   inStore(0.6f, 1.8f, 5.0f),
                     inStore(-2.0f, 1.7f, 0.8f),  inStore(-2.2f, 1.7f, -3.6f),
                     inStore(-0.6f, 1.8f, -5.6f), inStore(2.2f, 1.7f, -4.2f),
                     inStore(2.0f, 1.7f, 0.0f),   inStore(-1.8f, 2.5f, 1.4f)};
    flight.targets = {{0.0f, 2.0f, 0.0f},          inStore(0.0f, 1.6f, 2.0f),
                      inStore(0.0f, 1.4f, -4.0f),  inStore(-5.5f, 1.1f, -1.5f),
                      inStore(-5.5f, 1.0f, -1.5f), inStore(-5.5f, 1.0f, -5.2f),
                      inStore(0.0f, 1.0f, -7.2f),  inStore(5.5f, 1.0f, -5.2f),
                      inStore(4.2f, 1.0f, 4.2f),   inStore(1.5f, 0.8f, -4.0f)};
    GameObject& ui = tour.createChild("TourCanvas");
    ui.addComponent<Canvas>().sortOrder = 5;
    ui.addComponent<UIRect>();
    GameObject& caption =
        panel(ui, "Caption", anchor::Bottom, {0, -70}, {720, 72}, Color::rgb(20, 26, 38, 0.8f), 18);
    label(caption, "Text", "Your store, ready for its first customers", anchor::Center, {0, 0},
          {680, 50}, 28, kText);
    tour.setActive(false);
    menu.cutscene_ = &tour;
}

}  // namespace

void buildMainMenuScene(Scene& s, SceneTemplates& templates, const GameConfig&) {
    // The player's own store on the street: its stock, prices and name as they were left.
    ShopStreet street = buildShopStreet(s, false, "THREAD & TILL");
    street.showcase->priceRecords = templates.prices;
    street.showcase->nameBoards.emplace_back(street.board);

    GameObject& camObj = s.createObject("MenuCamera");
    camObj.setLocalPosition({-8.0f, 2.0f, 10.5f});
    camObj.setLocalRotation(Quat::lookRotation(Vec3{-1.2f, 2.2f, 0} - Vec3{-8.0f, 2.0f, 10.5f}));
    camObj.addComponent<Camera>();

    GameObject& handlerObj = s.createObject("MenuHandler");
    auto& menu = handlerObj.addComponent<MenuHandler_Cloth>();
    menu.camera_obj = &camObj;
    buildTour(s, menu);

    GameObject& ui = canvas(s, "MenuCanvas", 0);
    GameObject& mainPanel = ui.createChild("MainMenuPanel");
    mainPanel.addComponent<UIRect>();
    // The title on a dark band at the left, the controls under it.
    GameObject& band = panel(mainPanel, "TitleBand", anchor::Left, {270, 0}, {540, 720},
                             Color::rgb(20, 26, 38, 0.82f), 0);
    label(band, "Title", "Thread & Till", anchor::Top, {0, 110}, {520, 100}, 72, kAccent);
    label(band, "Subtitle", "Run your own clothing store", anchor::Top, {0, 178}, {500, 40}, 28,
          Color::rgb(214, 220, 232));
    button(band, "PlayButton", "PLAY", anchor::Center, {0, -20}, {380, 104}, kGreen, &menu,
           "PLayGame", 44);
    button(band, "TourButton", "STORE TOUR", anchor::Center, {0, 104}, {380, 76}, kBlue, &menu,
           "startcutscene", 30);
    struct Small {
        const char* name;
        const char* text;
        const char* op;
        Color color;
    };
    const Small smalls[4] = {{"SettingsButton", "Settings", "SettingPanel", kGrey},
                             {"RateButton", "Rate us", "RateUs", kAccentDark},
                             {"MoreGamesButton", "More games", "MoreGames", kGrey},
                             {"ExitButton", "Exit", "ExitPanel_", kRed}};
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0) ? -96.0f : 96.0f;
        const auto row = i / 2;  // two to a row
        float y = 232.0f + static_cast<float>(row) * 76.0f;
        button(band, smalls[i].name, smalls[i].text, anchor::Center, {x, y}, {180, 62},
               smalls[i].color, &menu, smalls[i].op, 24);
    }
    menu.MainMenu_Panel = &mainPanel;

    GameObject* exitOuter = nullptr;
    GameObject& exitCard = menuDialog(ui, "ExitPanel", {520, 300}, "Leave the store?", exitOuter);
    label(exitCard, "Text", "Do you really want to quit?", anchor::Center, {0, -30}, {440, 50}, 26,
          kTextDark);
    button(exitCard, "ExitYes", "Yes", anchor::Center, {-110, 80}, {200, 64}, kRed, &menu,
           "Yes_Exit", 28);
    button(exitCard, "ExitNo", "No", anchor::Center, {110, 80}, {200, 64}, kGreen, &menu, "No_Exit",
           28);
    menu.ExitPanel = exitOuter;

    menu.Setting_Panel = buildSettingsPanel(s).gameObject();

    buildLoadingOverlay(s, menu.LoadingScreen, menu.loadingslider);
}

}  // namespace sg
