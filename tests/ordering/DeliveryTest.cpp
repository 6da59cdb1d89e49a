// The delivery countdown in the real gameplay scene: where the boxes of an order stand, the
// speed-ups, the frame that delivers, the countdown after the first, the tutorial's arrival,
// and a paid order kept across leaving the scene.

#include "ordering/OrderingWorld.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ordering/ComputerShop_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/persist/DiskWriter.h"
#include "platform/persist/GameKeys.h"
#include "platform/save/SaveFile.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

/// A folder of its own for a test's saves, removed (after the saves on their way) at the end.
struct TempSaves {
    std::filesystem::path dir;
    explicit TempSaves(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        savefile::setFolder(dir);
    }
    ~TempSaves() {
        savefile::waitForWrites();
        savefile::setFolder({});
        std::filesystem::remove_all(dir);
    }
};

class Delivery : public test::OrderingWorld {
protected:
    /// After the tutorial: buys `boxes` (product numbers, each added by the row's plus).
    void order(std::initializer_list<int> products) {
        for (int p : products) row(p).AddProduct_();
        store().BuyProduct();
        ASSERT_TRUE(store().ordercoming);
    }
    Vec3 deliveryPoint() { return store().InstPos->position(); }
    static std::vector<GameObject*> added(const std::vector<GameObject*>& before,
                                          const std::vector<GameObject*>& now) {
        std::vector<GameObject*> out;
        for (GameObject* o : now)
            if (std::find(before.begin(), before.end(), o) == before.end()) out.push_back(o);
        return out;
    }
};

TEST_F(Delivery, SixBoxesLineUpAlongZThenAlongX) {
    load(1, 2000.0f);
    order({0, 0, 1, 1, 2, 2});
    const auto before = boxes();
    arrival().timeRemaining = 0.0f;
    world->tick(dt);  // this frame delivers; no physics step has moved the boxes yet
    const auto delivered = added(before, boxes());
    ASSERT_EQ(delivered.size(), 6u);
    const Vec3 at = deliveryPoint();
    const Vec3 offsets[] = {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}, {8, 0, 0}, {10, 0, 0}};
    const char* kinds[] = {"Shirt", "Shirt", "Pant", "Pant", "Shoes", "Shoes"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        Vec3 p = delivered[i]->position();
        EXPECT_NEAR(p.x, at.x + offsets[i].x, 1e-4f);
        EXPECT_NEAR(p.y, at.y, 1e-4f);
        EXPECT_NEAR(p.z, at.z + offsets[i].z, 1e-4f);
        EXPECT_EQ(delivered[i]->getComponent<ProductBoxManager_Cloth>()->vege_nam, kinds[i]);
    }
    EXPECT_EQ(arrival().poscal, 12);
    EXPECT_FALSE(store().ordercoming);
    EXPECT_TRUE(store().totalPurchased_Produtcs.empty());
    EXPECT_FALSE(active(store().NextDelivery_time));
    EXPECT_FLOAT_EQ(arrival().timeRemaining, 10.0f);
    // The delivered boxes stand on the ground outside, not in the void.
    frames(120);
    for (GameObject* b : delivered) EXPECT_GT(b->position().y, 0.1f);
}

// Three energy end the wait; with fewer the player is told there is not enough.
TEST_F(Delivery, EnergyEndsTheWaitForThreePoints) {
    struct Case {
        int energy;
        bool ends;
    };
    for (Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{6, true}}) {
        SCOPED_TRACE("energy " + std::to_string(c.energy));
        load(1, 100.0f);
        Settings::SetInt("TotalEnergy", c.energy);
        hub().Energytext->text = std::to_string(c.energy);
        order({0});
        world->tick(dt);
        GameObject* notice = world->findByName("NoticePanel");
        ASSERT_NE(notice, nullptr);
        arrival().speedup();
        EXPECT_EQ(notice->activeSelf(), !c.ends);
        if (!c.ends) {
            EXPECT_EQ(
                notice->getComponentInChildren<Text>()->text,
                "Not enough energy: speeding up takes 3, you have " + std::to_string(c.energy));
        }
        const int left = c.ends ? c.energy - 3 : c.energy;
        EXPECT_EQ(Settings::GetInt("TotalEnergy"), left);
        EXPECT_EQ(text(hub().Energytext), std::to_string(left));
        EXPECT_EQ(arrival().timeRemaining <= 0.0f, c.ends);
        world->tick(dt);
        EXPECT_EQ(store().ordercoming, !c.ends);
    }
}

