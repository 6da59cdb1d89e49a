// "ShopBuyScene": the story of the first run. The intro flies down the street to the shop for
// sale while a car drives by; then the player walks the checkpoints to the seller in front of
// the shop, they talk the price down, the player buys the shop, the end cutscene pulls back to
// the shop front and the player names the store.

#include "ads/ClearOfTopBanner.h"
#include "frontend/CameraFlight.h"
#include "frontend/CheckPoint_.h"
#include "frontend/DisableObjects_Cloth.h"
#include "frontend/ShopPurchaseHandler.h"
#include "frontend/SimpleParticles.h"
#include "frontend/rotatetyre.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/FirstPersonController.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Camera.h"
#include "scenes/CustomerFigures.h"
#include "scenes/FrontendScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/ShopStreet.h"
#include "scenes/TouchControlsHud.h"

namespace sg {

namespace {

using namespace palette;

constexpr Vec3 kSellerAt{-1.2f, 0.08f, 1.3f};
constexpr Vec3 kPlayerStart{-20.0f, 0.08f, 1.8f};

// Robert, who sells the shop, and Lily, who buys it: dressed as their portraits in the talk.
const CustomerLook kRobert{1.8f,
                           1.12f,
                           Color::rgb(240, 196, 164),
                           Color::rgb(90, 110, 150),
                           Color::rgb(236, 222, 190),
                           Color::rgb(70, 72, 78),
                           Color::rgb(120, 78, 50),
                           Color::rgb(90, 90, 96),
                           HairStyle::Short,
                           TopStyle::Jacket,
                           false,
                           true,
                           true};
const CustomerLook kLily{1.66f,
                         0.9f,
                         Color::rgb(236, 196, 164),
                         Color::rgb(214, 84, 120),
                         Color::rgb(246, 240, 232),
                         Color::rgb(62, 92, 148),
                         Color::rgb(240, 240, 236),
                         Color::rgb(120, 70, 40),
                         HairStyle::Long,
                         TopStyle::Tee,
                         false,
                         false,
                         false};

/// A dialog card over a dimmed screen; `low` puts it in the lower half, clear of the board.
GameObject& storyDialog(GameObject& root, const char* name, Vec2 size, const char* title,
                        GameObject*& outer, bool low = false) {
    GameObject& dim = fullPanel(root, name, Color::rgb(0, 0, 0, low ? 0.2f : 0.45f));
    GameObject& card =
        low ? panel(dim, "Card", anchor::Bottom, {0, -20 - size.y * 0.5f}, size, kPanelLight, 22)
            : panel(dim, "Card", anchor::Center, {0, 0}, size, kPanelLight, 22);
    panel(card, "TitleBar", anchor::Top, {0, 34}, {size.x, 68}, kAccent, 22);
    label(card, "Title", title, anchor::Top, {0, 34}, {size.x - 40, 50}, 32, kText);
    dim.setActive(false);
    outer = &dim;
    return card;
}

/// The car that drives past in the intro, its four tyres spinning.
void buildCar(GameObject& parent) {
    GameObject& car = parent.createChild("Car");
    decorBox(car, "CarBody", {0, 0.55f, 0}, {1.8f, 0.6f, 4.0f}, Color::rgb(60, 120, 200));
    decorBox(car, "CarCabin", {0, 1.05f, -0.2f}, {1.6f, 0.5f, 2.0f}, Color::rgb(180, 210, 230));
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            // The axle turns the tyre on its side; the tyre spins about its own up axis.
            GameObject& axle = car.createChild("Axle");
            axle.setLocalPosition({x, 0.35f, z});
            axle.setLocalRotation(Quat::axisAngle(Vec3::forward(), 90));
            GameObject& tyre = shape(axle, "Tyre", MeshShape::Cylinder, {0, 0, 0},
                                     {0.7f, 0.25f, 0.7f}, Color::rgb(30, 30, 34));
            decorBox(tyre, "Hubcap", {0, 0, 0.3f}, {0.3f, 1.1f, 0.2f}, Color::rgb(200, 200, 206));
            tyre.addComponent<rotatetyre>();
        }
    auto& drive = car.addComponent<CameraFlight>();
    drive.duration = 20.0f;
    drive.points = {{-48, 0, 8.2f}, {-16, 0, 8.2f}, {16, 0, 8.2f}, {80, 0, 8.2f}};
    drive.targets = {{-40, 0, 8.2f}, {-8, 0, 8.2f}, {24, 0, 8.2f}, {88, 0, 8.2f}};
}

/// A portrait card: a simple drawn face over the speaker's name.
GameObject& portrait(GameObject& parent, const char* name, const char* who, Vec2 anchorAt,
                     Vec2 center, Color shirt, Color hair) {
    GameObject& card =
        panel(parent, name, anchorAt, center, {170, 200}, Color::rgb(44, 54, 76), 18);
    panel(card, "Back", anchor::Top, {0, 76}, {140, 130}, Color::rgb(120, 170, 210), 14);
    panel(card, "Shoulders", anchor::Top, {0, 128}, {110, 50}, shirt, 22);
    panel(card, "Hair", anchor::Top, {0, 60}, {76, 70}, hair, 36);
    panel(card, "Face", anchor::Top, {0, 74}, {62, 66}, Color::rgb(236, 196, 164), 31);
    label(card, "Name", who, anchor::Bottom, {0, -22}, {160, 30}, 24, kText);
    return card;
}

GameObject& checkpoint(GameObject& parent, const char* name, Vec3 at, bool talk) {
    GameObject& cp = parent.createChild(name);
    cp.setLocalPosition(at);
    auto& trigger = cp.addComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0, 1.5f, 0};
    trigger.size = {4.0f, 3.0f, 4.0f};
    cp.addComponent<CheckPoint_>().Talk = talk;
    Color glow = talk ? kGreen : kAccent;
    auto& disc = shape(cp, "Ring", MeshShape::Cylinder, {0, 0.03f, 0}, {1.8f, 0.04f, 1.8f}, glow);
    disc.getComponent<MeshRenderer>()->emission = 0.8f;
    auto& beam = shape(cp, "Beam", MeshShape::Cylinder, {0, 1.4f, 0}, {0.08f, 2.8f, 0.08f}, glow);
    beam.getComponent<MeshRenderer>()->emission = 0.9f;
    auto& top = shape(cp, "Top", MeshShape::Sphere, {0, 2.9f, 0}, {0.3f, 0.3f, 0.3f}, glow);
    top.getComponent<MeshRenderer>()->emission = 0.9f;
    return cp;
}

