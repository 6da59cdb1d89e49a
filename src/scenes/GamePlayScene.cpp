// The gameplay scene "GamePlay_Manager": the store room, the player, the HUD and its panels.

#include <array>

#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/ShopOpen_Close.h"
#include "customers/CustomerHandler_Coth.h"
#include "input/InputManager.h"
#include "input/ProductPickUp_Cloth.h"
#include "ordering/ComputerShop_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/input/FirstPersonController.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/save/SceneSaveManager.h"
#include "platform/scene/Camera.h"
#include "platform/ui/PanelSwitch.h"
#include "scenes/CommonClips.h"
#include "scenes/Decor.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreRoom.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

namespace {

/// Where the carried box rides, in the camera's frame: right of and below the aim. (A throw
/// starts from here, so where a thrown box lands follows from it.)
constexpr Vec3 kHoldPoint{0.6f, -0.76f, 1.35f};

using store::kHalfD;
using store::kHalfW;
using store::kWallT;

// The room (StoreRoom.h): the door is in the front wall (z = 8), the cash counter on the right
// near the front, shelves along the back half. Outside the door, the street.
void buildRoom(Scene& s) {
    GameObject& room = s.createObject("Room");
    store::buildRoom(room, true);
    // The street outside the door, where deliveries are left: the player may step out to fetch
    // them, as far as invisible bounds (rays pass through them) a little way along the street.
    solidBox(room, "Street", {0, -0.06f, kHalfD + 6}, {40, 0.1f, 10}, Color::rgb(120, 124, 128));
    solidBox(room, "Pavement", {0, -0.03f, kHalfD + 1.5f}, {40, 0.06f, 2.6f},
             Color::rgb(176, 176, 170));
    auto bound = [&room](const char* name, Vec3 at, Vec3 size) {
        GameObject& b = room.createChild(name);
        b.setLocalPosition(at);
        b.setLayer(Layers::IgnoreRaycast);
        b.addComponent<BoxCollider>().size = size;
    };
    const float fz = kHalfD + kWallT / 2;
    const float streetFar = kHalfD + 11.0f, streetHalf = 14.0f;
    bound("StreetBoundFar", {0, 1.2f, streetFar}, {streetHalf * 2, 2.4f, 0.2f});
    bound("StreetBoundLeft", {-streetHalf, 1.2f, (fz + streetFar) / 2},
          {0.2f, 2.4f, streetFar - fz});
    bound("StreetBoundRight", {streetHalf, 1.2f, (fz + streetFar) / 2},
          {0.2f, 2.4f, streetFar - fz});
    // A little daylight through the windows; the lamps do most of the lighting, over a dim,
    // warm ambient, so that their pools and the darker corners give the room its depth.
    GameObject& sun = s.createObject("Daylight");
    sun.setLocalRotation(Quat::euler(50, -30, 0));
    auto& l = sun.addComponent<Light>();
    l.type = Light::Directional;
    l.color = Color::rgb(255, 248, 236);
    l.intensity = 0.16f;
    GameObject& ambient = s.createObject("Ambient");
    auto& a = ambient.addComponent<Light>();
    a.type = Light::Ambient;
    a.color = Color::rgb(255, 240, 218);
    a.intensity = 0.2f;
}

GameObject& buildNameBoard(Scene& s) {
    GameObject& board = s.createObject("NameBoard");
    board.setTag("boardname");
    board.setLocalPosition(store::kNameBoardAt);
    board.setLocalRotation(Quat::axisAngle(Vec3::up(), 180));  // faces into the store
    auto& col = board.addComponent<BoxCollider>();
    col.size = {3.6f, 0.7f, 0.12f};
    store::buildNameBoardLook(board);
    return board;
}

/// An arrow that floats above a target during the tutorial.
GameObject& hintArrow(GameObject& parent, const std::string& name, Vec3 at) {
    GameObject& h = parent.createChild(name);
    h.setLocalPosition(at);
    h.setLocalScale({0.7f, 0.7f, 0.7f});
    h.addComponent<Bob>();
    auto& shaft = shape(h, "Shaft", MeshShape::Cylinder, {0, 0.25f, 0}, {0.08f, 0.35f, 0.08f},
                        palette::kAccent);
    shaft.getComponent<MeshRenderer>()->emission = 0.6f;
    auto& head =
        shape(h, "Head", MeshShape::Box, {0, -0.05f, 0}, {0.22f, 0.22f, 0.22f}, palette::kAccent);
    head.setLocalRotation(Quat::euler(45, 0, 45));
    head.getComponent<MeshRenderer>()->emission = 0.6f;
    h.setActive(false);
    return h;
}

}  // namespace

