// Customers walking their path through the volumes of the store: the start of the walk (also from
// a saved waypoint), counting waypoints, waiting behind a stop volume, picking and disappointment
// at a picking point with the turn-back, the counter point, and the exit.

#include "customers/CustomerFixture.h"

#include <functional>

namespace sg::customertest {
namespace {

// Drives customers through a simulated store and checks how their walk reacts to the volumes and
// task points they meet. A test calls build(), places its volumes or task points on the route,
// creates a customer and then lets time pass, reading back the walk, the saved movement state and
// the animation state. Distances and times are tied together: a customer covers one metre a second
// at first, so the x of an obstacle tells roughly when it is met. Tests that loop over cases call
// build() again for each case before placing anything.
class Walk : public CustomerStore {
protected:
    /// Ticks until `done` holds (false when `limit` seconds pass first).
    bool runUntil(const std::function<bool()>& done, float limit = 10.0f) {
        // The limit becomes a whole number of ticks, and the condition is asked before each one,
        // so a condition that already holds lets no time pass.
        for (int i = 0; i < static_cast<int>(limit / dt); ++i) {
            if (done()) return true;
            world->tick(dt);
        }
        // The last tick may have made the condition true after the loop's final check, so it is
        // asked once more.
        return done();
    }
    /// A customer that starts walking the route from the origin.
    GameObject& walker() {
        GameObject& root = newCustomer();
        Ref<GameObject> r = &root;
        // EXPECT is used because gtest's ASSERT macros return void and cannot stand in a function
        // that returns a reference. Half a second is ample, as the walk begins within the first
        // tenth.
        EXPECT_TRUE(runUntil([&] { return walkOf(*r.get()).isWalking(); }, 0.5f));
        return root;
    }
    /// The shelf point as a volume the customers pass, at `x` on the route.
    void shelfPointAt(float x) {
        shelfPoint->setPosition({x, 0, 0});
        // A trigger reports the overlap without blocking, so customers walk through the box.
        shelfPoint->addComponent<BoxCollider>(Vec3{0.4f, 2, 2}, Vec3{0, 1, 0}).isTrigger = true;
    }
    /// A customer standing still at `at` (it began its walk, then waits).
    GameObject& standingCustomer(Vec3 at) {
        GameObject& other = newCustomer();
        // The walk begins by itself between 0.05 and 0.1 seconds after creation, so the pause has
        // to come after this wait. The figure is placed last, when the walk no longer moves it.
        seconds(0.1f);
        walkOf(other).pause();
        figureOf(other).setPosition(at);
        return other;
    }
    /// Gives a customer's own stop volume a body and a box, as the store's customers have.
    static GameObject& withVolume(GameObject& root) {
        GameObject& stop = *aiOf(root).stop_.get();
        // A kinematic body stays where setPosition puts it, which lets the tests drop the volume
        // onto a customer.
        stop.addComponent<Rigidbody>().isKinematic = true;
        stop.addComponent<BoxCollider>(Vec3{0.6f, 1.4f, 0.6f}, Vec3{0, 0.7f, 0}).isTrigger = true;
        return stop;
    }
    // Counts objects in the active scene by name, so it finds the copies put down without knowing
    // who made them. The product is an index into counterItems.
    int copiesOf(int product) const {
        int n = 0;
        world->activeScene()->forEach([&](GameObject& o) {
            if (o.name() == counterItems[static_cast<size_t>(product)]->name()) ++n;
        });
        return n;
    }
};

// The start is bracketed between two waits: at 0.05 seconds the figure is still hidden and the
// walk disabled, at 0.1 seconds both are on. A saved node of 4 must make waypoint 4 the first
// target, not waypoint 0.
TEST_F(Walk, TheWalkStartsShortlyAfterCreationFromTheSavedWaypoint) {
    struct Case {
        int32_t currentnode;
        int32_t heading;  ///< waypoint the walk heads for
    };
    for (Case c : {Case{0, 0}, Case{4, 4}, Case{1, 1}}) {
        SCOPED_TRACE(c.currentnode);
        build();
        GameObject& root = newCustomer();
        // The saved state is written before any tick runs, so the delayed start finds it. The
        // count of 2 differs from all three nodes tried, so the search in the log below cannot hit
        // the count by mistake.
        walkStateOf(root).currentnode = c.currentnode;
        walkStateOf(root).pickupproducts = 2;
        logLines().clear();
        seconds(0.05f);
        EXPECT_FALSE(figureOf(root).activeSelf());
        EXPECT_FALSE(walkOf(root).enabled());
        seconds(0.05f);
        EXPECT_TRUE(figureOf(root).activeSelf());
        EXPECT_TRUE(walkOf(root).isWalking());
        EXPECT_EQ(walkOf(root).currentWaypoint, c.heading);
        // The saved node first, then the carried count.
        auto at = std::find(logLines().begin(), logLines().end(), std::to_string(c.currentnode));
        // Both entries must exist before the count is read through the iterator, hence ASSERT
        // here.
        ASSERT_NE(at, logLines().end());
        ASSERT_NE(at + 1, logLines().end());
        EXPECT_EQ(*(at + 1), "2");
    }
}

TEST_F(Walk, WaypointsPassedCountOnlyWhileNotHeldUp) {
    build();
    GameObject& root = walker();
    SaveCustomerMovement_Cloth& node = walkStateOf(root);
    seconds(3.2f);  // waypoints at 1, 2 and 3 m, one metre a second
    EXPECT_EQ(node.currentnode, 3);
    // Calling changemovement() directly stands in for reaching a waypoint. While stopcustomer is
    // set the count stays at 3; once it is cleared the next call makes it 4.
    node.stopcustomer = true;
    node.changemovement();
    EXPECT_EQ(node.currentnode, 3);
    node.stopcustomer = false;
    node.changemovement();
    EXPECT_EQ(node.currentnode, 4);
}

TEST_F(Walk, AStopVolumeHoldsTheCustomerUntilOneSecondAfterItLeaves) {
    // One hold is shorter than the one-second delay and one is longer. With 2.5 seconds a delay
    // counted from the arrival would have run out already, so both cases together show that it
    // counts from the volume's leaving.
    for (float held : {0.3f, 2.5f}) {
        SCOPED_TRACE(held);
        build();
        GameObject& stop = volume("Queue", "stop", {2.0f, 0, 0});
        GameObject& root = walker();
        Ref<GameObject> r = &root;
        ASSERT_TRUE(runUntil([&] { return walkOf(*r.get()).isPaused(); }, 3.0f));
        EXPECT_EQ(state(root), "Idle");
        EXPECT_TRUE(walkStateOf(root).stopcustomer);
        const Vec3 heldAt = figureOf(root).position();
        seconds(held);
        // Switching the volume off counts as its leaving. The customer must still stand at 0.95
        // seconds and walk at 1.05.
        stop.setActive(false);  // the customer in front walks on
        seconds(0.95f);
        EXPECT_TRUE(walkOf(root).isPaused());
        EXPECT_EQ(figureOf(root).position(), heldAt);
        seconds(0.1f);
        EXPECT_TRUE(walkOf(root).isWalking());
        EXPECT_EQ(state(root), "Walk");
        EXPECT_FALSE(walkStateOf(root).stopcustomer);
    }
}

TEST_F(Walk, ACustomersVolumeHoldsAnotherUnlessThatOneHoldsItAlready) {
    // A walker comes up behind a customer ahead and waits in its volume. The one ahead then
    // walks on and a volume reaches it: it waits in it, unless the volume is the walker's own
    // (face to face, each would wait for the other for ever).
    for (bool walkersOwn : {true, false}) {
        SCOPED_TRACE(walkersOwn ? "the walker's volume" : "a third customer's volume");
        build();
        // The customer ahead stands at 3 m with its volume a metre in front, so the walker is
        // stopped near 2 m. The third customer waits at -5 m, off the walked stretch, until its
        // volume is needed.
        GameObject& ahead = standingCustomer({3.0f, 0, 0});
        withVolume(ahead).setPosition({2.0f, 0, 0});
        GameObject& third = standingCustomer({-5.0f, 0, 0});
        GameObject& root = walker();
        Ref<GameObject> r = &root;
        ASSERT_TRUE(runUntil([&] { return walkOf(*r.get()).isPaused(); }, 3.0f));
        EXPECT_TRUE(walkStateOf(root).stopcustomer);
        // The holder is recorded as the other customer's figure, not as its root or its stop
        // volume.
        EXPECT_EQ(aiOf(root).heldBy.get(), &figureOf(ahead));
        walkOf(ahead).resume();
        // The chosen volume is put right on the customer ahead, who has just been set walking. The
        // walker's own volume must leave it walking, the third customer's must pause it.
        withVolume(walkersOwn ? root : third).setPosition(figureOf(ahead).position());
        seconds(0.1f);
        EXPECT_EQ(walkOf(ahead).isPaused(), !walkersOwn);
        EXPECT_EQ(walkStateOf(ahead).stopcustomer, !walkersOwn);
    }
}

TEST_F(Walk, AVolumePassingOverACustomerAtTheCounterLeavesItStanding) {
    // Leaving the volume would send the customer at the counter off with its items scanned and
    // its payment held out.
    build();
    AI_taskManager_Cloth& point = taskPoint("Counter", {1.5f, 0, 0});
    point.stopcustomer = true;
    GameObject& stop = withVolume(standingCustomer({-5.0f, 0, 0}));
    GameObject& root = walker();
    // The customer needs items in hand, because one with nothing to put down is not kept at a
    // counter point.
    walkStateOf(root).pickupproducts = 2;
    Ref<GameObject> r = &root;
    ASSERT_TRUE(runUntil([&] { return walkOf(*r.get()).isPaused(); }, 3.0f));
    const Vec3 at = figureOf(root).position();
    stop.setPosition(at);
    seconds(0.2f);
    // The flag must stay clear while the volume lies over the customer: it marks a hold by a
    // volume, and such a hold ends with the customer walking on.
    EXPECT_FALSE(walkStateOf(root).stopcustomer);
    stop.setPosition({-5.0f, 0, 0});
    // Longer than the one second after which a customer held by a volume sets off again, so a
    // wrongly started restart would show here.
    seconds(1.5f);
    EXPECT_TRUE(walkOf(root).isPaused());
    EXPECT_EQ(figureOf(root).position(), at);
}

TEST_F(Walk, APickingPointWithStockTakesItemsAndWalksOnAfterItsTime) {
    build();
    // The shelf point lies at 0.8 m, so the walker crosses it before it reaches the picking point
    // at 1.5 m.
    shelfPointAt(0.8f);
    stock(0, 5, 1);
    AI_taskManager_Cloth& point = taskPoint("Pick", {1.5f, 0, 0});
    point.stopcustomer_Animation = true;
    point.timeresume = 2.0f;
    point.Animationname = "Reach";
    GameObject& root = walker();
    Ref<GameObject> r = &root;
    ASSERT_TRUE(runUntil([&] { return walkOf(*r.get()).isPaused(); }, 3.0f));
    const int32_t taken = walkStateOf(root).pickupproducts;
    // Either one or two items may be taken, so the shelf is checked against the number actually
    // taken: 5 becomes 4 or 3.
    EXPECT_TRUE(taken == 1 || taken == 2) << taken;
    EXPECT_EQ(shelf(0).saveobjects, 5 - taken);
    EXPECT_EQ(walkOf(root).speed, 3.0f);
    EXPECT_EQ(state(root), "Reach");
    // With timeresume at 2 seconds, the customer still stands after 1.9 and is walking after 2.1.
    seconds(1.9f);
    EXPECT_TRUE(walkOf(root).isPaused());
    seconds(0.2f);
    EXPECT_TRUE(walkOf(root).isWalking());
    EXPECT_EQ(walkOf(root).path.get(), route.get());
    EXPECT_EQ(state(root), "Walk");
    EXPECT_TRUE(aiOf(root).stop_->activeSelf());
}

// Only an earlier pick decides the way out: with pickProducts at 0 the customer takes the back
// path, with 1 it stays on the route, whether or not other shelves hold stock. The wait and the
// show of disappointment are the same in all four cases.
TEST_F(Walk, NothingToTakeTurnsANewCustomerBackAndLetsARepeatCustomerWalkOn) {
    struct Case {
        const char* what;
        int32_t elsewhere;     ///< items on shelves this point does not list
        int32_t pickedBefore;  ///< an earlier visit's pick
        bool turnsBack;
    };
    for (Case c : {Case{"store empty", 0, 0, true}, Case{"these shelves empty", 3, 0, true},
                   Case{"bought before, store empty", 0, 1, false},
                   Case{"bought before, these shelves empty", 3, 1, false}}) {
        SCOPED_TRACE(c.what);
        build();
        shelfPointAt(0.8f);
        // Sets the store's total without stocking a shelf, so 3 means there are goods somewhere
        // but none at this point.
        gm->totalstore_products = c.elsewhere;
        AI_taskManager_Cloth& point = taskPoint("Pick", {1.5f, 0, 0});
        point.stopcustomer_Animation = true;
        point.timeresume = 1.5f;
        GameObject& root = walker();
        aiOf(root).pickProducts = c.pickedBefore;
        Ref<GameObject> r = &root;
        ASSERT_TRUE(runUntil([&] { return walkOf(*r.get()).isPaused(); }, 3.0f));
        EXPECT_EQ(state(root), "Idle");
        // The disappointment plays on animation layer 1 while layer 0 stands idle, and the state
        // name must match this spelling.
        EXPECT_EQ(state(root, 1), "Dispointment");
        EXPECT_TRUE(aiOf(root).AngryEmoji->activeSelf());
        EXPECT_EQ(walkOf(root).speed, 3.0f);
        seconds(1.4f);
        EXPECT_TRUE(walkOf(root).isPaused());
        seconds(0.2f);
        EXPECT_TRUE(walkOf(root).isWalking());
        EXPECT_EQ(state(root), "Walk");
        EXPECT_EQ(walkOf(root).path.get(), c.turnsBack ? backPath.get() : route.get());
        // A customer turning back switches its stop volume off, while one that walks on keeps it.
        EXPECT_EQ(aiOf(root).stop_->activeSelf(), !c.turnsBack);
        if (c.turnsBack) {
            EXPECT_EQ(walkOf(root).currentWaypoint, 0);
        }
    }
}

TEST_F(Walk, ACustomerCarryingItemsPassesAPickingPoint) {
    build();
    shelfPointAt(0.8f);
    stock(0, 5);
    AI_taskManager_Cloth& point = taskPoint("Pick", {1.5f, 0, 0});
    point.stopcustomer_Animation = true;
    point.timeresume = 2.0f;
    GameObject& root = walker();
    walkStateOf(root).pickupproducts = 1;
    // At one metre a second the customer is near 2.5 m by now. Had it stopped for the two seconds
    // of timeresume, it would still be near 1.5 m.
    seconds(2.5f);
    EXPECT_TRUE(walkOf(root).isWalking());
    EXPECT_GT(figureOf(root).position().x, 2.0f);
    EXPECT_EQ(shelf(0).saveobjects, 5);
}

TEST_F(Walk, TheCounterPointPutsTheItemsDownAndMakesTheCustomerTheOneServed) {
    struct Case {
        bool audio;
        int32_t carried;
    };
    // The second case runs without audio, to show that serving does not depend on the sound. The
    // last carries nothing and must pass the counter.
    for (Case c : {Case{true, 2}, Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(std::to_string(c.audio) + " " + std::to_string(c.carried));
        build(1, c.audio);
        // This number and the saved name "Shirt" together select counter item 5, the one counted
        // below.
        Settings::SetInt("Shirtnumber", 2);
        AI_taskManager_Cloth& point = taskPoint("Counter", {1.5f, 0, 0});
        point.gameObject()->setRotation(Quat::axisAngle(Vec3::up(), 90.0f));
        point.stopcustomer = true;
        point.placeproduc = true;
        point.offcollider = true;
        GameObject& root = walker();
        walkStateOf(root).pickupproducts = c.carried;
        walkStateOf(root).productnames_save = "Shirt";
        // Starts from another objective, so the text checked later can only come from the
        // customer's arrival.
        gm->UpdateObjective(Objective::FillShelf);
        logLines().clear();
        Ref<GameObject> r = &root;
        bool served =
            runUntil([&] { return counter->currentcustomer.get() == &figureOf(*r.get()); }, 3.0f);
        // Checked before the cases part, since offcollider applies to a customer with empty hands
        // too.
        EXPECT_FALSE(aiOf(root).stop_->activeSelf()) << "no longer holds anyone up";
        if (c.carried == 0) {
            EXPECT_FALSE(served) << "nothing to put down";
            EXPECT_TRUE(walkOf(root).isWalking());
            EXPECT_EQ(copiesOf(5), 0);
            continue;
        }
        ASSERT_TRUE(served);
        EXPECT_TRUE(walkOf(root).isPaused());
        EXPECT_EQ(state(root), "Idle 1");
        EXPECT_EQ(logged("pick" + std::to_string(c.carried)), 1);
        EXPECT_EQ(copiesOf(5), c.carried);
        EXPECT_FALSE(aiOf(root).HandBag->activeSelf());
        EXPECT_LT(distance(figureOf(root).forward(), point.gameObject()->forward()), 1e-4f);
        EXPECT_EQ(objective(), objectiveText(6));
        EXPECT_LT(distance(figureOf(root).position(), billSpot->position()), 1e-4f);
        if (c.audio) {
            EXPECT_EQ(pickedSound->playCount(), 1);
        }
        EXPECT_TRUE(counter->bagIncashCounter->activeSelf());
        // Well past the one-second restart that follows a stop volume, so the counter's pause is
        // shown not to time out.
        seconds(3.0f);
        EXPECT_TRUE(walkOf(root).isPaused()) << "only the payment lets it go";
    }
}

TEST_F(Walk, TheExitRemovesTheWholeCustomer) {
    build();
    volume("Exit", "destroycustomer", {2.5f, 0, 0});
    GameObject& root = walker();
    Ref<GameObject> r = &root;
    Ref<GameObject> figure = &figureOf(root);
    // A Ref turns false once its object is destroyed, so the test can watch for the removal where
    // a plain reference would dangle. The exit at 2.5 m is reached well within the four seconds.
    EXPECT_TRUE(runUntil([&] { return !r; }, 4.0f));
    EXPECT_FALSE(figure);
}

TEST_F(Walk, TaskPointsIgnoreAnythingButCustomers) {
    build();
    stock(0, 3);
    shelfPointAt(0.8f);
    AI_taskManager_Cloth& point = taskPoint("Pick", {1.5f, 0, 0});
    point.stopcustomer_Animation = true;
    point.stopcustomer = true;
    point.placeproduc = true;
    point.offcollider = true;
    GameObject& root = walker();
    // Losing the tag is the only thing that keeps this customer from being handled. All the
    // point's actions are switched on, and the checks below look for a trace of each: a stop, a
    // pick, a disabled stop volume, a customer at the counter.
    figureOf(root).setTag("Untagged");
    walkStateOf(root).pickupproducts = 1;
    seconds(2.5f);
    EXPECT_TRUE(walkOf(root).isWalking());
    EXPECT_EQ(shelf(0).saveobjects, 3);
    EXPECT_TRUE(aiOf(root).stop_->activeSelf());
    EXPECT_FALSE(counter->currentcustomer);
}

}  // namespace
}  // namespace sg::customertest