void buildIntro(Scene& s) {
    GameObject& intro = s.createObject("IntroCutscene");
    GameObject& introCam = intro.createChild("IntroCamera");
    introCam.addComponent<Camera>().depth = 3;
    auto& flight = introCam.addComponent<CameraFlight>();
    flight.duration = ShopPurchaseHandler::kIntroSeconds;
    flight.points = {{-44, 14, 14},     {-34, 8, 11},     {-24, 4, 9},     {-14, 2.6f, 6.5f},
                     {-6, 2.2f, 5.5f},  {0, 2.0f, 6.0f},  {3, 2.2f, 5.0f}, {-2, 2.4f, 7.5f},
                     {-10, 2.4f, 6.0f}, {-17, 2.2f, 5.0f}};
    flight.targets = {{-20, 2, 0},         {-12, 2, 0},        {-6, 2, 1},    {0, 2.5f, 0},
                      {0, 2.5f, 0},        {0, 2.6f, 0},       {-1, 1.6f, 1}, {-1.2f, 1.6f, 1.3f},
                      {-1.2f, 1.6f, 1.3f}, {-1.2f, 1.4f, 1.3f}};
    buildCar(intro);
    GameObject& ui = intro.createChild("IntroCanvas");
    ui.addComponent<Canvas>().sortOrder = 5;
    ui.addComponent<UIRect>();
    GameObject& cap = panel(ui, "Caption", anchor::Bottom, {0, -80}, {860, 110},
                            Color::rgb(20, 26, 38, 0.82f), 18);
    label(cap, "Line1", "Maple Lane, early morning", anchor::Center, {0, -20}, {800, 40}, 32,
          kAccent);
    label(cap, "Line2", "The little clothing shop on the corner is for sale. Robert is waiting.",
          anchor::Center, {0, 22}, {820, 34}, 24, kText);
    // The intro's camera and caption go once the walk begins.
    auto& hide = intro.addComponent<DisableObjects_Cloth>();
    hide.offobject = &intro;
    hide.time_ = ShopPurchaseHandler::kIntroSeconds;
}

