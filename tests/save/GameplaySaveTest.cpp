// The scene save in the real gameplay scene: boxes and customers left in the store come back
// when the scene loads again after the tutorial, a walking customer walks on from where it was,
// and a save file that cannot be read leaves a game that starts and saves again.

#include <gtest/gtest.h>

#include <unistd.h>
#include "support/LogCapture.h"

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/GpManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "ordering/PendingOrder.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/persist/GameKeys.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SceneSaveManager.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneParts.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"
#include "support/GameplayWorld.h"

namespace sg {

namespace {

namespace fs = std::filesystem;

using test::logged;
using test::logLines;

// Fixture for saving and loading the real gameplay scene on disk. SetUp gives the test a save
// folder of its own and registers the scene with one extra customer template. playAndPause then
// fills a store, saves it and records where things stood, and a test calls load() again and
// compares. The game's saves go through a writer that finishes later, so code that reads, replaces
// or deletes save files first calls waitForWrites, directly or through fileText.
class GameplaySave : public test::GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        // Process id and test name together keep test processes that run side by side out of one
        // another's saves. Ids can come round again, so the folder is emptied before use.
        dir = fs::temp_directory_path() /
              ("sg-gameplaysave-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        savefile::setFolder(dir);
        test::captureLog(true);
        // With this setting at 1 the scene loads as after the tutorial, which is when saves are
        // restored. The tutorial test sets it to 0 before its second load.
        Settings::SetInt("guideplayer", 1);
        // The gameplay scene, with a shopper's template among the customer templates and an
        // aisle for it to walk down from the door.
        world->registerScene("GamePlay_Manager", [this](Scene& s) {
            buildTemplates(*world, templates);
            buildGamePlayScene(s, templates, GameConfig{});
            addShopper(s);
        });
    }
    void TearDown() override {
        savefile::waitForWrites();  // the game's saves into the folder before it goes
        test::captureLog(false);
        savefile::setFolder({});
        GameplayWorld::TearDown();
        fs::remove_all(dir);
    }

    // The shopper has the parts that walking and saving need but no CustomerAIManager_Cloth, so
    // what it has picked up changes only when a test sets it.
    void addShopper(Scene& s) {
        GameObject& aisle = s.createObject("TestAisle");
        auto& path = aisle.addComponent<WaypointPath>();
        for (int i = 0; i < 5; ++i) {
            GameObject& w = aisle.createChild("W" + std::to_string(i));
            // The waypoints lie at z = 6, 4, 2, 0 and -2. The shopper starts at z = 7, so it walks
            // towards smaller z, and the tests read its progress from that.
            w.setLocalPosition({0, 0, 6.0f - 2.0f * static_cast<float>(i)});
            path.add(w);
        }
        GameObject* holder = nullptr;
        for (const auto& r : s.roots())
            if (r->name() == "CustomerTemplates") holder = r.get();
        // The template hangs under an inactive holder so that it never runs itself; only copies
        // made of it do. If the scene already built the holder, that one is used, because
        // newShopper looks it up by name.
        if (!holder) {
            holder = &s.createObject("CustomerTemplates");
            holder->setActive(false);
        }
        GameObject& root = holder->createChild("TestShopper");
        root.setTag("mainparent");
        root.setLocalPosition({0, 0, 7});
        auto& walkState = root.addComponent<SaveCustomerMovement_Cloth>();
        GameObject& figure = root.createChild("Figure");
        // Figure and follower both start switched off, and the customer's own start-up wakes them.
        // A restored shopper is therefore expected asleep right after loading and awake a few
        // frames later.
        figure.setActive(false);
        auto& walk = figure.addComponent<PathFollower>();
        walk.path = &path;
        walk.speed = 1.0f;
        walk.turnSpeed = 0.0f;
        walk.setEnabled(false);
        // The call is bound by method name. It is what moves currentnode on as the follower
        // reaches waypoints, so without it the saved progress would stay where it began.
        walk.waypointReached.addCall(&walkState, "changemovement");
        walkState.currentcustomer_path = &walk;
        walkState.cuurentcustomer = &figure;
    }