TEST_F(Delivery, TheFrameThatFindsNoTimeLeftDeliversWithoutRewritingTheTime) {
    load(1, 100.0f);
    order({0});
    world->tick(dt);
    arrival().timeRemaining = 0.01f;
    const size_t before = boxes().size();
    world->tick(dt);  // subtracts past 0: shown, not delivered yet
    EXPECT_LT(arrival().timeRemaining, 0.0f);
    EXPECT_EQ(text(arrival().timetxt), "0: 0");
    EXPECT_TRUE(store().ordercoming);
    EXPECT_EQ(boxes().size(), before);
    arrival().timetxt->text = "as the last frame wrote it";
    world->tick(dt);
    EXPECT_FALSE(store().ordercoming);
    EXPECT_EQ(boxes().size(), before + 1);
    EXPECT_EQ(text(arrival().timetxt), "as the last frame wrote it");
}

TEST_F(Delivery, TheTimeShowsRoundedWholeSeconds) {
    load(1, 100.0f);
    order({0});
    arrival().timeRemaining = 7.4f + dt;
    world->tick(dt);
    EXPECT_EQ(text(arrival().timetxt), "0: 7");
}

TEST_F(Delivery, ASecondCountdownRunsTenSecondsWhateverTheFirstWasGiven) {
    load(1, 500.0f);
    arrival().timeRemaining = 3.0f;  // as a scene may give the first one
    order({0});
    ASSERT_TRUE(waitForDelivery(3.2f));
    order({1});
    EXPECT_FLOAT_EQ(arrival().timeRemaining, 10.0f);
    EXPECT_FALSE(waitForDelivery(9.9f));
    EXPECT_TRUE(waitForDelivery(0.3f));
}

TEST_F(Delivery, TheTutorialOrderBringsOneBoxToThePointAndEndsTheTutorial) {
    load(0, 33.0f);
    hub().goToStep(TutorialStep::GoToComputer);
    world->findWithTag("laptop")->getComponent<ComputerShop_Cloth>()->IntractWith_();
    row(0).Addto_chart();
    store().BuyProduct();
    // However many entries the list holds, only the first line's box comes.
    store().totalPurchased_Produtcs.push_back(row(1).ProductPrefeb);
    const auto before = boxes();
    const Sounds soundsBefore = sounds();
    ASSERT_TRUE(waitForDelivery(10.5f));
    const auto delivered = added(before, boxes());
    ASSERT_EQ(delivered.size(), 1u);
    Vec3 p = delivered[0]->position(), at = deliveryPoint();
    EXPECT_NEAR((p - at).length(), 0.0f, 1e-4f);
    EXPECT_EQ(delivered[0]->getComponent<ProductBoxManager_Cloth>()->vege_nam, "Shirt");
    EXPECT_EQ(Settings::GetInt("guideplayer"), 1);
    EXPECT_FALSE(active(store().waitpanel));
    EXPECT_EQ(text(hub().Objecttxt_), hub().objectives[1]);
    EXPECT_TRUE(store().totalPurchased_Produtcs.empty());
    EXPECT_EQ(sounds().error - soundsBefore.error, 1);
    EXPECT_FALSE(active(store().NextDelivery_time));

    // The next load is a game after the tutorial: no hints, the store open, all shelves usable.
    Settings::SetFloat("Totalcash", 13.0f);
    world->loadScene("GamePlay_Manager");
    frames(10);
    EXPECT_FALSE(active(hub().mainparent_tutorail));
    EXPECT_TRUE(hub().Shopopen);
    EXPECT_EQ(text(hub().Totalcash), "13.00");
    EXPECT_EQ(text(hub().Objecttxt_), hub().objectives[10]);  // the shelves are empty
    const char* tags[] = {"Shelf1", "Shelf2", "Shelf3", "Shelf4"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hub().ShelfManagers[i]->gameObject()->tag(), tags[i]);
}

