// The customer spawner: which kind of customer the shelves call in, the limit of three, spawn
// routines side by side and their end, customers who leave (paid or not) no longer counted, the
// tutorial's last customer, the leave-counter button, the count of restored customers at start,
// and the operations only controls call.

#include "customers/CustomerFixture.h"

#include <set>

namespace sg::customertest {
namespace {

/// "Shirt4" -> "Shirt", "Mixed0" -> "Mixed".
std::string listOf(const std::string& name) {
    // For "Shirt4" the last non-digit is at 4 and five characters are kept. An empty name gives
    // npos, and npos + 1 wraps to 0, so the result is empty as well.
    size_t end = name.find_last_not_of("0123456789");
    return name.substr(0, end + 1);
}
int indexOf(const std::string& name) {
    // Needs a trailing number: std::stoi throws on an empty rest, which is what a customer already
    // gone ("") would leave.
    return std::stoi(name.substr(listOf(name).size()));
}

using Spawner = CustomerStore;

struct Choice {
    const char* what;
    std::array<bool, 4> stocked;
    // The spawner's turn between two kinds: 0 calls the first stocked kind, 1 the second. It flips
    // with each customer called while two or three kinds are stocked.
    int32_t numberone;
    // Its length also sets how many calls are made. An empty list means that nobody may come.
    std::vector<std::string> lists;  ///< the kind list of each of the next customers
    int32_t numberoneAfter;
};

class SpawnerChoice : public CustomerStore, public ::testing::WithParamInterface<Choice> {};

// Calls CustomersChecked directly, which does not hold to the limit of three; that limit belongs
// to the routines. Four or five calls therefore give as many customers, all counted in order.
TEST_P(SpawnerChoice, TheStockedShelvesPickTheKindList) {
    const Choice& c = GetParam();
    build();
    for (int i = 0; i < 4; ++i)
        if (c.stocked[static_cast<size_t>(i)]) stock(i, 2);
    spawner->numberone = c.numberone;
    // A row expecting nobody still makes four calls, otherwise it would pass without trying
    // anything.
    const size_t calls = c.lists.empty() ? 4 : c.lists.size();
    for (size_t n = 0; n < calls; ++n) spawner->CustomersChecked();
    std::vector<std::string> got;
    for (const std::string& name : countedNames()) got.push_back(listOf(name));
    EXPECT_EQ(got, c.lists);
    EXPECT_EQ(spawner->numberone, c.numberoneAfter);
}

using L = std::vector<std::string>;
// With one kind or all four stocked the turn stays as it was. With three, just the first two
// stocked kinds alternate. Starting at 1 with shirts, shoes and bags, five calls give Shoes,
// Shirt, Shoes, Shirt, Shoes and the turn ends at 0, having flipped five times.
INSTANTIATE_TEST_SUITE_P(
    Spawner, SpawnerChoice,
    ::testing::Values(
        Choice{"nothing_stocked", {false, false, false, false}, 0, {}, 0},
        Choice{"all_four", {true, true, true, true}, 1, L(4, "Mixed"), 1},
        Choice{"pants_only", {false, true, false, false}, 1, L(4, "Pant"), 1},
        Choice{"bags_only", {false, false, false, true}, 0, L(4, "Bag"), 0},
        Choice{"pants_and_bags", {false, true, false, true}, 0, {"Pant", "Bag", "Pant", "Bag"}, 0},
        Choice{"shirts_pants_shoes",
               {true, true, true, false},
               0,
               {"Shirt", "Pant", "Shirt", "Pant"},
               0},
        Choice{"shirts_shoes_bags_second_first",
               {true, false, true, true},
               1,
               {"Shoes", "Shirt", "Shoes", "Shirt", "Shoes"},
               0},
        Choice{"shirts_and_bags", {true, false, false, true}, 0, {"Shirt", "Bag", "Shirt"}, 1},
        Choice{"pants_shoes_bags",
               {false, true, true, true},
               0,
               {"Pant", "Shoes", "Pant", "Shoes"},
               0},
        Choice{
            "shoes_and_bags", {false, false, true, true}, 1, {"Bag", "Shoes", "Bag", "Shoes"}, 1}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST_F(Spawner, MixedCustomersComeFromTheFirstFiveAndKindCustomersFromTheFirstSix) {
    struct Case {
        std::array<bool, 4> stocked;
        int entries;  ///< the entries that may be drawn: 0 .. entries - 1
    };
    // The lists hold six mixed customers and seven of each kind, one more than may be drawn. Index
    // 5 in the first case or 6 in the second would therefore show up as an extra.
    for (Case c : {Case{{true, true, true, true}, 5}, Case{{false, false, true, false}, 6}}) {
        build();
        for (int i = 0; i < 4; ++i)
            if (c.stocked[static_cast<size_t>(i)]) stock(i, 1);
        // No frame runs between the calls, so nobody leaves and all 60 draws can be read from the
        // counted list. With six entries, 60 draws make it very unlikely that one is missed.
        for (int n = 0; n < 60; ++n) spawner->CustomersChecked();
        std::set<int> drawn;
        for (const std::string& name : countedNames()) drawn.insert(indexOf(name));
        std::set<int> expected;
        for (int i = 0; i < c.entries; ++i) expected.insert(i);
        EXPECT_EQ(drawn, expected) << c.entries;
    }
}

// The routine calls at 0, 10 and 20 s and ends at its check at 30 s. No trigger volume stands on
// the route, so nobody shops or leaves and the count can only grow.
TEST_F(Spawner, OneRoutineCallsOneCustomerEveryTenSecondsUpToThree) {
    build();
    stock(1, 3);
    gm->Shopopen = true;
    frames(1);
    spawner->OnCustomers();
    EXPECT_EQ(spawner->totalcustomers.size(), 1u);  // at once
    seconds(9.9f);
    EXPECT_EQ(spawner->totalcustomers.size(), 1u);
    seconds(0.2f);
    EXPECT_EQ(spawner->totalcustomers.size(), 2u);
    seconds(10.0f);
    EXPECT_EQ(spawner->totalcustomers.size(), 3u);  // two counted: a third comes
    EXPECT_EQ(logged("Enn"), 0);
    seconds(10.0f);
    EXPECT_EQ(spawner->totalcustomers.size(), 3u);
    EXPECT_EQ(logged("Enn"), 1);  // three counted: the routine ends
    // Long enough for three more checks, had the routine not really ended.
    seconds(30.0f);
    EXPECT_EQ(spawner->totalcustomers.size(), 3u);
    EXPECT_EQ(logged("Enn"), 1);
}

// One customer counted beforehand and one called at once by each routine make three. At 10 s both
// routines find the limit reached, so each logs its own end.
TEST_F(Spawner, TwoCallsInOneFrameRunTwoRoutinesThatBothEnd) {
    build();
    stock(0, 4);
    gm->Shopopen = true;
    frames(1);
    spawner->CustomersChecked();  // one customer counted already
    spawner->OnCustomers();
    spawner->OnCustomers();
    EXPECT_EQ(spawner->totalcustomers.size(), 3u);
    seconds(10.1f);
    EXPECT_EQ(spawner->totalcustomers.size(), 3u);
    EXPECT_EQ(logged("Enn"), 2);
}

// Customers who walk out without buying stop counting, and the store keeps getting customers:
// counted until a sale, three walk-outs in a row left the spawner waiting for ever.
TEST_F(Spawner, CustomersWhoWalkOutStopCountingAndOthersKeepComing) {
    build();
    stock(0, 4);
    gm->Shopopen = true;
    // Stands before the third waypoint, on the only way the customers walk, so each of them is
    // removed early in its visit.
    volume("Exit", "destroycustomer", {2.5f, 0, 0});  // nobody reaches a shelf point
    frames(1);
    spawner->OnCustomers();
    // Index and generation together identify a customer. The index alone could come up again for a
    // later object and make two customers look like one.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    size_t most = 0;
    int goneButCounted = 0;
    for (int step = 0; step < 600; ++step) {  // a minute
        frames(6);
        for (const Ref<GameObject>& c : spawner->totalcustomers) {
            if (c) seen.insert({c.id().index, c.id().generation});
            // An empty Ref in the list is a customer that was destroyed without being taken off
            // the count.
            if (!c) ++goneButCounted;
        }
        most = std::max(most, spawner->totalcustomers.size());
    }
    EXPECT_EQ(goneButCounted, 0) << "customers who left still counted";
    // Calls at 0, 10, 20, 30, 40 and 50 s make six different customers in the minute, provided the
    // places of those who left are free again.
    EXPECT_GE(seen.size(), 6u) << "customers stopped coming";
    EXPECT_LE(most, 3u);
    EXPECT_EQ(gm->totalstore_products, 4) << "nobody bought anything";
}

// A customer who paid stops counting at once, not whoever happens to be first in the list.
TEST_F(Spawner, ThePayingCustomerStopsCountingNotTheFirstCounted) {
    build();
    stock(0, 4);
    gm->Shopopen = true;
    frames(1);
    spawner->CustomersChecked();
    spawner->CustomersChecked();
    ASSERT_EQ(spawner->totalcustomers.size(), 2u);
    Ref<GameObject> first = spawner->totalcustomers[0];
    Ref<GameObject> payer = spawner->totalcustomers[1];
    // The counter holds the figure, while the spawner counts roots. The payment has to find its
    // way from the child to the counted root.
    counter->currentcustomer = payer->child(0);
    counter->totalbill_ = 5.0f;
    counter->paymentsuccess_card();
    // Asserts just a lower bound before the first entry is read. Who is in the list matters here,
    // not its exact length.
    ASSERT_GE(spawner->totalcustomers.size(), 1u);
    EXPECT_EQ(spawner->totalcustomers[0].get(), first.get());
    for (const Ref<GameObject>& c : spawner->totalcustomers) EXPECT_NE(c.get(), payer.get());
    // On its way out it is not counted a second time, and the first stays counted.
    const size_t counted = spawner->totalcustomers.size();
    // The payer is already off the list, so this second report must change nothing, least of all
    // remove another customer in its place.
    spawner->customerLeft(payer.get());
    EXPECT_EQ(spawner->totalcustomers.size(), counted);
    EXPECT_EQ(spawner->totalcustomers[0].get(), first.get());
}

// A routine looks at the store when its ten seconds are up, not when the store changes. So 5 s
// after closing it is still running, and at 10.1 s it has logged its end.
TEST_F(Spawner, ClosingOrEmptyingTheStoreEndsRoutinesAtTheirNextCheck) {
    struct Case {
        const char* what;
        bool close;  ///< close the store; else sell the shelves empty
    };
    for (Case c : {Case{"closed", true}, Case{"emptied", false}}) {
        SCOPED_TRACE(c.what);
        build();
        // The log runs on through both cases, and the count of "Enn" has to start from zero in
        // each.
        logLines().clear();
        stock(2, 2);
        gm->Shopopen = true;
        frames(1);
        spawner->OnCustomers();
        ASSERT_EQ(spawner->totalcustomers.size(), 1u);
        Ref<GameObject> first = spawner->totalcustomers[0];
        if (c.close) {
            gm->Shopopen = false;
        } else {
            // Changes the total alone and leaves two items on the shelf: the routine's check goes
            // by the total.
            gm->totalstore_products = 0;
        }
        seconds(5.0f);
        EXPECT_EQ(logged("Enn"), 0) << "no check before the ten seconds are up";
        seconds(5.1f);
        EXPECT_EQ(logged("Enn"), 1);
        EXPECT_EQ(spawner->totalcustomers.size(), 1u);
        EXPECT_TRUE(first) << "customers inside finish their visit";
        // Open and stocked again: nobody comes until something asks for customers.
        gm->Shopopen = true;
        gm->totalstore_products = 2;
        // Twice the routine's wait, so a routine that had survived would have called someone by
        // now.
        seconds(20.0f);
        EXPECT_EQ(spawner->totalcustomers.size(), 1u);
    }
}

struct TutorialEnd {
    const char* what;
    int guideplayer;
    int32_t sold;  ///< totalProducts_buy
    int32_t onShelves;
    bool open;
    bool ends;
};

class SpawnerTutorialEnd : public CustomerStore,
                           public ::testing::WithParamInterface<TutorialEnd> {};

// OnCustomers offers the way out when the tutorial is on, exactly six are sold and the shelves are
// empty. Five or seven sold, or one item left, change nothing. The offer moves the guide from 5 to
// 6 and the objective from 7 to 8.
TEST_P(SpawnerTutorialEnd, TheSixthSaleOffersTheWayOut) {
    const TutorialEnd& c = GetParam();
    build(c.guideplayer);
    frames(1);
    gm->goToStep(TutorialStep::Serve);
    gm->totalProducts_buy = c.sold;
    gm->totalstore_products = c.onShelves;
    gm->Shopopen = c.open;
    gm->UpdateObjective(Objective::TakePayment);
    // An empty Ref is enough, since the length of the list is what counts.
    spawner->totalcustomers.emplace_back();  // a customer still counted: no per-frame offer
    spawner->OnCustomers();
    EXPECT_EQ(leaveButton->activeSelf(), c.ends);
    EXPECT_EQ(leaveButton->getComponent<Animator>()->enabled(), c.ends);
    EXPECT_EQ(gm->Tutorialobj[5]->activeSelf(), c.ends);
    EXPECT_EQ(gm->guiditeration, c.ends ? 6 : 5);
    EXPECT_EQ(objective(), objectiveText(c.ends ? 8 : 7));
}

INSTANTIATE_TEST_SUITE_P(Spawner, SpawnerTutorialEnd,
                         ::testing::Values(TutorialEnd{"six_sold", 0, 6, 0, true, true},
                                           TutorialEnd{"five_sold", 0, 5, 0, true, false},
                                           TutorialEnd{"seven_sold", 0, 7, 0, false, false},
                                           TutorialEnd{"items_left_store_closed", 0, 6, 1, false,
                                                       false},
                                           TutorialEnd{"after_the_tutorial", 1, 6, 0, true, false}),
                         [](const auto& tp) { return std::string(tp.param.what); });

// The offer made every frame needs three things together: the tutorial running, the player at the
// counter and an empty customer list. Each later case breaks one of them.
TEST_F(Spawner, TheLeaveCounterCheckShowsTheButtonOnceDuringTheTutorial) {
    struct Case {
        const char* what;
        int guideplayer;
        int checkIn;
        bool counted;  ///< a customer is still counted
        bool shows;
    };
    for (Case c : {Case{"all served at the counter", 0, 1, false, true},
                   Case{"a customer still counted", 0, 1, true, false},
                   Case{"not at the counter", 0, 0, false, false},
                   Case{"after the tutorial", 1, 1, false, false}}) {
        SCOPED_TRACE(c.what);
        build(c.guideplayer);
        if (c.counted) spawner->totalcustomers.emplace_back();
        // Has to come after build, which stores 0 under this key.
        Settings::SetInt("checkInCounter", c.checkIn);
        frames(1);
        EXPECT_EQ(leaveButton->activeSelf(), c.shows);
        EXPECT_EQ(spawner->numberrewarded, c.shows ? 1 : 0);
        // Once shown it is not shown again.
        leaveButton->setActive(false);
        frames(3);
        EXPECT_FALSE(leaveButton->activeSelf());
    }
}

// The start-up count runs once, 0.07 s after the start. After the tutorial it counts the customers
// it finds, or asks for new ones if there are none, and shows objective 11 with stock or 10
// without. In the tutorial it leaves everything as it was.
TEST_F(Spawner, AtStartRestoredCustomersAreCountedOrTheSpawnerIsAsked) {
    struct Case {
        const char* what;
        int guideplayer;
        int restored;
        int onShelves;
        bool open;
        size_t counted;  ///< at 0.1 s
        int objective;   ///< -1: none shown
    };
    for (Case c : {Case{"restored customers", 1, 2, 3, true, 2, 11},
                   Case{"none restored, open and stocked", 1, 0, 3, true, 1, 11},
                   Case{"none restored, closed", 1, 0, 3, false, 0, 11},
                   Case{"none restored, empty shelves", 1, 0, 0, true, 0, 10},
                   Case{"tutorial", 0, 2, 3, true, 0, -1}}) {
        SCOPED_TRACE(c.what);
        // Built without settling, because the customers, the stock and the open flag must be in
        // place before the start-up count runs.
        build(c.guideplayer, true, false);
        std::vector<Ref<GameObject>> restored;
        for (int i = 0; i < c.restored; ++i) restored.emplace_back(&newCustomer());
        if (c.onShelves > 0) stock(0, c.onShelves);
        gm->Shopopen = c.open;
        // Puts up objective 1 as a marker: the tutorial case must still show it, the others must
        // have replaced it.
        gm->UpdateObjective(Objective::FillShelf);
        seconds(0.05f);
        EXPECT_TRUE(spawner->totalcustomers.empty()) << "not before 0.07 s";
        seconds(0.05f);
        EXPECT_EQ(spawner->totalcustomers.size(), c.counted);
        EXPECT_EQ(objective(), objectiveText(c.objective < 0 ? 1 : c.objective));
        if (c.restored > 0 && c.guideplayer == 1) {
            EXPECT_EQ(spawner->totalcustomers, restored);
            EXPECT_EQ(spawner->inscustomers, restored);
            // Longer than the ten seconds between calls, so a routine started by mistake would
            // have added a third customer.
            seconds(15.0f);
            EXPECT_EQ(spawner->totalcustomers.size(), 2u) << "no routine starts";
        }
    }
}

// Two copies are made of one template: the first is kept in sppedycustomer and not counted, the
// second goes into the counted list. Both get speed 6 in place of the template's 1.
TEST_F(Spawner, TheFastCustomerCountsOnlyItsSecondCopy) {
    build();
    // All four kinds stocked, so the customer comes from the mixed list.
    stock(0, 1);
    stock(1, 1);
    stock(2, 1);
    stock(3, 1);
    gm->Shopopen = true;
    frames(1);
    spawner->OnCustomersSpeed();
    ASSERT_EQ(spawner->totalcustomers.size(), 1u);
    GameObject* counted = spawner->totalcustomers[0].get();
    GameObject* first = spawner->sppedycustomer.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(counted, nullptr);
    EXPECT_NE(first, counted);
    EXPECT_EQ(listOf(first->name()), "Mixed");
    EXPECT_EQ(counted->name(), first->name());
    EXPECT_EQ(walkOf(*first).speed, 6.0f);
    EXPECT_EQ(walkOf(*counted).speed, 6.0f);
}

TEST_F(Spawner, TheFastCustomerControlEndsTheTutorialWhenNobodyCanCome) {
    struct Case {
        int guideplayer;
        bool endsTutorial;
    };
    for (Case c : {Case{0, true}, Case{1, false}}) {
        build(c.guideplayer);
        frames(1);
        spawner->OnCustomersSpeed();  // store closed and empty
        EXPECT_TRUE(spawner->totalcustomers.empty());
        EXPECT_EQ(leaveButton->activeSelf(), c.endsTutorial);
        // Both cases end at 1: the first because the call finished the tutorial, the second
        // because it was finished before.
        EXPECT_EQ(Settings::GetInt("guideplayer"), 1);
    }
}

TEST_F(Spawner, ControlsStartRoutinesAtOnceOrOnARepeatingTimer) {
    build();
    stock(3, 5);
    gm->Shopopen = true;
    frames(1);
    spawner->spwans();
    EXPECT_EQ(spawner->totalcustomers.size(), 1u);
    // Empties the count but leaves the customer in the scene, so the numbers below start from zero
    // and the limit of three is not reached.
    spawner->totalcustomers.clear();
    // Repeating calls at 2 s, 5 s, 8 s ...: each starts a routine that calls one customer at once.
    spawner->LunchMultipal_Customers();
    std::vector<size_t> counts;
    // The readings fall at 1.9, 2.1, 4.8 and 5.2 s, close around the timer's calls at 2 and 5 s.
    // The last comes well before the first routine's next customer at 10 s.
    for (float t : {1.9f, 0.2f, 2.7f, 0.4f}) {
        seconds(t);
        counts.push_back(spawner->totalcustomers.size());
    }
    // The routine started by spwans adds one of its own every 10 s (at 10 s).
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 2}));
}

}  // namespace
}  // namespace sg::customertest