    // Loads the scene and reads the manager afterwards. Take the reference from here again after
    // each load, since it belongs to the scene just built.
    GpManager_Cloth& load() {
        world->loadScene("GamePlay_Manager");
        return *GpManager_Cloth::instance.get();
    }
    // Adding a half rounds to the nearest frame. A quotient of 29.9999 from float division gives
    // 30 frames, where a plain cast would give 29.
    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }

    GameObject& newBox(const std::string& name, int items, bool open, Vec3 at) {
        GameObject* original = nullptr;
        for (const auto& r : world->templates().roots())
            if (r->name() == name) original = r.get();
        EXPECT_NE(original, nullptr) << name;
        GameObject& box = *world->instantiate(*original, at, Quat::axisAngle(Vec3::up(), 40));
        auto& b = *box.getComponent<ProductBoxManager_Cloth>();
        // totalvege_left is the index of the last item, not a count: four items are stored as 3
        // and an empty box as -1.
        b.totalvege_left = items - 1;
        b.boxopen = open;
        return box;
    }
    // The copy becomes a root of the scene and keeps its template's name, and it starts where the
    // template stands, at z = 7.
    GameObject& newShopper() {
        GameObject* original = world->findByName("CustomerTemplates")->find("TestShopper");
        return *world->instantiate(*original, original->position(), original->rotation());
    }
    // Looks at scene roots only, which is where instantiated boxes end up. Objects already marked
    // destroyed can still be in the list and are passed over.
    std::vector<GameObject*> boxes() const {
        std::vector<GameObject*> out;
        for (const auto& r : world->activeScene()->roots())
            if (r->getComponent<ProductBoxManager_Cloth>() && !r->isDestroyed())
                out.push_back(r.get());
        return out;
    }
    // First live root with exactly this name, or null. Customer templates are children of their
    // holder, so a hit on a customer's name is a copy and not the template.
    GameObject* root(std::string_view name) const {
        for (const auto& r : world->activeScene()->roots())
            if (r->name() == name && !r->isDestroyed()) return r.get();
        return nullptr;
    }
    fs::path file() const { return dir / "GamePlay_Manager.json"; }
    /// The save file once the saves handed to the writer are done.
    std::string fileText() const {
        // Without this wait the read could see the previous save, or no file yet.
        savefile::waitForWrites();
        std::string text, error;
        savefile::read(file(), text, error);
        return text;
    }
    std::vector<fs::path> setAside() const {
        std::vector<fs::path> out;
        // A directory_iterator on a missing folder throws, and before the first save there may be
        // no folder, so that case returns an empty list.
        if (!fs::exists(dir)) return out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path());
        return out;
    }
    /// A store after the tutorial with an open box of four pants, an empty starter box and a
    /// shopper two waypoints down the aisle, saved by the pause control.
    void playAndPause() {
        GpManager_Cloth& gm = load();
        newBox("PantBox2", 4, true, {1, 0.3f, 1});
        newBox("Applebasket", 0, false, {-1, 0.3f, 2});
        GameObject& shopper = newShopper();
        // At speed 1 from z = 7 the shopper passes z = 6 after about 1 s and z = 4 after about 3
        // s. After 3.5 s it is between waypoints, near z = 3.5, so a restore that snapped it to a
        // waypoint would show.
        seconds(3.5f);
        auto& walkState = *shopper.getComponent<SaveCustomerMovement_Cloth>();
        ASSERT_EQ(walkState.currentnode, 2) << "two waypoints passed";
        // Set by hand just before saving. Both values differ from those of a customer that has
        // taken nothing, so finding them after the load shows that they came from the file.
        walkState.pickupproducts = 2;
        walkState.productnames_save = "Pant";
        // Taken after the 3.5 s and right before the save, so these are the positions the boxes
        // had then, not those they were created at.
        for (GameObject* b : boxes()) poses.emplace_back(b->name(), b->position());
        figureAt = shopper.child(0)->position();
        gm.pausegame();
        ASSERT_FALSE(fileText().empty());
    }

    fs::path dir;
    SceneTemplates templates;
    // Name and position of each box at the moment playAndPause saved. Boxes are matched by name
    // afterwards, so the two names must differ.
    std::vector<std::pair<std::string, Vec3>> poses;
    // World position of the shopper's figure at the save. The root stays at the door while the
    // figure walks, so both positions have to be stored.
    Vec3 figureAt;
};

}  // namespace