TEST_F(Delivery, AVideoRewardEndsTheWaitAndTheHandlerIsSubscribedOnce) {
    load(1, 100.0f);
    order({0});
    world->tick(dt);
    arrival().watchvideo();
    arrival().watchvideo();
    const RewardCallback handler(arrival(), "reward");
    EXPECT_EQ(AdsManager::_rewardedAdReward.count(handler), 1u);
    AdsManager::_rewardedAdReward.invoke();  // the video pays
    EXPECT_EQ(AdsManager::_rewardedAdReward.count(handler), 0u);
    EXPECT_LE(arrival().timeRemaining, 0.0f);
    world->tick(dt);
    EXPECT_FALSE(store().ordercoming);
}

TEST_F(Delivery, AVideoThatNeverShowedStillPaysTheNextOrderWhenAnyVideoPays) {
    load(1, 100.0f);
    order({0});
    ASSERT_TRUE(waitForDelivery(10.5f));
    arrival().watchvideo();                  // asked for while idle: no video is ready
    AdsManager::_rewardedAdReward.invoke();  // another offer's video pays later
    EXPECT_LE(arrival().timeRemaining, 0.0f);
    order({0});
    world->tick(dt);
    EXPECT_FALSE(store().ordercoming);  // arrived on the first frame of its countdown
}

// ---- a paid order is never lost ------------------------------------------------------------

TEST_F(Delivery, APaidOrderComesBackWhenTheSceneIsLoadedAgain) {
    load(1, 500.0f);
    order({0, 1});
    EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "ShirtBox0,PantBox0");
    frames(240);  // four seconds of the countdown
    clock += 4;
    world->loadScene("GamePlay_Manager");  // leaving and coming back at once
    world->tick(dt);
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 380.0f);  // paid once, not again
    EXPECT_TRUE(store().ordercoming);
    EXPECT_EQ(inOrder(0), 1);
    EXPECT_EQ(inOrder(1), 1);
    EXPECT_TRUE(active(store().NextDelivery_time));
    EXPECT_NEAR(arrival().timeRemaining, 6.0f, 0.1f);
    const auto before = boxes();
    EXPECT_FALSE(waitForDelivery(5.8f));
    EXPECT_TRUE(waitForDelivery(0.4f));
    EXPECT_EQ(added(before, boxes()).size(), 2u);
    EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "");
    // Delivered once: the next load has nothing on its way.
    world->loadScene("GamePlay_Manager");
    frames(2);
    EXPECT_FALSE(store().ordercoming);
    EXPECT_FALSE(active(store().NextDelivery_time));
}

TEST_F(Delivery, AGameStoppedAfterTheDeliverySaveButBeforeTheOrderWentDeliversItOnce) {
    TempSaves saves("sg-delivery");

    load(1, 500.0f);
    order({0, 1});
    // The kept order as the settings file holds it until the delivery lets it go.
    const std::vector<std::pair<std::string_view, std::string>> kept = {
        {keys::orderBoxes.name, Settings::GetString(keys::orderBoxes.name)},
        {keys::orderWrittenAt.name, Settings::GetString(keys::orderWrittenAt.name)},
        {keys::orderTicket.name, Settings::GetString(keys::orderTicket.name)}};
    const float keptSeconds = Settings::GetFloat(keys::orderSeconds.name);
    ASSERT_TRUE(waitForDelivery(10.5f));
    const size_t delivered = boxes().size();

    // The game stops right after the scene save with the boxes reached the disk: the order is
    // still kept when it starts again.
    for (const auto& [key, value] : kept) Settings::SetString(key, value);
    Settings::SetFloat(keys::orderSeconds.name, keptSeconds);
    world->loadScene("GamePlay_Manager");
    frames(3);
    EXPECT_FALSE(store().ordercoming);
    EXPECT_EQ(boxes().size(), delivered) << "the boxes came back with the scene, once";
    EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "");
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 380.0f);

    // The next order has a ticket of its own: leaving the scene during its countdown keeps it.
    order({2});
    EXPECT_NE(Settings::GetString(keys::orderTicket.name), kept[2].second);
    world->loadScene("GamePlay_Manager");
    frames(2);
    EXPECT_TRUE(store().ordercoming);
    EXPECT_TRUE(waitForDelivery(10.5f));
    EXPECT_EQ(boxes().size(), delivered + 1);
}

