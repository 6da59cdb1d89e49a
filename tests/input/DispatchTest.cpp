// The tap dispatch on a small scene: a camera looking down +z at one tapped object (or a body
// with its collider on a child), the hub with the flags the rows read, and a recorder in place of
// the operations the rows call. Also lookobject turning to the camera in use.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CashReceive_Cloth.h"
#include "checkout/purchaseabelproduct_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/ShopOpen_Close.h"
#include "input/InputManager.h"
#include "input/lookobject.h"
#include "ordering/ComputerShop_Cloth.h"
#include "platform/input/InputState.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"
#include "store/ItemPriceManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

using Calls = std::vector<std::string>;
constexpr float kDt = 1.0f / 60.0f;
constexpr Vec2 kCentre{640, 360};  // straight ahead of the tap camera
constexpr Vec2 kSky{640, 2};       // up into the empty sky

// Writes down which row's operation a tap reached, and on which object.
struct TapRecorder : TapTargets {
    Calls calls;
    void note(const char* row, const Component& c) {
        calls.push_back(std::string(row) + " " + c.gameObject()->name());
    }
    void board(GpManager_Cloth& hub) override {
        calls.push_back("board");
        TapTargets::board(hub);  // the hub's own step: open the panel, once
    }
    void counterItem(purchaseabelproduct_Cloth& c) override { note("counterItem", c); }
    void payment(CashReceive_Cloth& c) override { note("payment", c); }
    void shelf(ShelfHandler_Cloth& c) override { note("shelf", c); }
    void pickUp(GpManager_Cloth&) override { calls.push_back("pickUp"); }
    void shopSign(ShopOpen_Close& c) override { note("shopSign", c); }
    void priceTag(ItemPriceManager_Cloth& c) override { note("priceTag", c); }
    void cashTable(CashCounterHandler_Cloth& c) override { note("cashTable", c); }
    void computer(ComputerShop_Cloth& c) override { note("computer", c); }
};

class Dispatch : public ::testing::Test {
protected:
    Dispatch() {
        store = SettingsStore::inMemory();
        Settings::install(store.get());
        world.registerScene("tap", [](Scene&) {});
        world.loadScene("tap");
        world.addSystem(&physics);
        Input::state().beginFrame();
        Input::state().screenSize = {1280, 720};

        // The hub is never woken: only the fields the rows read are used.
        GameObject& hubObj = world.createObject("Hub");
        hubObj.setActive(false);
        hub = &hubObj.addComponent<GpManager_Cloth>();
        GpManager_Cloth::instance = hub;
        GameObject& panel = world.createObject("StoreNamePanel");
        panel.setActive(false);
        hub->StoreName_Panel = &panel;
        GameObject& inView = world.createObject("TagInView");
        inView.setPosition({20, 0, 0});
        tagInView = &inView.addComponent<ItemPriceManager_Cloth>();

        GameObject& camObj = world.createObject("TapCamera");
        camera = &camObj.addComponent<Camera>();
        GameObject& inputObj = world.createObject("TouchInput");
        input = &inputObj.addComponent<InputManager>();
        input->_maincamera = camera;
        input->setTapTargets(&recorder);
        world.tick(kDt);  // start: the dispatch listens from now on
    }
    ~Dispatch() override {
        Input::state().beginFrame();
        Settings::install(nullptr);
    }

    /// A tappable object ahead of the camera.
    GameObject& target(const std::string& tag, const std::string& name = "Target") {
        GameObject& o = world.createObject(name);
        o.setPosition({0, 0, 5});
        o.setTag(tag);
        o.addComponent<BoxCollider>();
        return o;
    }
    /// A rigid body ahead of the camera whose collider sits on a child; returns the child.
    GameObject& bodyWithPart(const std::string& bodyTag, const std::string& partTag) {
        GameObject& body = world.createObject("Body");
        body.setPosition({0, 0, 5});
        body.setTag(bodyTag);
        body.addComponent<Rigidbody>().isKinematic = true;
        GameObject& part = body.createChild("Part");
        part.setTag(partTag);
        part.addComponent<BoxCollider>();
        return part;
    }
    void frame(PointerEvent e) {
        InputState& in = Input::state();
        in.beginFrame();
        in.pointerEvents.push_back(e);
        world.tick(kDt);
        in.beginFrame();
    }
    /// Press and release at a point, one frame each.
    void tap(Vec2 p = kCentre) {
        frame({PointerEvent::Press, 0, p, false});
        frame({PointerEvent::Release, 0, p, false});
    }
    void arm() {
        hub->CurrentPrice_box = tagInView->gameObject();
        tagInView->intract_ = true;
    }