TEST_F(GameplaySave, BoxesComeBackWithTheirFillAndOpenStateAndBuildTheirItems) {
    playAndPause();
    load();
    // No frame has run since load(), so this proves that restoring happens inside the load itself.
    ASSERT_EQ(boxes().size(), 2u) << "back as the scene loads";
    for (const auto& [name, at] : poses) {
        GameObject* box = root(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_LT((box->position() - at).length(), 1e-4f) << name;
    }
    auto& pants = *root("PantBox2")->getComponent<ProductBoxManager_Cloth>();
    auto& starter = *root("Applebasket")->getComponent<ProductBoxManager_Cloth>();
    EXPECT_EQ(pants.totalvege_left, 3);
    // newBox sets neither ProductNumber nor vege_nam. The expected values are those belonging to
    // the PantBox2 template.
    EXPECT_EQ(pants.ProductNumber, 2);
    EXPECT_EQ(pants.vege_nam, "Pant");
    EXPECT_TRUE(pants.boxopen);
    EXPECT_EQ(starter.totalvege_left, -1);
    EXPECT_FALSE(starter.boxopen);
    EXPECT_TRUE(pants.StoreItems.empty()) << "the items are built by the box, not restored";
    seconds(0.2f);
    // A totalvege_left of 3 builds four items, indexes 0 to 3, and the starter box's -1 builds
    // none.
    EXPECT_EQ(pants.StoreItems.size(), 4u);
    EXPECT_EQ(starter.StoreItems.size(), 0u);
    EXPECT_EQ(pants.gameObject()->getComponent<Animator>()->lastState(0), "box OpenAnim");
}

TEST_F(GameplaySave, ACustomerComesBackAndWalksOnFromItsWaypoint) {
    playAndPause();
    load();
    GameObject* shopper = root("TestShopper");
    ASSERT_NE(shopper, nullptr);
    EXPECT_EQ(shopper->tag(), "mainparent");
    auto& walkState = *shopper->getComponent<SaveCustomerMovement_Cloth>();
    EXPECT_EQ(walkState.currentnode, 2);
    EXPECT_EQ(walkState.pickupproducts, 2);
    EXPECT_EQ(walkState.productnames_save, "Pant");
    GameObject& figure = *shopper->child(0);
    EXPECT_LT((figure.position() - figureAt).length(), 1e-4f) << "where it stood";
    EXPECT_FALSE(figure.activeSelf()) << "asleep until its own start-up wakes it";

    seconds(0.1f);
    EXPECT_TRUE(figure.activeInHierarchy());
    auto& spawner = *CustomerHandler_Coth::Instanced.get();
    // Exactly one: the restored shopper has to register with the new scene's spawner once, neither
    // being missed nor counted twice.
    ASSERT_EQ(spawner.totalcustomers.size(), 1u) << "the spawner counts it";
    EXPECT_EQ(spawner.totalcustomers[0].get(), shopper);
    auto& walk = *figure.getComponent<PathFollower>();
    // The follower must take up the saved waypoint. Starting at 0 would turn the figure round
    // towards the door, which the z check below would catch.
    EXPECT_EQ(walk.currentWaypoint, 2);
    seconds(0.5f);
    EXPECT_LT(figure.position().z, figureAt.z) << "on down the aisle, not back to the door";
    seconds(1.5f);
    // About 2.1 s have passed since the load. From z = 3.5 at speed 1 the figure is now near 1.4,
    // past the waypoint at z = 2 but short of the one at 0, so the count is 3 and not 4.
    EXPECT_EQ(walkState.currentnode, 3);
}

TEST_F(GameplaySave, AStoreCustomerComesBackOnItsWay) {
    GpManager_Cloth& gm = load();
    // One of the scene's own shirt customers, so saving is also tried on a fully built customer
    // with its real path and not just on the small test shopper.
    GameObject* original = CustomerHandler_Coth::Instanced->ShirtCustomers.at(0).get();
    ASSERT_NE(original, nullptr);
    const std::string name = original->name();
    GameObject& customer =
        *world->instantiate(*original, original->position(), original->rotation());
    seconds(4.0f);
    const int32_t passed = customer.getComponent<SaveCustomerMovement_Cloth>()->currentnode;
    ASSERT_GE(passed, 1) << "walking in from the street";
    const Vec3 at = customer.child(0)->position();
    gm.pausegame();
    // Called for its wait alone; the text is not needed. The save has to be on disk before the
    // scene loads again.
    fileText();

    load();
    GameObject* back = root(name);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getComponent<SaveCustomerMovement_Cloth>()->currentnode, passed);
    EXPECT_LT((back->child(0)->position() - at).length(), 1e-4f);
    seconds(0.1f);
    EXPECT_TRUE(back->child(0)->activeInHierarchy());
    EXPECT_EQ(back->child(0)->getComponent<PathFollower>()->currentWaypoint, passed);
    EXPECT_EQ(CustomerHandler_Coth::Instanced->totalcustomers.size(), 1u);
}