/// The playable part: the walking player and the checkpoints to the seller.
GameObject& buildPlayable(Scene& s) {
    GameObject& play = s.createObject("PlayableGame");
    GameObject& player = play.createChild("FPSPlayer");
    player.setLocalPosition(kPlayerStart);
    player.setTag("Player");
    auto& capsule = player.addComponent<CapsuleCollider>();
    capsule.center = {0, 0.9f, 0};
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    player.addComponent<Rigidbody>().isKinematic = true;
    GameObject& head = player.createChild("PlayerHead");
    head.setLocalPosition({0, 1.6f, 0});
    head.addComponent<Camera>().depth = 10;
    auto& walker = player.addComponent<FirstPersonController>();
    walker.head = &head;
    walker.setLook(90, 4);  // along the street, towards the shop

    GameObject& route = play.createChild("Route");
    GameObject& cp1 = checkpoint(route, "CheckPoint1", {-14.0f, 0.08f, 1.8f}, false);
    GameObject& cp2 = checkpoint(route, "CheckPoint2", {-7.0f, 0.08f, 1.8f}, false);
    GameObject& cp3 = checkpoint(route, "SellerCheckPoint", {-3.0f, 0.08f, 1.9f}, true);
    cp1.getComponent<CheckPoint_>()->NextPoint = &cp2;
    cp2.getComponent<CheckPoint_>()->NextPoint = &cp3;
    cp2.setActive(false);
    cp3.setActive(false);
    play.setActive(false);
    return play;
}

/// The HUD of the walk: money, objective and the on-screen walking controls.
void buildStoryHud(Scene& s, ShopPurchaseHandler& story) {
    GameObject& hud = canvas(s, "StoryHud", 0);
    GameObject& money = panel(hud, "MoneyChip", anchor::TopLeft, {125, 42}, {210, 58}, kPanel, 16);
    panel(money, "Accent", anchor::Left, {14, 0}, {8, 38}, kGreen, 4);
    label(money, "Caption", "MONEY  $", anchor::TopLeft, {113, 14}, {180, 18}, 14,
          Color::rgb(180, 190, 210), TextAlign::Left);
    story.Dollars = &label(money, "Value", "3000", anchor::TopLeft, {113, 38}, {180, 30}, 26, kText,
                           TextAlign::Left);
    GameObject& objective = panel(hud, "Objective", anchor::Top, {0, 42}, {640, 58}, kPanel, 16);
    label(objective, "Text", "Walk to Robert, the seller, in front of the shop", anchor::Center,
          {0, 0}, {610, 40}, 24, kText);
    objective.addComponent<ClearOfTopBanner>();  // a banner at the top centre would cover it
    story.PreObjective = &objective;
    GameObject& controls = hud.createChild("TouchControls");
    controls.addComponent<UIRect>();
    buildTouchControls(controls);
    for (const char* key : {"KeyE", "KeyT", "KeyP"})
        if (GameObject* k = controls.find(key)) k->setActive(false);
    story.fpsplayer_controlles = &controls;
    hud.setActive(false);
    story.Gameprogressbar = &hud;
}

/// The talk, the buy panel and the naming panel.
void buildStoryPanels(Scene& s, ShopPurchaseHandler& story) {
    GameObject& ui = canvas(s, "StoryCanvas", 10);
    GameObject& talkPanel = ui.createChild("TalkPanel");
    talkPanel.addComponent<UIRect>();
    GameObject& strip = panel(talkPanel, "Strip", anchor::Bottom, {0, -130}, {1200, 230},
                              Color::rgb(20, 26, 38, 0.92f), 24);
    story.sellerimage = &portrait(strip, "SellerPortrait", "Robert", anchor::Left, {105, 0},
                                  Color::rgb(90, 110, 150), Color::rgb(90, 90, 96));
    story.Buyerimage = &portrait(strip, "BuyerPortrait", "Lily", anchor::Right, {-105, 0},
                                 Color::rgb(214, 84, 120), Color::rgb(120, 70, 40));
    story.Talking_txt =
        &label(strip, "TalkText", "", anchor::Center, {0, 0}, {780, 150}, 32, kText);
    talkPanel.setActive(false);
    story.talkingpanel = &talkPanel;

    GameObject* buyOuter = nullptr;
    GameObject& buyCard = storyDialog(ui, "BuyPanel", {560, 340}, "Buy this shop", buyOuter);
    label(buyCard, "Price", "Price: $3000", anchor::Center, {0, -50}, {460, 44}, 30, kTextDark);
    label(buyCard, "Money", "Your savings: $3000", anchor::Center, {0, 0}, {460, 36}, 24,
          Color::rgb(90, 96, 110));
    button(buyCard, "BuyButton", "BUY SHOP", anchor::Center, {0, 96}, {300, 72}, kGreen, &story,
           "BuyShop", 32);
    story.BuyPanel_Shop = buyOuter;

    GameObject* nameOuter = nullptr;
    GameObject& nameCard =
        storyDialog(ui, "ShopNamePanel", {600, 330}, "Name your store", nameOuter, true);
    label(nameCard, "Hint", "It goes on the board over the door.", anchor::Center, {0, -60},
          {520, 34}, 22, Color::rgb(90, 96, 110));
    InputField& field =
        inputField(nameCard, "ShopNameField", "Store name", anchor::Center, {0, 4}, {480, 60});
    field.fontSize = 28;
    field.onValueChanged.addCall(Ref<Component>(&story), "ChangeNameRuntime");
    button(nameCard, "ShopNameConfirm", "Confirm", anchor::Center, {0, 100}, {260, 64}, kGreen,
           &story, "SaveStoreName", 28);
    story.TextedFil = &field;
    story.StoreName_Panel = nameOuter;
}

}  // namespace