    std::unique_ptr<SettingsStore> store;
    World world;
    PhysicsWorld physics{world};
    TapRecorder recorder;
    GpManager_Cloth* hub = nullptr;
    ItemPriceManager_Cloth* tagInView = nullptr;
    Camera* camera = nullptr;
    InputManager* input = nullptr;
};

enum Parts : unsigned {
    kItem = 1,      // purchaseabelproduct_Cloth
    kMoney = 2,     // CashReceive_Cloth
    kShelf = 4,     // ShelfHandler_Cloth
    kSign = 8,      // ShopOpen_Close
    kTag = 16,      // ItemPriceManager_Cloth
    kCounter = 32,  // CashCounterHandler_Cloth
    kLaptop = 64,   // ComputerShop_Cloth
};

void addParts(GameObject& o, unsigned parts) {
    if (parts & kItem) o.addComponent<purchaseabelproduct_Cloth>();
    if (parts & kMoney) o.addComponent<CashReceive_Cloth>();
    if (parts & kShelf) o.addComponent<ShelfHandler_Cloth>();
    if (parts & kSign) o.addComponent<ShopOpen_Close>();
    if (parts & kTag) o.addComponent<ItemPriceManager_Cloth>();
    if (parts & kCounter) o.addComponent<CashCounterHandler_Cloth>();
    if (parts & kLaptop) o.addComponent<ComputerShop_Cloth>();
}

struct Case {
    const char* what;
    const char* objectTag;  ///< tag of the object with the collider
    const char* bodyTag;    ///< nullptr: no rigid body above the collider
    unsigned parts;         ///< components on the object with the collider
    bool watching;          ///< Watchobjects
    bool carrying;          ///< pickupbox
    Calls expected;
    bool armedAfter;  ///< the price tag in view, armed before the tap
};