TEST_F(GameplaySave, DuringTheTutorialNothingIsRestoredAndItsEndSwitchesSavingOn) {
    playAndPause();
    // Kept whole, so that the comparison further down notices any change to the file while the
    // tutorial runs.
    const std::string saved = fileText();
    Settings::SetInt("guideplayer", 0);
    GpManager_Cloth& gm = load();
    frames(10);
    ASSERT_EQ(boxes().size(), 1u) << "only the tutorial's starter box";
    EXPECT_EQ(root("TestShopper"), nullptr);
    gm.pausegame();
    EXPECT_EQ(fileText(), saved) << "the tutorial saves nothing";

    gm.Aftertoturail();
    frames(2);
    EXPECT_EQ(boxes().size(), 1u) << "switching the facility on restores nothing";
    // Once saving is on, autosave writes the store as it is now. The starter box appears in the
    // file, and the pants box of the earlier game, which was never restored here, disappears from
    // it.
    gm.autosave();
    EXPECT_NE(fileText(), saved);
    EXPECT_NE(fileText().find("Applebasket"), std::string::npos);
    EXPECT_EQ(fileText().find("PantBox2"), std::string::npos);
}

TEST_F(GameplaySave, ASaveFileThatCannotBeReadLeavesAWorkingGame) {
    const struct {
        const char* name;
        // The first text closes its array while an object is still open, the second breaks off
        // inside a key, and the third has no bytes at all. All three fail to parse, each at a
        // different point.
        std::string text;
    } cases[] = {
        {"damaged", "{\"format\": \"storegame scene save\", \"version\": 1, \"objects\": [{]}"},
        {"truncated", "{\"format\": \"storegame scene save\", \"version\": 1, \"objects\": [{\"ki"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files put aside by the previous case would spoil the count of one below.
        for (const auto& p : setAside()) fs::remove(p);
        std::string error;
        savefile::waitForWrites();  // the game's own saves first, then this file over them
        ASSERT_TRUE(savefile::writeAtomically(file(), c.text, error)) << error;
        GpManager_Cloth& gm = load();
        seconds(0.5f);
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(gm.Totalcash->text, "0.00");
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u) << "the unreadable file is kept aside";
        std::string kept;
        savefile::read(aside[0], kept, error);
        // The file is moved aside byte for byte, so a player's unreadable save can still be looked
        // at later.
        EXPECT_EQ(kept, c.text);
        // The game saves again, and that save comes back.
        newBox("ShirtBox1", 2, false, {0, 0.3f, 1});
        gm.pausegame();
        // Nothing waits for the writer between the save and this load, so the case also covers
        // loading while the save may still be on its way to disk.
        load();
        EXPECT_EQ(boxes().size(), 1u);
    }
}

