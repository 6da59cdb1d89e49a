// A customer at the shelves and at the counter: how many items it takes and from which shelf,
// what taking does to the shelf and the stored count, disappointment, the counter items for its
// kind and variant, the payment object, and walking by navigation agent.

#include "customers/CustomerFixture.h"

#include <set>

#include "platform/path/NavAgent.h"

namespace sg::customertest {
namespace {

using Customer = CustomerStore;

/// A customer standing at the shelf point.
CustomerAIManager_Cloth& atShelves(CustomerStore& store, GameObject& root,
                                   const Ref<GameObject>& point) {
    // The figure is child 0 of the root, as the template builds it. This repeats the lookup of
    // aiOf, which is protected in CustomerStore and so out of reach for a free function.
    auto& ai = *root.child(0)->getComponent<CustomerAIManager_Cloth>();
    (void)store;
    // EnterObject takes from the shelves of the point held here. Setting it by hand saves the walk
    // into a trigger volume, and an empty Ref gives a customer that has no shelf point.
    ai.currentsh = point;
    return ai;
}

struct Take {
    const char* what;
    int32_t onShelf;
    int32_t pickedBefore;     ///< pickProducts from an earlier visit
    // Compared as a whole with the counts seen over all rounds, so each listed count has to turn
    // up at least once and no other may.
    std::set<int32_t> taken;  ///< the counts that may come out
};

class Taking : public CustomerStore, public ::testing::WithParamInterface<Take> {};

// The count left in pickProducts is the reference, and the walk state, shelf, store total and
// stored setting have to agree with it. With 8 on the shelf and 2 taken, the last three all read
// 6.
TEST_P(Taking, TheCountFollowsTheShelfAndTheEarlierPick) {
    const Take& c = GetParam();
    std::set<int32_t> seen;
    // SetUp seeds the generator once and build does not seed it again, so the rounds draw on along
    // one sequence instead of repeating the first result.
    for (int round = 0; round < 12; ++round) {
        build();
        stock(1, c.onShelf, 2);
        GameObject& root = newCustomer();
        CustomerAIManager_Cloth& ai = atShelves(*this, root, shelfPoint);
        ai.pickProducts = c.pickedBefore;
        // A copy, because the shelf's own list shrinks during the take. The copied handles still
        // tell afterwards which of the original items are gone.
        std::vector<Ref<GameObject>> items = shelf(1).Storeitem_shelf;
        ai.EnterObject("Reach");
        // Holds the count of this visit, not a running sum: after an earlier pick of 2, a shelf of
        // 8 still gives 1 or 2.
        const int32_t n = ai.pickProducts;
        seen.insert(n);
        ShelfHandler_Cloth& s = shelf(1);
        EXPECT_EQ(walkStateOf(root).pickupproducts, n);
        EXPECT_EQ(s.saveobjects, c.onShelf - n);
        EXPECT_EQ(s.Storeitem_shelf.size(), static_cast<size_t>(c.onShelf - n));
        // Shelf 1 is the only one stocked, so the store total has to equal what is left on it.
        EXPECT_EQ(gm->totalstore_products, c.onShelf - n);
        // The default of -5 can never be a remaining count, so a key that was not written fails
        // here instead of passing as zero.
        EXPECT_EQ(Settings::GetInt("count1", -5), c.onShelf - n);
        EXPECT_EQ(walkStateOf(root).productnames_save, "Pant");
        EXPECT_EQ(ai.productname, "Pant");
        EXPECT_EQ(ai.takenProduct, 8);  // pant, variant 2
        EXPECT_EQ(state(root), "Reach");
        frames(1);
        // The last ones went; the first ones still stand.
        for (size_t k = 0; k < items.size(); ++k)
            EXPECT_EQ(static_cast<bool>(items[k]), k < static_cast<size_t>(c.onShelf - n)) << k;
    }
    EXPECT_EQ(seen, c.taken);
}

// From three items up the take is 1 or 2, whatever was picked before. With two or fewer it is one
// more than the earlier pick, capped by the stock: 1 + 1 = 2 of 2, 2 + 1 = 3 cut to 2, and 4 + 1 =
// 5 cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Customer, Taking,
    ::testing::Values(
        Take{"three_on_the_shelf", 3, 0, {1, 2}}, Take{"many_on_the_shelf", 8, 0, {1, 2}},
        Take{"many_after_an_earlier_pick", 8, 2, {1, 2}}, Take{"two_on_the_shelf", 2, 0, {1}},
        Take{"one_on_the_shelf", 1, 0, {1}}, Take{"two_after_one_before", 2, 1, {2}},
        // More wanted than stands there: what is there, and the shelf is empty.
        Take{"two_after_two_before", 2, 2, {2}}, Take{"one_after_four_before", 1, 4, {1}}),
    [](const auto& tp) { return std::string(tp.param.what); });

// Emptying a shelf has to write the zero and keep the key. One item with no earlier pick makes the
// take exactly 1, so the result does not hang on a draw.
TEST_F(Customer, TakingTheLastItemHidesThePriceTagAndStoresZero) {
    build();
    stock(0, 1);
    ASSERT_TRUE(shelf(0).PriceTag->activeSelf());
    GameObject& root = newCustomer();
    atShelves(*this, root, shelfPoint).EnterObject("Reach");
    EXPECT_FALSE(shelf(0).PriceTag->activeSelf());
    EXPECT_TRUE(Settings::HasKey("count0"));
    EXPECT_EQ(Settings::GetInt("count0", -5), 0);
}

// The shelves are tried in the order of the point's list, which the store fills by shelf number.
// The cases cover a choice between two stocked shelves, one empty shelf passed over and three
// passed over.
TEST_F(Customer, TheFirstStockedShelfInTheListIsUsed) {
    struct Case {
        std::array<int, 4> items;
        int used;
        bool entered;  ///< the "Entered" line: the first shelf of the list
    };
    for (Case c : {Case{{2, 2, 0, 0}, 0, true}, Case{{0, 2, 0, 0}, 1, false},
                   Case{{0, 0, 0, 1}, 3, false}}) {
        build();
        // Lines of the previous case would otherwise count towards "Entered" below.
        logLines().clear();
        // Empty shelves are skipped because stock writes the count, kind and variant keys even for
        // zero items.
        for (int i = 0; i < 4; ++i)
            if (c.items[static_cast<size_t>(i)] > 0) stock(i, c.items[static_cast<size_t>(i)]);
        GameObject& root = newCustomer();
        atShelves(*this, root, shelfPoint).EnterObject("Reach");
        // One or two items and no earlier pick always give a take of 1, so the shelf used loses
        // exactly one and the others keep their number.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shelf(i).saveobjects, c.items[static_cast<size_t>(i)] - (i == c.used ? 1 : 0))
                << i;
        EXPECT_EQ(walkStateOf(root).productnames_save, kProductKinds[static_cast<size_t>(c.used)]);
        EXPECT_EQ(logged("Entered"), c.entered ? 1 : 0);
    }
}

TEST_F(Customer, AllFourShelvesEmptyDisappointsAndKeepsThePickCount) {
    for (int32_t before : {0, 2}) {
        build();
        // A store total above zero while all shelves stand empty shows that the customer goes by
        // the shelves, and that a failed visit leaves the total alone.
        gm->totalstore_products = 4;  // items elsewhere in the store
        GameObject& root = newCustomer();
        CustomerAIManager_Cloth& ai = atShelves(*this, root, shelfPoint);
        ai.pickProducts = before;
        ai.EnterObject("Reach");
        EXPECT_EQ(state(root), "Idle");
        EXPECT_EQ(state(root, 1), "Dispointment");
        EXPECT_TRUE(ai.AngryEmoji->activeSelf());
        EXPECT_EQ(ai.pickProducts, before);
        // The two counts part here: pickProducts keeps the earlier 2, while the walk state, which
        // the counter reads, stays at 0.
        EXPECT_EQ(walkStateOf(root).pickupproducts, 0);
        EXPECT_EQ(gm->totalstore_products, 4);
    }
}

// A missing point ends in the same disappointment as empty shelves, even though three shirts are
// in stock.
TEST_F(Customer, WithoutAShelfPointNothingIsTaken) {
    build();
    stock(0, 3);
    GameObject& root = newCustomer();
    CustomerAIManager_Cloth& ai = atShelves(*this, root, Ref<GameObject>());
    ai.EnterObject("Reach");
    EXPECT_EQ(shelf(0).saveobjects, 3);
    EXPECT_EQ(state(root, 1), "Dispointment");
}

struct Counter {
    const char* what;
    const char* kind;
    int32_t storedVariant;  ///< under the kind's variant key; -99: not stored
    int32_t taken;          ///< product actually taken (-1: never took)
    int32_t carried;
    // The rows follow one numbering: variant 0 gives the kind's index, and variant v from 1 up
    // gives 4 + 3 * kind + v - 1. Pant (kind 1) in variant 3 gives 4 + 3 + 2 = 9.
    int32_t product;  ///< counter template expected (-1: none)
};

class CounterItems : public CustomerStore, public ::testing::WithParamInterface<Counter> {};

// Placeproduct gets the kind and the number from the walk state and the variant from the settings,
// and falls back on takenProduct. All of these are set by hand here, so no shelf visit is needed.
TEST_P(CounterItems, KindAndStoredVariantChooseTheTemplate) {
    const Counter& c = GetParam();
    // A variant never stored happens in the tutorial: after it an empty shelf stores -1.
    build(c.storedVariant == -99 ? 0 : 1);
    if (c.storedVariant != -99) {
        // An unknown kind such as "Hat" has no index and therefore no key to write.
        if (auto k = kindIndex(c.kind)) kVariantKeys[static_cast<size_t>(*k)].set(c.storedVariant);
    }
    GameObject& root = newCustomer();
    CustomerAIManager_Cloth& ai = aiOf(root);
    walkStateOf(root).productnames_save = c.kind;
    walkStateOf(root).pickupproducts = c.carried;
    ai.takenProduct = c.taken;
    logLines().clear();
    ai.Placeproduct();
    EXPECT_EQ(logged(std::string("PRODUCTNAME") + c.kind), 1);
    std::vector<GameObject*> placed;
    for (size_t k = 0; k < counterItems.size(); ++k) {
        std::vector<GameObject*> copies;
        world->activeScene()->forEach([&](GameObject& o) {
            // Copies carry the name of their template. The templates live in a store of their own,
            // so a match in the active scene is an item that was placed.
            if (o.name() == counterItems[k]->name()) copies.push_back(&o);
        });
        if (static_cast<int32_t>(k) == c.product) {
            placed = copies;
        } else {
            // Rows that expect -1 pass through here for every template, which is their whole check
            // for an empty counter.
            EXPECT_TRUE(copies.empty()) << "template " << k;
        }
    }
    if (c.product < 0) return;
    // The counter has three spots: 5 carried items leave 3 copies, 2 carried leave 2.
    const size_t expected = static_cast<size_t>(std::min<int32_t>(c.carried, 3));
    ASSERT_EQ(placed.size(), expected);
    // Pairs the i-th copy found with the i-th spot, so it relies on forEach visiting the copies in
    // the order they were placed.
    for (size_t i = 0; i < placed.size(); ++i) {
        GameObject& spot = *counter->product_Positions[i].get();
        EXPECT_LT(distance(placed[i]->position(), spot.position()), 1e-4f) << i;
        // The spots are turned by 0, 30 and 60 degrees, so a copy that kept its template's
        // rotation would fail at the second and third.
        EXPECT_LT(distance(placed[i]->forward(), spot.forward()), 1e-4f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Customer, CounterItems,
    ::testing::Values(Counter{"shirt_variant_2", "Shirt", 2, 5, 2, 5},
                      Counter{"shirt_variant_0", "Shirt", 0, 0, 1, 0},
                      Counter{"pant_variant_3", "Pant", 3, 9, 1, 9},
                      Counter{"shoes_variant_1", "Shoes", 1, 10, 2, 10},
                      Counter{"bag_variant_0", "Bag", 0, 3, 2, 3},
                      Counter{"bag_variant_3", "Bag", 3, 15, 1, 15},
                      // The stored variant wins while it names one, even if it changed.
                      Counter{"refilled_with_another_variant", "Pant", 1, 8, 1, 7},
                      // The shelf emptied on the way: what the customer took.
                      Counter{"shelf_emptied_on_the_way", "Shoes", -1, 11, 2, 11},
                      Counter{"never_stored", "Bag", -99, 14, 1, 3},
                      Counter{"emptied_and_never_took", "Shirt", -1, -1, 1, -1},
                      Counter{"unknown_kind", "Hat", -99, -1, 1, -1},
                      Counter{"more_than_the_spots", "Shirt", 1, 4, 5, 4}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST_F(Customer, WithoutACounterPlacingDoesNothing) {
    build();
    // The plain pointer `counter` must not be used after this line, as it does not notice that its
    // object is gone.
    world->destroy(counter->gameObject());
    frames(1);
    GameObject& root = newCustomer();
    walkStateOf(root).productnames_save = "Shirt";
    walkStateOf(root).pickupproducts = 2;
    aiOf(root).Placeproduct();
    // Also called because it normally leaves its choice in the counter, which is missing here.
    aiOf(root).OnBuyway();
    int copies = 0;
    world->activeScene()->forEach([&](GameObject& o) {
        if (o.name().rfind("CounterItem", 0) == 0) ++copies;
    });
    EXPECT_EQ(copies, 0);
}

TEST_F(Customer, OnBuywayShowsTheChosenPaymentObjectOnly) {
    build();
    std::set<int32_t> chosen;
    for (int i = 0; i < 20; ++i) {
        // A fresh customer each time, since its payment objects start hidden and the one showing
        // must come from this call.
        GameObject& root = newCustomer();
        CustomerAIManager_Cloth& ai = aiOf(root);
        ai.OnBuyway();
        const int32_t m = counter->randompayment_method;
        ASSERT_GE(m, 0);
        ASSERT_LE(m, 2);
        chosen.insert(m);
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(ai.Buyways[static_cast<size_t>(k)]->activeSelf(), k == m) << k;
    }
    EXPECT_EQ(chosen, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(Customer, ToggleMovementStopsThenMovesTheAgent) {
    build();
    GameObject& root = newCustomer();
    CustomerAIManager_Cloth& ai = aiOf(root);
    auto& nav = figureOf(root).addComponent<NavAgent>();
    ai.agent = &nav;
    struct Step {
        bool moving;
        bool stopped;
        const char* anim;
    };
    // The steps build on each other: a new customer counts as moving, so the first toggle stops it
    // and the second sets it off again.
    for (Step s : {Step{false, true, "Idle"}, Step{true, false, "Walk"}}) {
        ai.ToggleMovement();
        EXPECT_EQ(ai.isMoving, s.moving);
        EXPECT_EQ(nav.isStopped, s.stopped);
        EXPECT_EQ(state(root), s.anim);
    }
    // Without an agent it still flips and plays.
    ai.agent = nullptr;
    ai.ToggleMovement();
    EXPECT_FALSE(ai.isMoving);
    EXPECT_EQ(state(root), "Idle");
}

TEST_F(Customer, MoveToNextWaypointHeadsTheAgentForTheIndexedPoint) {
    build();
    GameObject& root = newCustomer();
    CustomerAIManager_Cloth& ai = aiOf(root);
    auto& nav = figureOf(root).addComponent<NavAgent>();
    ai.agent = &nav;
    ai.MoveToNextWaypoint();  // no waypoints
    EXPECT_FALSE(nav.hasDestination());
    GameObject& a = world->createObject("A");
    GameObject& b = world->createObject("B");
    a.setPosition({1, 0, 1});
    b.setPosition({-4, 0, 2});
    ai.waypoints = {&a, &b};
    ai.currentWaypointIndex = 1;
    ai.MoveToNextWaypoint();
    EXPECT_EQ(nav.destination(), (Vec3{-4, 0, 2}));
    ai.currentWaypointIndex = 5;  // past the list: left alone
    ai.MoveToNextWaypoint();
    EXPECT_EQ(nav.destination(), (Vec3{-4, 0, 2}));
}

TEST_F(Customer, ItsFirstRunLogsThePickCountAfterAFewTenthsOfASecond) {
    build();
    GameObject& root = newCustomer();
    // Set before the figure starts. The value lies outside the usual picks of 1 and 2, so a line
    // reading "7" can be tied to this customer.
    aiOf(root).pickProducts = 7;
    seconds(0.2f);  // the figure comes on at 0.07 s and starts then
    EXPECT_EQ(logged("7"), 0);
    seconds(0.25f);
    EXPECT_EQ(logged("7"), 1);
}

}  // namespace
}  // namespace sg::customertest
