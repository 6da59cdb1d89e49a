// A sale is counted exactly once, however the game is stopped while it is made. The sale's
// stored values (cash, level progress, level) and the paying customer (its walk state and the
// items it carries, in the scene save) are two stores on the disk: the game is stopped at each
// settings write and on both sides of each scene save's rename of a level-up sale at the
// counter, started again on what reached the disk, and whoever then stands at the counter with
// items is served. The cash must be the bill once: a customer whose sale is in the stored cash
// must not pay again, and one whose sale did not reach the disk must still pay. Paid in cash and
// by card (a card customer walks off still counting its items as carried).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/purchaseabelproduct_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/save/SaveFile.h"
#include "platform/sys/FailPoint.h"
#include "platform/sys/Random.h"
#include "support/GameplayWorld.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

class SaleOnce : public test::GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        dir = fs::temp_directory_path() / ("sg-saleonce-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        useMemoryStore();
        savefile::setFolder({});
        fs::remove_all(dir);
        GameplayWorld::TearDown();
    }

    /// The settings store on the disk in `dir`, installed.
    void useDiskStore() {
        savefile::setFolder(dir);
        auto disk = SettingsStore::open(dir / "settings.db");
        Settings::install(disk.get());
        store = std::move(disk);
    }
    void useMemoryStore() {
        savefile::waitForWrites();
        auto memory = SettingsStore::inMemory();
        Settings::install(memory.get());
        store = std::move(memory);
    }

    /// The customer at the counter once its items lie there, or null.
    static SaveCustomerMovement_Cloth* waitingWithItems() {
        CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
        GameObject* figure = counter ? counter->currentcustomer.get() : nullptr;
        auto* ai = figure ? figure->getComponent<CustomerAIManager_Cloth>() : nullptr;
        SaveCustomerMovement_Cloth* walk = ai ? ai->nodescript.get() : nullptr;
        if (!walk || walk->pickupproducts < 1) return nullptr;
        const auto onCounter = static_cast<int32_t>(World::current().countWithTag("PurchaseFruit"));
        return onCounter == walk->pickupproducts ? walk : nullptr;
    }
    /// Plays up to `seconds` until a customer waits at the counter with its items.
    bool untilSomeoneWaits(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            if (waitingWithItems()) return true;
            frames(1);
        }
        return waitingWithItems() != nullptr;
    }
    /// Scans every item on the counter into the bill; the bill.
    static float scanAll() {
        for (GameObject* item : World::current().findAllWithTag("PurchaseFruit"))
            if (auto* p = item->getComponent<purchaseabelproduct_Cloth>()) p->PickUp_Item();
        return CashCounterHandler_Cloth::Inst->totalbill_;
    }
    /// The payment taken: exact change from the till, or the card on the keypad.
    static void pay(bool card) {
        CashCounterHandler_Cloth& counter = *CashCounterHandler_Cloth::Inst.get();
        card ? counter.paymentsuccess_card() : counter.paymentsuccess();
    }

    /// The store after the tutorial, open, the player behind the counter, one shirt on the
    /// first shelf (so one customer comes, takes it and pays), nine tenths into level 2.
    void startStore() {
        Settings::SetInt("guideplayer", 1);
        Settings::SetInt("rateus", 1);
        Settings::SetString("shopopen", "true");
        Settings::SetInt("checkInCounter", 1);
        Settings::SetInt("ShirtShelf_Count", 1);
        Settings::SetString("ShirtShelf_Kind", "Shirt");
        Settings::SetInt("Shirtnumber", 2);
        Settings::SetInt("levelno", 2);
        Settings::SetFloat("progrescash", 0.9f);
        Settings::SetFloat("Totalcash", 0.0f);
        world->loadScene("GamePlay_Manager");
    }

    /// The store plays until a customer waits at the counter, its items are scanned, and the
    /// sale is paid with the game set to stop at `at` (a fail point and its count), in a child
    /// process on the data folder. Whether it stopped there, and the bill.
    struct Sale {
        bool stopped = false;
        float bill = 0.0f;
    };
    Sale sellStoppingAt(bool card, const std::string& at) {
        fs::remove_all(dir);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            Random::global().seed(17);
            useDiskStore();
            startStore();
            if (!untilSomeoneWaits(60.0f)) ::_exit(3);
            const float bill = scanAll();
            if (::write(pipeEnds[1], &bill, sizeof bill) != sizeof bill) ::_exit(4);
            savefile::waitForWrites();  // what came before the sale is on the disk
            failpoint::configureForTest(at);
            pay(card);
            frames(3);
            savefile::waitForWrites();
            ::_exit(0);  // the sale went through before that write
        }
        ::close(pipeEnds[1]);
        Sale sale;
        if (::read(pipeEnds[0], &sale.bill, sizeof sale.bill) != sizeof sale.bill) sale.bill = 0;
        ::close(pipeEnds[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        sale.stopped = WIFSIGNALED(status);
        EXPECT_TRUE(sale.stopped || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return sale;
    }
    /// The game started again on the data folder plays a minute, serving whoever waits at the
    /// counter with items: the cash it found stored, and how many were served.
    struct Restart {
        float stored = 0.0f;
        size_t counted = 0;  ///< customers the spawner counts once it has looked
        int served = 0;
    };
    Restart restartAndServe(bool card) {
        useDiskStore();
        Restart r;
        r.stored = Settings::GetFloat("Totalcash");
        world->loadScene("GamePlay_Manager");
        frames(12);
        r.counted = CustomerHandler_Coth::Instanced->countedCustomers();
        for (int second = 0; second < 60; ++second) {
            if (waitingWithItems()) {
                scanAll();
                pay(card);
                ++r.served;
            }
            frames(60);
        }
        return r;
    }

    fs::path dir;
};

TEST_F(SaleOnce, ALevelUpSaleStoppedAtAnyWriteIsCountedOnceAfterTheRestart) {
    for (const bool card : {false, true}) {
        int stops = 0;
        for (const char* point :
             {"settings-write", "scene-save-before-rename", "scene-save-after-rename"}) {
            for (int n = 1; n <= 10; ++n) {
                const std::string at = std::string(point) + ":" + std::to_string(n);
                SCOPED_TRACE(std::string(card ? "by card" : "in cash") + ", stopped at " + at);
                const Sale sale = sellStoppingAt(card, at);
                ASSERT_GT(sale.bill, 0.0f) << "a customer came and its items were scanned";
                const Restart r = restartAndServe(card);
                ASSERT_TRUE(r.stored == 0.0f || r.stored == sale.bill) << r.stored;
                const bool counted = r.stored == sale.bill;
                EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), sale.bill) << "counted once";
                EXPECT_EQ(r.served, counted ? 0 : 1)
                    << (counted ? "the customer whose sale is counted pays again"
                                : "the sale that did not reach the disk is not paid");
                EXPECT_EQ(r.counted, counted ? 0u : 1u) << "a paid customer counts no more";
                EXPECT_EQ(world->countWithTag("mainparent"), 0u) << "the customer has left";
                EXPECT_EQ(Settings::GetInt("levelno"), 3);
                EXPECT_FLOAT_EQ(Settings::GetFloat("progrescash"), 0.0f);
                useMemoryStore();
                if (!sale.stopped) break;
                ++stops;
            }
        }
        EXPECT_GE(stops, 3) << "each kind of stop came during the sale";
    }
}

}  // namespace
}  // namespace sg