TEST_F(GameplaySave, AnUnknownTemplateIsSkippedAndTheRestComesBack) {
    playAndPause();
    std::string text = fileText();
    const size_t at = text.find("\"PantBox2\"");
    ASSERT_NE(at, std::string::npos);
    // The search includes the quotes, so it matches a whole JSON string; with them the name is 10
    // characters long. Only the name changes, and the file stays valid JSON.
    text.replace(at, 10, "\"SilkBox9\"");
    std::string error;
    ASSERT_TRUE(savefile::writeAtomically(file(), text, error)) << error;
    load();
    EXPECT_TRUE(logged("SilkBox9"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->name(), "Applebasket");
    EXPECT_NE(root("TestShopper"), nullptr);
    EXPECT_TRUE(setAside().empty()) << "a readable file stays where it is";
}

}  // namespace sg

namespace sg {

// A save that asks for more than the game ever makes (a damaged, edited or hostile file): the
// boxes and customers past what a store holds are left out with one log line each, and every
// saved count comes back within what it can mean, each change logged.
TEST_F(GameplaySave, ASaveAskingForMoreThanTheGameMakesIsBounded) {
    playAndPause();
    nlohmann::json save = nlohmann::json::parse(fileText());
    // Copies, not references, because the objects array they come from is replaced further down.
    nlohmann::json box, shopper;
    for (const auto& o : save["objects"]) {
        if (o["template"] == "PantBox2") box = o;
        if (o["template"] == "TestShopper") shopper = o;
    }
    ASSERT_FALSE(box.is_null());
    ASSERT_FALSE(shopper.is_null());
    // Returns a reference into the copied object, so assignments change it in place. An absent
    // class throws and fails the test, where otherwise a count would go unset unnoticed.
    auto fields = [](nlohmann::json& o, const char* cls) -> nlohmann::json& {
        for (auto& part : o["parts"])
            for (auto& c : part["components"])
                if (c["class"] == cls) return c["fields"];
        throw std::runtime_error(cls);
    };
    // A box holds totalvege_left + 1 items, so the largest int is also the value at which that sum
    // would overflow.
    fields(box, "ProductBoxManager_Cloth")["totalvege_left"] = INT32_MAX;
    fields(box, "ProductBoxManager_Cloth")["ProductNumber"] = -7;
    fields(shopper, "SaveCustomerMovement_Cloth")["pickupproducts"] = INT32_MAX;
    fields(shopper, "SaveCustomerMovement_Cloth")["currentnode"] = INT32_MAX;
    save["objects"] = nlohmann::json::array();
    // Far more than the limits of 100 boxes and 8 customers expected below. The boxes come first,
    // so the customers get in only if the two kinds are counted separately.
    for (int i = 0; i < 2000; ++i) save["objects"].push_back(box);
    for (int i = 0; i < 50; ++i) save["objects"].push_back(shopper);
    std::string error;
    ASSERT_TRUE(savefile::writeAtomically(file(), save.dump(), error)) << error;

    // Dropped so that the lines counted below come from this load alone.
    logLines().clear();
    load();
    EXPECT_EQ(boxes().size(), 100u);
    size_t shoppers = 0;
    for (const auto& r : world->activeScene()->roots())
        if (r->name() == "TestShopper" && !r->isDestroyed()) ++shoppers;
    EXPECT_EQ(shoppers, 8u);
    int leftOut = 0;
    for (const std::string& line : logLines())
        if (line.find("left out") != std::string::npos) ++leftOut;
    // 1900 boxes and 42 customers are left out, yet each kind logs a single line, so a huge file
    // cannot flood the log.
    EXPECT_EQ(leftOut, 2) << "one line for the boxes, one for the customers";
    auto& b = *boxes()[0]->getComponent<ProductBoxManager_Cloth>();
    // Brought down to 11, the last index of a box of twelve, which matches the 12 items built at
    // the end. The negative ProductNumber comes up to 0.
    EXPECT_EQ(b.totalvege_left, 11);
    EXPECT_EQ(b.ProductNumber, 0);
    auto& walkState = *root("TestShopper")->getComponent<SaveCustomerMovement_Cloth>();
    EXPECT_LE(walkState.pickupproducts, 24);
    EXPECT_LE(walkState.currentnode, 1000);
    EXPECT_TRUE(logged("totalvege_left"));
    EXPECT_TRUE(logged("pickupproducts"));
    seconds(0.5f);
    EXPECT_EQ(b.StoreItems.size(), 12u);
}

}  // namespace sg