TEST_F(Delivery, AnOrderWhoseTimeRanOutWhileAwayArrivesAtOnce) {
    load(1, 500.0f);
    order({2});
    frames(60);
    world->loadScene("MainMenu");
    clock += 30;  // half a minute in the menu
    Settings::SetInt("guideplayer", 1);
    world->loadScene("GamePlay_Manager");
    const auto before = boxes();
    frames(3);
    EXPECT_FALSE(store().ordercoming);
    const auto delivered = added(before, boxes());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->getComponent<ProductBoxManager_Cloth>()->vege_nam, "Shoes");
    EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "");
}

TEST_F(Delivery, TheTutorialOrderIsNotKept) {
    load(0, 33.0f);
    row(0).Addto_chart();
    store().BuyProduct();
    EXPECT_TRUE(store().ordercoming);
    EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "");
}

}  // namespace
}  // namespace sg

namespace sg {
namespace {

// The scene save that holds a delivery's boxes fails (here its folder cannot be made; a full
// disk or an I/O error does the same) while settings writes still work: the kept order stays in
// the settings file until that save is on the disk, so a game stopped in between delivers the
// paid boxes again instead of losing them; once the save goes through, the order goes.
TEST_F(Delivery, AFailedDeliverySaveKeepsTheOrderUntilTheBoxesAreOnTheDisk) {
    namespace fs = std::filesystem;
    TempSaves saves("sg-delivery-fail");
    const fs::path settings = saves.dir / "settings.db";
    GameplayWorld::store = SettingsStore::open(settings);
    Settings::install(GameplayWorld::store.get());

    load(1, 500.0f);
    order({0});
    const std::string ticket = Settings::GetString(keys::orderTicket.name);
    ASSERT_TRUE(savefile::waitForWrites());  // the paid order is on the disk
    // From now on the scene saves fail.
    const fs::path blocked = saves.dir / "saves";
    { std::ofstream(blocked) << "a file where the save folder should be"; }
    savefile::setFolder(blocked);
    ASSERT_TRUE(waitForDelivery(10.5f));
    EXPECT_EQ(Settings::GetString(keys::orderBoxes.name), "") << "let go in the game";
    auto onDisk = [&] { return SettingsStore::open(settings, SettingsStore::Access::ReadOnly); };
    EXPECT_NE(onDisk()->getString(keys::orderBoxes.name), "")
        << "kept on the disk while the boxes are not";
    EXPECT_FALSE(savefile::waitForWrites(std::chrono::milliseconds(300))) << "held back";
    EXPECT_FALSE(diskwriter::status().problem.empty()) << "the game says it cannot save";

    fs::remove(blocked);  // space again
    ASSERT_TRUE(savefile::waitForWrites());
    std::string text, error;
    ASSERT_EQ(savefile::read(blocked / "GamePlay_Manager.json", text, error),
              savefile::ReadResult::Ok);
    EXPECT_NE(text.find("\"deliveredOrder\": \"" + ticket + "\""), std::string::npos);
    EXPECT_NE(text.find("ShirtBox0"), std::string::npos);
    EXPECT_EQ(onDisk()->getString(keys::orderBoxes.name), "");
    EXPECT_TRUE(diskwriter::status().problem.empty());
}

}  // namespace
}  // namespace sg