void buildGamePlayScene(Scene& s, SceneTemplates& templates, const GameConfig& config) {
    buildRoom(s);

    GameObject& hubObj = s.createObject("GameManager");
    // The hub is created first so that every other component finds it when it starts.
    auto& gm = hubObj.addComponent<GpManager_Cloth>();

    // The four shelves; only the first answers during the tutorial.
    static constexpr const char* kShelfNames[4] = {"Shelf_1", "Shelf_2", "Shelf_3", "Shelf_4"};
    static constexpr const char* kShelfTags[4] = {"Shelf1", "shelf", "shelf", "shelf"};
    static constexpr const char* kShelfKinds[4] = {"Shirt", "Pant", "Shoes", "Bag"};
    static constexpr const char* kShelfSigns[4] = {"SHIRTS", "PANTS", "SHOES", "BAGS"};
    for (size_t k = 0; k < 4; ++k)
        gm.ShelfManagers[k] =
            &buildShelf(s, kShelfNames[k], kShelfTags[k], kShelfKinds[k], kShelfSigns[k],
                        store::kShelves[k].at, store::kShelves[k].yaw);

    // Cash counter on the right near the door; the cashier stands between it and the wall.
    GameObject& counter = s.createObject("CashCounter");
    counter.setLocalPosition(store::kCounterAt);
    auto& cc = counter.addComponent<BoxCollider>();
    cc.center = {0, 0.55f, 0};
    cc.size = {0.9f, 1.1f, 3.0f};
    counter.addComponent<Outline>();
    store::buildCounterLook(counter);

    GameObject& counterSpot = s.createObject("CashCounterPosition");
    counterSpot.setLocalPosition({5.2f, 0, 4.2f});
    counterSpot.setLocalRotation(Quat::axisAngle(Vec3::up(), -90));

    GameObject& counterPlayer = s.createObject("CashCounterPlayer");
    // Back by the wall and looking down a little: the customer's head and face show under the
    // top of the HUD, the counter's top and what lies on it below them.
    counterPlayer.setLocalPosition({5.55f, 1.72f, 4.2f});
    counterPlayer.setLocalRotation(Quat::euler(15, -90, 0));
    auto& counterCam = counterPlayer.addComponent<Camera>();
    counterCam.depth = 1;
    counterCam.fieldOfView = 55;
    counterPlayer.setActive(false);

    counter.setTag("cashtabel");
    auto& counterHandler = counter.addComponent<CashCounterHandler_Cloth>();

    // The computer desk at the back: one collider over desk and screen, so a look or a tap
    // anywhere on it finds the computer.
    GameObject& desk = s.createObject("ComputerDesk");
    desk.setTag("laptop");
    desk.setLocalPosition(store::kDeskAt);
    auto& deskCol = desk.addComponent<BoxCollider>();
    deskCol.center = {0, 0.71f, 0};
    deskCol.size = {1.8f, 1.42f, 0.8f};
    desk.addComponent<Outline>();
    desk.addComponent<ComputerShop_Cloth>();
    store::buildDeskLook(desk);

    // The dustbin by the counter; its lid opens while the player carries a box and looks at it.
    GameObject& bin = s.createObject("Dustbin");
    bin.setTag("distbin");
    bin.setLocalPosition(store::kBinAt);
    auto& binCol = bin.addComponent<BoxCollider>();
    binCol.center = {0, 0.43f, 0};
    binCol.size = {0.62f, 0.86f, 0.62f};
    bin.addComponent<Outline>();
    bin.addComponent<Animator>().controller = kDustbinController;
    store::buildBinLook(bin);

    // The open/closed sign on the door: a board with an "OPEN" face and a "CLOSED" face, of which
    // one shows at a time. Each tap flips the board round to show the other face.
    AnimationLibrary::define("shopsign", "shopopen_close",
                             hingeClip("Board", Vec3::up(), -180.0f, 0.0f, 0.4f));
    GameObject& sign = s.createObject("ShopSign");
    sign.setTag("shopopen");
    sign.setLocalPosition(store::kSignAt);
    sign.setLocalRotation(Quat::axisAngle(Vec3::up(), 180));
    sign.addComponent<BoxCollider>().size = {0.7f, 0.32f, 0.05f};
    sign.addComponent<Outline>();
    auto& signAnim = sign.addComponent<Animator>();
    signAnim.controller = "shopsign";
    GameObject& signBoard = sign.createChild("Board");
    auto& shopSign = sign.addComponent<ShopOpen_Close>();
    shopSign.OPentxt = Ref<GameObject>(&store::buildSignFace(signBoard, "OPEN", palette::kGreen));
    shopSign.CloseText = Ref<GameObject>(&store::buildSignFace(signBoard, "CLOSED", palette::kRed));
    shopSign.OPentxt->setActive(false);  // closed until the sign starts and shows the store's state
    shopSign.PlayAnimations = Ref<Animator>(&signAnim);

    GameObject& board = buildNameBoard(s);

    // The walking player: the root turns and walks, the head tilts and carries the camera.
    GameObject& player = s.createObject("FPSPlayer");
    player.setLocalPosition({0, 0, 6.2f});
    player.setLocalRotation(Quat::axisAngle(Vec3::up(), 180));
    player.setTag("Player");
    auto& capsule = player.addComponent<CapsuleCollider>();
    capsule.center = {0, 0.9f, 0};
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    auto& body = player.addComponent<Rigidbody>();
    body.isKinematic = true;
    GameObject& head = player.createChild("PlayerHead");
    head.setLocalPosition({0, 1.6f, 0});
    auto& cam = head.addComponent<Camera>();
    auto& walker = player.addComponent<FirstPersonController>();
    walker.head = &head;
    walker.setLook(180, 14);  // a little down, towards the starter box
    // The carried box rides at the lower right of the view, clear of the aim ray.
    GameObject& holdPos = head.createChild("HoldPos");
    holdPos.setLocalPosition(kHoldPoint);
    GameObject& setPos = head.createChild("SetPos");
    setPos.setLocalPosition(kHoldPoint);
    setPos.setLocalRotation(Quat::axisAngle(Vec3::up(), -12));
    // The hands' animator moves the head's "Hands" child when a box is taken.
    GameObject& hands = head.createChild("Hands");
    hands.setLocalPosition(kHoldPoint);
    auto& handsAnim = head.addComponent<Animator>();
    handsAnim.controller = kHandsController;
    auto& carry = head.addComponent<ProductPickUp_Cloth>();
    carry.player = &player;
    carry.holdPos = &holdPos;
    carry.Setpos = &setPos;
    carry.pickAnimations = &handsAnim;

    GameObject& inputObj = s.createObject("TouchInput");
    auto& input = inputObj.addComponent<InputManager>();
    input._maincamera = &cam;

    // Tutorial hints.
    GameObject& hints = s.createObject("TutorialHints");
    // Each hint floats over the target of its step: the starter box, shelf 1, its price tag,
    // the door sign, the counter and the computer.
    Vec3 boxAt = templates.starterBox ? templates.starterBox->position() : Vec3{0, 0.26f, 3.6f};
    GameObject* firstShelf = gm.ShelfManagers[0] ? gm.ShelfManagers[0]->gameObject() : nullptr;
    Vec3 shelfAt = firstShelf ? firstShelf->position() : Vec3{-5.5f, 0, -1.5f};
    GameObject* priceTag = gm.ShelfManagers[0] ? gm.ShelfManagers[0]->PriceTag.get() : nullptr;
    Vec3 tagAt = priceTag ? priceTag->position() : shelfAt + Vec3{0.45f, 0.5f, 1.2f};
    const std::array<Vec3, 6> hintAt = {
        {boxAt + Vec3{0, 0.7f, 0}, shelfAt + Vec3{0.6f, 2.7f, 0}, tagAt + Vec3{0, 0.45f, 0},
         sign.position() + Vec3{0, 0.6f, -0.15f}, counter.position() + Vec3{-0.2f, 1.8f, 0},
         desk.position() + Vec3{0, 2.0f, 0.3f}}};
    for (size_t i = 0; i < hintAt.size(); ++i)
        gm.Tutorialobj.push_back(&hintArrow(hints, "Hint" + std::to_string(i), hintAt[i]));

    GameObject& saveManager = s.createObject("SceneSaveManager");
    // The scene save keeps the boxes in the room and the customers in the store; a save that
    // asks for more than a store ever holds (100 boxes, 8 customers) brings back that many.
    saveManager.addComponent<SceneSaveManager>()
        .keep(
            SaveKind::withComponent("box", "ProductBoxManager_Cloth", FindTemplate::inStore(), 100))
        .keep(SaveKind::withComponent("customer", "SaveCustomerMovement_Cloth",
                                      FindTemplate::under("CustomerTemplates"), 8));
    GameObject& saveComponent = s.createObject("SceneSaveComponent");

    // The price records of the 16 products are the run's (a price set stays set when the store
    // is loaded again).
    gm.Itemprice_ = templates.prices;

    HudRefs hud = buildGameplayHud(s, gm);

    gm.PickUpButton = hud.pickUp;
    gm.thorwbutton = hud.throwBox;
    gm.placebutton = hud.place;
    gm.putbackbutton = hud.putBack;
    gm.LeaveCounter_button = hud.leaveCounter;
    gm.pickedscript = &carry;
    gm.input_touch = &input;
    gm.SetItemPrice_Panel = hud.pricePanel;
    gm.LoadingScreen = hud.loadingScreen;
    gm.loadingslider = hud.loadingBar;
    gm.fpsplayer = &player;
    gm.fpscashcounter_position = &counterSpot;
    gm.CashCouner_Player = &counterPlayer;
    gm.fpsControlls = hud.touchControls;
    gm.MainPlayer_Camera = &cam;
    gm.cashcountercamera = &counterCam;
    gm.CostValue_txt = hud.costText;
    gm.NewPrice_txt = hud.newPriceText;
    gm.MarketPrice_txt = hud.marketPriceText;
    gm.TotalProfit_txt = hud.profitText;
    gm.NewPrice_Slider = hud.priceSlider;
    gm.IconItem = hud.priceIcon;
    gm.Totalcash = hud.cash;
    gm.Objecttxt_ = hud.objective;
    gm.objectives.assign(kObjectiveCount, {});
    for (const auto& [line, text] : std::initializer_list<std::pair<Objective, const char*>>{
             {Objective::OrderPaid, "Order paid: your boxes arrive at the door soon"},
             {Objective::FillShelf, "Open the box and fill the shelf"},
             {Objective::ThrowBoxSetPrice, "Throw the empty box away, then set a price"},
             {Objective::TapPriceTag, "Tap the price tag on the shelf to set a price"},
             {Objective::OpenStore, "Open the store at the sign on the door"},
             {Objective::TakeCounter, "Take the cash counter: tap it"},
             {Objective::ScanItems, "Tap each item on the counter"},
             {Objective::TakePayment, "Take the payment the customer holds out"},
             {Objective::GoToComputer, "Leave the counter and go to the computer"},
             {Objective::WaitForDelivery, "Wait for your delivery at the door"},
             {Objective::ShelvesEmpty, "The shelves are empty: order stock on the computer"},
             {Objective::ServeCustomers, "Serve your customers and keep the shelves full"},
         })
        gm.objectives[static_cast<size_t>(line)] = text;
    gm.mainparent_tutorail = &hints;
    gm.sceneSaveManager = &saveManager;
    gm.sceneSaveComponet = &saveComponent;
    gm.Applebasket = templates.starterBox;
    gm.FillProgress_bar = hud.progressBar;
    gm.levelno = hud.level;
    gm.Energytext = hud.energy;
    gm.bouns_given = hud.bonusPanel;
    gm.Checkoutmsg = hud.checkoutMessage;
    gm.StoreName = board.find("StoreNameText")->getComponent<WorldText>();
    gm.TextedFil = hud.nameField;
    gm.StoreName_Panel = hud.namePanel;
    gm.rateUs_Panel = hud.rateUsPanel;
    gm.Productslocks = hud.productLocks;
    gm.OpenBox_ = hud.openBox;
    gm.CloseBox_ = hud.closeBox;

    buildCounterContent(s, gm, counter, counterHandler);
    buildOrderingContent(s, gm, desk);
    buildCustomerContent(s, gm, config);
    buildAdsContent(s, gm, config);
}

}  // namespace sg