void buildShopBuyScene(Scene& s) {
    ShopStreet street = buildShopStreet(s, true, "FOR SALE");
    auto& sign =
        decorBox(*street.root, "ForSaleSign", {-3.6f, 1.75f, 0.04f}, {1.6f, 0.7f, 0.05f}, kRed);
    sign.getComponent<MeshRenderer>()->emission = 0.3f;

    GameObject& storyObj = s.createObject("ShopPurchase");
    auto& story = storyObj.addComponent<ShopPurchaseHandler>();
    story.StoreName = street.board;

    // The seller waits in front of the shop, turned towards the player's way.
    GameObject& people = s.createObject("People");
    GameObject& seller = buildPerson(people, "Seller", kSellerAt, 0, kRobert);
    seller.setLocalRotation(Quat::lookRotation({-1.0f, 0.0f, 0.5f}));
    auto& body = seller.addComponent<CapsuleCollider>();  // the player walks round him
    body.center = {0, 0.9f, 0};
    body.radius = 0.35f;
    body.height = 1.8f;

    buildIntro(s);
    story.PLayAblegame_ = &buildPlayable(s);

    // Confetti over the shop front when it is bought.
    GameObject& confetti = s.createObject("BuyParticles");
    confetti.setLocalPosition({-2.0f, 2.2f, 2.0f});
    confetti.addComponent<SimpleParticles>();
    const Color colors[5] = {kAccent, kGreen, kRed, kBlue, Color::rgb(250, 240, 226)};
    for (int i = 0; i < 60; ++i) {
        auto& bit = decorBox(confetti, "Bit", {0, 0, 0}, {0.12f, 0.12f, 0.04f}, colors[i % 5]);
        bit.getComponent<MeshRenderer>()->emission = 0.5f;
    }
    confetti.setActive(false);
    story.ParticlesObj = &confetti;

    // End: the view pulls back from the door to the whole shop front and its board.
    GameObject& endCut = s.createObject("EndCutscene");
    GameObject& endCam = endCut.createChild("EndCamera");
    endCam.addComponent<Camera>().depth = 20;
    auto& flight = endCam.addComponent<CameraFlight>();
    flight.duration = 6.0f;
    flight.points = {{-1.0f, 2.2f, 3.2f}, {0.0f, 2.6f, 6.0f}, {0.0f, 2.8f, 9.5f}};
    flight.targets = {{-1.2f, 1.6f, 1.3f}, {0.0f, 3.0f, 0.0f}, {0.0f, 3.2f, 0.0f}};
    // The new owner stands by the door (the walking player has no body of her own).
    buildPerson(endCut, "Lily", {-0.4f, 0.08f, 1.6f}, 200, kLily);
    // The sale sign comes down a moment into the end cutscene.
    auto& takeDown = endCut.addComponent<DisableObjects_Cloth>();
    takeDown.offobject = &sign;
    takeDown.time_ = 1.0f;
    endCut.setActive(false);
    story.EndCutscene_ = &endCut;

    // The voice of the talk: seven clips, Lily's and Robert's lines in turn.
    GameObject& voiceObj = s.createObject("TalkVoice");
    story.playtalksound = &voiceObj.addComponent<AudioSource>();
    story.playtalksound->bus = static_cast<int32_t>(AudioBus::Voice);
    story.clipss = {"../voices/line1_lily.wav", "../voices/line2_robert.wav",
                    "../voices/line3_lily.wav", "../voices/line4_robert.wav",
                    "../voices/line5_lily.wav", "../voices/line6_robert.wav",
                    "../voices/line7_lily.wav"};

    buildStoryHud(s, story);
    // The keys walk only while the on-screen controls show: not during the talk with the seller.
    if (GameObject* player = story.PLayAblegame_->find("FPSPlayer"))
        if (auto* walker = player->getComponent<FirstPersonController>())
            walker->controls = story.fpsplayer_controlles;
    buildStoryPanels(s, story);
    buildLoadingOverlay(s, story.LoadingScreen, story.loadingslider);
}

}  // namespace sg