TEST_F(Dispatch, EachTagReachesItsRowUnderItsConditions) {
    const Case cases[] = {
        // Not looking at anything interactive: only the counter's objects and the board answer.
        {"shelf, not watching", "Shelf1", nullptr, kShelf, false, false, {}, false},
        {"box, not watching", "canPickUp", nullptr, 0, false, false, {}, false},
        {"sign, not watching", "shopopen", nullptr, kSign, false, false, {}, false},
        {"price tag, not watching", "setitemprice", nullptr, kTag, false, false, {}, false},
        {"cash table, not watching", "cashtabel", nullptr, kCounter, false, false, {}, false},
        {"computer, not watching", "laptop", nullptr, kLaptop, false, false, {}, false},
        {"counter item, not watching",
         "PurchaseFruit",
         nullptr,
         kItem,
         false,
         false,
         {"counterItem Target"},
         false},
        {"payment, not watching",
         "cashreceive",
         nullptr,
         kMoney,
         false,
         false,
         {"payment Target"},
         false},
        {"name board, not watching", "Untagged", "boardname", 0, false, false, {"board"}, false},
        // Looking at it.
        {"each shelf tag", "Shelf4", nullptr, kShelf, true, false, {"shelf Target"}, false},
        {"box", "canPickUp", nullptr, 0, true, false, {"pickUp"}, false},
        {"sign", "shopopen", nullptr, kSign, true, false, {"shopSign Target"}, true},
        {"price tag", "setitemprice", nullptr, kTag, true, false, {"priceTag Target"}, true},
        {"cash table", "cashtabel", nullptr, kCounter, true, false, {"cashTable Target"}, true},
        {"computer", "laptop", nullptr, kLaptop, true, false, {"computer Target"}, true},
        {"something else", "Wall", nullptr, 0, true, false, {}, false},
        // Carrying a box: rows f to i do not act and the tag in view is disarmed.
        {"sign while carrying", "shopopen", nullptr, kSign, true, true, {}, false},
        {"price tag while carrying", "setitemprice", nullptr, kTag, true, true, {}, false},
        {"cash table while carrying", "cashtabel", nullptr, kCounter, true, true, {}, false},
        {"computer while carrying", "laptop", nullptr, kLaptop, true, true, {}, false},
        {"shelf while carrying", "Shelf2", nullptr, kShelf, true, true, {"shelf Target"}, false},
        {"box while carrying", "canPickUp", nullptr, 0, true, true, {"pickUp"}, false},
        // An item on the counter never also pays.
        {"item that is also money",
         "PurchaseFruit",
         nullptr,
         kItem | kMoney,
         true,
         false,
         {"counterItem Target"},
         false},
        // Hit object and hit body: each row reads its own one.
        {"table body over a shelf part",
         "Shelf3",
         "cashtabel",
         kShelf | kCounter,
         true,
         false,
         {"shelf Part", "cashTable Part"},
         true},
        {"computer body, untagged part",
         "Untagged",
         "laptop",
         kLaptop,
         true,
         false,
         {"computer Part"},
         true},
        {"computer tag on the part only", "laptop", "Untagged", kLaptop, true, false, {}, false},
        {"shelf tag on the body only", "Untagged", "Shelf1", kShelf, true, false, {}, false},
        {"board body over a counter item",
         "PurchaseFruit",
         "boardname",
         kItem,
         false,
         false,
         {"board", "counterItem Part"},
         false},
        {"board tag on the part only", "boardname", "Untagged", 0, false, false, {}, false},
        // A tag without its component ends the tap at its row (the tag in view stays armed).
        {"shelf without its shelf", "Shelf1", nullptr, 0, true, false, {}, true},
        {"counter item without its part", "PurchaseFruit", nullptr, 0, true, false, {}, true},
        {"sign without its part", "shopopen", nullptr, 0, true, false, {}, true},
        {"cash table without its part", "cashtabel", nullptr, 0, true, false, {}, true},
        {"price tag without its part", "setitemprice", nullptr, 0, true, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on its own object; the previous one is gone by the end of its frame.
        GameObject& hit = c.bodyTag ? bodyWithPart(c.bodyTag, c.objectTag) : target(c.objectTag);
        addParts(hit, c.parts);
        hub->Watchobjects = c.watching;
        hub->pickupbox = c.carrying;
        hub->saveboard_Name = true;
        arm();
        recorder.calls.clear();
        tap();
        EXPECT_EQ(recorder.calls, c.expected);
        EXPECT_EQ(tagInView->intract_, c.armedAfter);
        GameObject* root = &hit;
        while (root->parent()) root = root->parent();
        world.destroy(root);
        world.tick(kDt);
    }
}

TEST_F(Dispatch, ThePriceTagInViewStaysArmedUntilATapReachesTheEnd) {
    GameObject& priceTag = target("setitemprice", "PriceTag");
    addParts(priceTag, kTag);
    hub->Watchobjects = true;
    hub->CurrentPrice_box = tagInView->gameObject();
    tap();
    EXPECT_TRUE(tagInView->intract_) << "the tap armed the tag in view";
    EXPECT_FALSE(priceTag.getComponent<ItemPriceManager_Cloth>()->intract_);
    EXPECT_EQ(recorder.calls, (Calls{"priceTag PriceTag"}));

    tap(kSky);
    EXPECT_TRUE(tagInView->intract_) << "a miss changes nothing";
    priceTag.setTag("shopopen");
    addParts(priceTag, kSign);
    tap();
    EXPECT_TRUE(tagInView->intract_) << "a tap that stops at the sign leaves it armed";
    priceTag.setTag("Wall");
    tap();
    EXPECT_FALSE(tagInView->intract_) << "a tap that reaches the end disarms it";
}

TEST_F(Dispatch, APriceTagTapWithNoTagInViewDoesNothingAndEnds) {
    GameObject& priceTag = target("setitemprice", "PriceTag");
    addParts(priceTag, kTag);
    hub->Watchobjects = true;
    tap();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(priceTag.getComponent<ItemPriceManager_Cloth>()->intract_);
}

TEST_F(Dispatch, TheBoardOpensItsPanelOnceUntilItMayBeNamedAgain) {
    target("boardname", "Board");
    hub->saveboard_Name = true;
    tap();
    EXPECT_TRUE(hub->StoreName_Panel->activeSelf());
    EXPECT_FALSE(hub->saveboard_Name);
    hub->StoreName_Panel->setActive(false);
    tap();
    EXPECT_FALSE(hub->StoreName_Panel->activeSelf());
    EXPECT_EQ(recorder.calls, (Calls{"board"}));
}

TEST_F(Dispatch, AMissAReleaseAndADisabledManagerDoNothing) {
    GameObject& table = target("cashtabel", "Table");
    addParts(table, kCounter);
    hub->Watchobjects = true;
    arm();
    tap(kSky);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(tagInView->intract_);
    EXPECT_TRUE(hub->Watchobjects);

    frame({PointerEvent::Press, 0, kCentre, false});
    EXPECT_EQ(recorder.calls.size(), 1u);
    frame({PointerEvent::Release, 0, kCentre, false});
    EXPECT_EQ(recorder.calls.size(), 1u) << "the release is not a tap";

    // A press that the UI took never reaches the world.
    frame({PointerEvent::Press, 0, kCentre, true});
    frame({PointerEvent::Release, 0, kCentre, true});
    EXPECT_EQ(recorder.calls.size(), 1u);

    input->setEnabled(false);
    tap();
    EXPECT_EQ(recorder.calls.size(), 1u);
    input->setEnabled(true);
    tap();
    EXPECT_EQ(recorder.calls.size(), 2u);

    // The camera taps are cast from decides what is hit.
    GameObject& side = world.createObject("SideCamera");
    side.setRotation(Quat::axisAngle(Vec3::up(), 90));
    input->_maincamera = &side.addComponent<Camera>();
    tap();
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(Dispatch, TheGameTargetsAreCalledWithoutACrash) {
    input->setTapTargets(nullptr);  // back to the game's operations
    hub->Watchobjects = true;
    const std::pair<const char*, unsigned> targets[] = {
        {"PurchaseFruit", kItem}, {"cashreceive", kMoney}, {"shopopen", kSign},
        {"cashtabel", kCounter},  {"laptop", kLaptop},     {"setitemprice", kTag}};
    for (const auto& [tag, parts] : targets) {
        SCOPED_TRACE(tag);
        GameObject& o = target(tag);
        addParts(o, parts);
        arm();
        tap();
        world.destroy(&o);
        world.tick(kDt);
    }
    EXPECT_TRUE(tagInView->intract_);  // the last tap stopped at the price tag row
}

TEST_F(Dispatch, LookobjectFacesTheCameraInUseFromTheNextFrame) {
    GameObject& walkCam = world.createObject("WalkCamera");
    walkCam.setPosition({0, 0, 10});
    GameObject& counterCam = world.createObject("CounterCamera");
    counterCam.setPosition({10, 0, 0});
    hub->MainPlayer_Camera = &walkCam.addComponent<Camera>();
    hub->cashcountercamera = &counterCam.addComponent<Camera>();
    GameObject& sign = world.createObject("Sign");
    sign.addComponent<lookobject>();

    auto facing = [&](const GameObject& cam) {
        Vec3 to = (cam.position() - sign.position()).normalized();
        Vec3 f = sign.forward();
        return f.x * to.x + f.y * to.y + f.z * to.z;
    };
    Settings::SetInt("checkInCounter", 1);
    world.tick(kDt);
    EXPECT_GT(facing(counterCam), 0.999f);
    Settings::SetInt("checkInCounter", 0);
    world.tick(kDt);
    EXPECT_GT(facing(walkCam), 0.999f);
    // The camera moves: the sign follows it.
    walkCam.setPosition({-10, 5, 0});
    world.tick(kDt);
    EXPECT_GT(facing(walkCam), 0.999f);
    Vec3 up = sign.up();
    EXPECT_GT(up.y, 0.0f) << "the world's up stays up";
}

}  // namespace
}  // namespace sg