namespace sg {

// A save as the game wrote it before saves carried the shelves' keys (its exact text: one box of
// twelve shirts delivered, three customers on their way, two of them carrying shirts, three
// shirts left on the shelf, the delivered order noted): it loads, shelves from their keys, and
// the next save carries the keys beside the boxes.
TEST_F(GameplaySave, ASaveOfTheGameBeforeKeysInSavesLoadsWhole) {
    // In each object a part with an empty path is the root itself and "Figure" is its child. The
    // customers are at waypoints 13, 6 and 2 and carry 2, 1 and 0 shirts. The first one's figure
    // has no rotation entry, so a load must cope without one. The notes hold no shelf settings,
    // which is why the test sets those keys itself.
    const std::string text = R"({
 "format": "storegame scene save",
 "notes": {
  "deliveredOrder": "1"
 },
 "objects": [
  {
   "kind": "customer",
   "parts": [
    {
     "components": [
      {
       "class": "SaveCustomerMovement_Cloth",
       "fields": {
        "currentnode": 13,
        "pickupproducts": 2,
        "productnames_save": "Shirt"
       }
      }
     ],
     "path": []
    },
    {
     "components": [
      {
       "class": "CustomerAIManager_Cloth",
       "fields": {
        "takenProduct": 5
       }
      },
      {
       "class": "PathFollower",
       "fields": {
        "currentWaypoint": 13
       }
      }
     ],
     "path": [
      "Figure"
     ],
     "position": [
      5.8199968338012695,
      0.0,
      12.84999942779541
     ]
    }
   ],
   "position": [
    -9.600000381469727,
    0.0,
    10.019999504089355
   ],
   "rotation": [
    0.0,
    0.7071068286895752,
    0.0,
    0.7071068286895752
   ],
   "template": "Customer_Shirt_1"
  },
  {
   "kind": "box",
   "parts": [
    {
     "components": [
      {
       "class": "ProductBoxManager_Cloth",
       "fields": {
        "ProductNumber": 0,
        "boxopen": false,
        "totalvege_left": 11,
        "vege_nam": "Shirt"
       }
      }
     ],
     "path": []
    }
   ],
   "position": [
    1.899999976158142,
    0.2499999701976776,
    10.5
   ],
   "rotation": [
    1.3141916443970558e-09,
    1.8412843472148666e-09,
    8.161952891327928e-09,
    1.0
   ],
   "template": "ShirtBox0"
  },
  {
   "kind": "customer",
   "parts": [
    {
     "components": [
      {
       "class": "SaveCustomerMovement_Cloth",
       "fields": {
        "currentnode": 6,
        "pickupproducts": 1,
        "productnames_save": "Shirt"
       }
      }
     ],
     "path": []
    },
    {
     "components": [
      {
       "class": "CustomerAIManager_Cloth",
       "fields": {
        "takenProduct": 5
       }
      },
      {
       "class": "PathFollower",
       "fields": {
        "currentWaypoint": 6
       }
      }
     ],
     "path": [
      "Figure"
     ],
     "position": [
      10.91304874420166,
      0.0,
      4.534707546234131
     ],
     "rotation": [
      0.0,
      -0.9951310157775879,
      0.0,
      -0.09856128692626953
     ]
    }
   ],
   "position": [
    -9.050000190734863,
    0.0,
    10.139999389648438
   ],
   "rotation": [
    0.0,
    0.7071068286895752,
    0.0,
    0.7071068286895752
   ],
   "template": "Customer_Shirt_2"
  },
  {
   "kind": "customer",
   "parts": [
    {
     "components": [
      {
       "class": "SaveCustomerMovement_Cloth",
       "fields": {
        "currentnode": 2,
        "pickupproducts": 0,
        "productnames_save": ""
       }
      }
     ],
     "path": []
    },
    {
     "components": [
      {
       "class": "CustomerAIManager_Cloth",
       "fields": {
        "takenProduct": -1
       }
      },
      {
       "class": "PathFollower",
       "fields": {
        "currentWaypoint": 2
       }
      }
     ],
     "path": [
      "Figure"
     ],
     "position": [
      1.4206314086914062,
      0.0,
      7.3000006675720215
     ],
     "rotation": [
      0.0,
      0.3128315806388855,
      0.0,
      0.949808657169342
     ]
    }
   ],
   "position": [
    -7.950000286102295,
    0.0,
    10.379999160766602
   ],
   "rotation": [
    0.0,
    0.7071068286895752,
    0.0,
    0.7071068286895752
   ],
   "template": "Customer_Shirt_4"
  }
 ],
 "scene": "GamePlay_Manager",
 "version": 1
})";
    for (const auto& [key, value] : {std::pair<const char*, int>{"ShirtShelf_Count", 3},
                                     {"Shirtnumber", 2},
                                     {"Pantnumber", -1},
                                     {"Shoesnumber", -1},
                                     {"Bagnumber", -1}})
        Settings::SetInt(key, value);
    Settings::SetString("ShirtShelf_Kind", "Shirt");
    Settings::SetString("shopopen", "true");
    // The same number as deliveredOrder in the save's notes. The match marks the order as already
    // delivered, so its boxes must not arrive a second time.
    Settings::SetString(keys::orderTicket.name, "1");
    std::string error;
    ASSERT_TRUE(savefile::writeAtomically(file(), text, error)) << error;

    // Run once on the old text and once on what the game then writes, so both forms must give the
    // same store.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        GpManager_Cloth& gm = load();
        seconds(0.3f);
        ASSERT_NE(gm.saveFacility(), nullptr);
        // One box and three customers.
        EXPECT_EQ(gm.saveFacility()->lastRestore().restored, 4);
        ASSERT_EQ(boxes().size(), 1u);
        auto& box = *boxes()[0]->getComponent<ProductBoxManager_Cloth>();
        EXPECT_EQ(box.totalvege_left, 11);
        EXPECT_EQ(box.StoreItems.size(), 12u);
        int customers = 0, carried = 0;
        for (const auto& r : world->activeScene()->roots())
            if (auto* walk = r->getComponent<SaveCustomerMovement_Cloth>();
                walk && r->activeInHierarchy() && !r->isDestroyed()) {
                ++customers;
                carried += walk->pickupproducts;
            }
        EXPECT_EQ(customers, 3);
        // 2 + 1 + 0 from the three saved customers.
        EXPECT_EQ(carried, 3);
        EXPECT_EQ(gm.ShelfManagers[0]->saveobjects, 3);
        EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "") << "delivered, not again";
    };
    check("the save of the game before");
    // The shelf's count of 3 now stands in the file itself as text with an i: prefix, although the
    // old save had no such entry.
    EXPECT_NE(fileText().find("\"setting:ShirtShelf_Count\": \"i:3\""), std::string::npos)
        << "saved again at once, with the shelves' keys";
    check("that save, loaded again");
}

}  // namespace sg
