// Customers in the real gameplay scene, headless: with two shelves stocked and the store open
// they come in, take items, queue behind each other and put their items on the counter; served
// one after another, the queue moves up without sticking, the served walk out, and nobody
// walks into anybody.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/persist/SettingsStore.h"
#include "platform/sys/Random.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

constexpr int kStocked = 12;

class CustomerFlow : public test::GameplayWorld {
protected:
    /// The store after the tutorial, open, with the shelves of `kinds` stocked.
    void openStockedStore(uint64_t seed = 7,
                          const std::vector<std::string>& kinds = {"Shirt", "Bag"}) {
        Random::global().seed(seed);
        closest = 1e9f;
        Settings::SetInt("guideplayer", 1);
        Settings::SetString("shopopen", "true");
        for (const std::string& kind : kinds) {
            Settings::SetInt(std::string(kind) + "Shelf_Count", kStocked);
            Settings::SetString(std::string(kind) + "Shelf_Kind", kind);
            Settings::SetInt(std::string(kind) + "number", 0);
        }
        world->loadScene("GamePlay_Manager");
        gm = GpManager_Cloth::instance.get();
        spawner = CustomerHandler_Coth::Instanced.get();
        counter = CashCounterHandler_Cloth::Inst.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(counter, nullptr);
    }

    /// Lets up to `seconds` pass until `done` holds.
    bool runUntil(float seconds, const std::function<bool()>& done) {
        for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
            world->tick(dt);
            watchDistances();
            if (done()) return true;
        }
        return false;
    }

    void watchDistances() {
        std::vector<GameObject*> figures = world->findAllWithTag("customer");
        for (size_t i = 0; i < figures.size(); ++i)
            for (size_t j = i + 1; j < figures.size(); ++j) {
                Vec3 d = figures[i]->position() - figures[j]->position();
                d.y = 0;
                closest = std::min(closest, d.length());
            }
    }

    GameObject* figure(size_t i) const {
        if (i >= spawner->totalcustomers.size()) return nullptr;
        GameObject* root = spawner->totalcustomers[i].get();
        return root ? root->child(0) : nullptr;
    }
    SaveCustomerMovement_Cloth* walkState(size_t i) const {
        GameObject* root =
            i < spawner->totalcustomers.size() ? spawner->totalcustomers[i].get() : nullptr;
        return root ? root->getComponent<SaveCustomerMovement_Cloth>() : nullptr;
    }
    bool heldUp(size_t i) const {
        GameObject* f = figure(i);
        SaveCustomerMovement_Cloth* w = walkState(i);
        return f && w && w->stopcustomer && f->getComponent<PathFollower>()->isPaused();
    }
    static float apart(const GameObject* a, const GameObject* b) {
        Vec3 d = a->position() - b->position();
        d.y = 0;
        return d.length();
    }
    int onShelves() const {
        return gm->ShelfManagers[0]->saveobjects + gm->ShelfManagers[3]->saveobjects;
    }

    /// What the counter does once the customer being served has paid: it walks on with its bag
    /// and the spawner is asked for the next one.
    void servedAndPaid() {
        GameObject* served = counter->currentcustomer.get();
        ASSERT_NE(served, nullptr);
        auto* ai = served->getComponent<CustomerAIManager_Cloth>();
        if (ai->HandBag) ai->HandBag->setActive(true);
        served->getComponent<PathFollower>()->resume();
        served->getComponent<Animator>()->Play("Walk");
        ai->nodescript->pickupproducts = 0;
        counter->currentcustomer = Ref<GameObject>();
        for (GameObject* item : world->findAllWithTag("PurchaseFruit")) world->destroy(item);
        spawner->customerPaid(served);
        spawner->OnCustomers();
    }

    GpManager_Cloth* gm = nullptr;
    CustomerHandler_Coth* spawner = nullptr;
    CashCounterHandler_Cloth* counter = nullptr;
    /// The least distance seen between two customers; bodies are 0.25 in radius, and with their
    /// arms the broadest figures reach 0.36 to each side: two walking side by side closer than
    /// this show one inside the other.
    float closest = 1e9f;
    static constexpr float kFiguresClear = 0.65f;
};

TEST_F(CustomerFlow, CustomersComeInTakeItemsQueueAndPutThemOnTheCounter) {
    openStockedStore();
    // Three customers within 25 seconds (one at once, then one every 10); the first walks in,
    // takes its items and stands at the counter, the other two queue behind it: 45 seconds.
    bool queued = runUntil(45.0f, [&] {
        return spawner->totalcustomers.size() == 3 && counter->currentcustomer && heldUp(1) &&
               heldUp(2);
    });
    ASSERT_TRUE(queued) << spawner->totalcustomers.size() << " counted";

    GameObject* first = figure(0);
    EXPECT_EQ(counter->currentcustomer.get(), first);
    EXPECT_LT(apart(first, spawner->BillCounter_pos.get()), 0.05f);
    EXPECT_EQ(first->getComponent<Animator>()->lastState(0), "Idle 1");
    const int carried = walkState(0)->pickupproducts;
    EXPECT_GE(carried, 1);
    EXPECT_EQ(static_cast<int>(world->findAllWithTag("PurchaseFruit").size()), carried);

    int taken = 0;
    for (size_t i = 0; i < 3; ++i) taken += walkState(i)->pickupproducts;
    EXPECT_EQ(onShelves(), 2 * kStocked - taken);
    EXPECT_EQ(gm->totalstore_products, 2 * kStocked - taken);
    EXPECT_EQ(Settings::GetInt("ShirtShelf_Count"), gm->ShelfManagers[0]->saveobjects);
    EXPECT_EQ(Settings::GetInt("BagShelf_Count"), gm->ShelfManagers[3]->saveobjects);
    // Both kinds came: shirts and bags are on the way to the counter.
    std::set<std::string> kinds;
    for (size_t i = 0; i < 3; ++i) kinds.insert(walkState(i)->productnames_save);
    EXPECT_EQ(kinds, (std::set<std::string>{"Shirt", "Bag"}));

    // In a line behind the counter spot, each a step behind the one in front.
    EXPECT_GT(apart(figure(1), first), 0.6f);
    EXPECT_LT(apart(figure(1), first), 1.6f);
    EXPECT_GT(apart(figure(2), figure(1)), 0.6f);
    EXPECT_LT(apart(figure(2), figure(1)), 1.6f);
    EXPECT_GE(closest, kFiguresClear);
}

TEST_F(CustomerFlow, ServedOneAfterAnotherTheQueueMovesUpAndTheServedLeave) {
    // Other draws send other customers by other ways at other times; with all four shelves
    // stocked the mixed customers go to every shelf.
    struct Case {
        uint64_t seed;
        std::vector<std::string> kinds;
    };
    const std::vector<std::string> two = {"Shirt", "Bag"};
    const std::vector<std::string> four = {"Shirt", "Pant", "Shoes", "Bag"};
    for (const Case& c : {Case{7, two}, Case{11, two}, Case{42, two}, Case{99, two}, Case{3, four},
                          Case{23, four}, Case{64, four}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.kinds.size()) +
                     " shelves");
        openStockedStore(c.seed, c.kinds);
        ASSERT_TRUE(runUntil(45.0f, [&] { return counter->currentcustomer && heldUp(1); }));
        // Five sales in a row; new customers keep coming in while the served walk out.
        for (int sale = 0; sale < 5; ++sale) {
            SCOPED_TRACE("sale " + std::to_string(sale));
            GameObject* leaving = counter->currentcustomer.get();
            Ref<GameObject> leavingRoot(leaving->parent());
            servedAndPaid();
            // The next one steps up, however far it still had to walk.
            ASSERT_TRUE(runUntil(40.0f, [&] {
                return counter->currentcustomer && counter->currentcustomer.get() != leaving;
            }));
            EXPECT_LT(apart(counter->currentcustomer.get(), spawner->BillCounter_pos.get()), 0.05f);
            // The one served has gone out by the door and off the street.
            EXPECT_TRUE(runUntil(20.0f, [&] { return !leavingRoot; }));
        }
        EXPECT_GE(closest, kFiguresClear);
    }
}

}  // namespace
}  // namespace sg
