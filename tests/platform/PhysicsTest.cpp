/*
 * Drives a PhysicsWorld through a small game World and compares what rays, triggers, resting boxes
 * and character moves report with values worked out from the geometry. The fixture adds the
 * physics world to the World as a system, so world.tick() is what steps the simulation. Tests
 * build objects through shared helpers, change a position, parent, flag or lifetime, and then
 * query. Many query straight after the change, since a ray has to see the scene as it is now and
 * not as the last frame left it. Destruction is the main exception: it waits for the end of a
 * frame, so those tests tick before they look.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/object/World.h"

namespace sg {
namespace {

// One frame of this length makes exactly one physics step when no time is left over from earlier
// frames, so tests can count frames and steps alike.
constexpr float kDt = 1.0f / 60.0f;

// Writes down the trigger calls its object receives: "+Zone", "-Zone".
class TriggerLog : public Behaviour<TriggerLog> {
public:
    SG_COMPONENT(TriggerLog);
    static void describe(ClassBuilder<TriggerLog>&) {}
    void onTriggerEnter(Collider& other) override {
        // Stores the name as text and not a pointer to the collider, so the entry can still be
        // compared after the visitor has been destroyed.
        calls.push_back("+" + other.gameObject()->name());
    }
    void onTriggerExit(Collider& other) override {
        calls.push_back("-" + other.gameObject()->name());
    }
    // In order of arrival. The list belongs to the component and goes when its object is
    // destroyed, so a test must read it before that.
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// A door that sends whoever walks in away at once.
class Bouncer : public Behaviour<Bouncer> {
public:
    SG_COMPONENT(Bouncer);
    static void describe(ClassBuilder<Bouncer>&) {}
    void onTriggerEnter(Collider& other) override {
        // Switching the visitor off here ends an overlap whose enter call is still being
        // delivered, so the matching exit arrives within the same frame.
        other.gameObject()->setActive(false);
        // Asking the physics world from inside its own callback must work too.
        seenAfter = PhysicsWorld::current()
                        .raycast(Ray{{-5, 1, 0}, {1, 0, 0}}, 10.0f, kDefaultRaycastLayers, true)
                        .has_value();
    }
    // Starts as true so that a callback that never ran also fails the test, which expects false.
    bool seenAfter = true;
};

// A world with one empty live scene and a physics world ticking with it.
class PhysicsTest : public ::testing::Test {
protected:
    // The scene is loaded first so that createObject has a live scene to put objects in. Adding
    // the physics world as a system makes each world.tick() run it.
    PhysicsTest() {
        world.registerScene("physics", [](Scene&) {});
        world.loadScene("physics");
        world.addSystem(&physics);
    }

    // A collider with no Rigidbody, so it is static. The size is the full edge length: a unit cube
    // at z = 3 spans 2.5 to 3.5, and a ray along +z from the origin meets it at 2.5.
    GameObject& box(const std::string& name, Vec3 pos, Vec3 size = Vec3::one()) {
        GameObject& o = world.createObject(name);
        o.setPosition(pos);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    GameObject& dynamicBox(const std::string& name, Vec3 pos, Vec3 size = Vec3::one()) {
        GameObject& o = box(name, pos, size);
        // Adding the body after the collider turns the static box into a dynamic one that gravity
        // pulls, unless the test changes its settings before the first tick.
        o.addComponent<Rigidbody>();
        return o;
    }
    // Top face at y = 0.
    GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // A kinematic walker with a capsule (customers and the player carry one).
    GameObject& walker(const std::string& name, Vec3 pos) {
        GameObject& o = world.createObject(name);
        o.setPosition(pos);
        o.addComponent<Rigidbody>().isKinematic = true;
        // Radius 0.3 and full height 1.8, so the centre is 0.9 above the soles. That is why
        // walkers standing on the floor are placed at y = 0.9.
        o.addComponent<CapsuleCollider>(0.3f, 1.8f);
        return o;
    }
    void run(float seconds) {
        // Rounds instead of truncating, because a product that lands just under a whole number
        // would otherwise lose a frame.
        int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) world.tick(kDt);
    }
    // Casts along +z from (x, 0, 0). Since the ray starts at z = 0, the expected distance is
    // simply the z of the face it meets, and only colliders that cover y = 0 can be hit.
    std::optional<RaycastHit> castZ(float x, float maxDistance = 100.0f,
                                    uint32_t mask = kDefaultRaycastLayers, bool triggers = false) {
        return physics.raycast(Ray{{x, 0, 0}, {0, 0, 1}}, maxDistance, mask, triggers);
    }

    // Must stay above physics: members are built in order of declaration, and physics is
    // constructed from a reference to this world.
    World world;
    PhysicsWorld physics{world};  // destroyed before the world
};

// The boxes are created out of order, so neither the nearest hit nor the sorted list can come out
// right by following creation order.
TEST_F(PhysicsTest, ClosestHitIsTheNearestAndAllHitsComeSortedByDistance) {
    box("Far", {0, 0, 8});
    box("Near", {0, 0, 3});
    box("Mid", {0, 0, 5});

    auto hit = castZ(0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Near");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    auto all = physics.raycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    const char* order[] = {"Near", "Mid", "Far"};
    // Near faces of unit cubes centred at 3, 5 and 8.
    const float distances[] = {2.5f, 4.5f, 7.5f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].object->name(), order[i]);
        EXPECT_NEAR(all[i].distance, distances[i], 1e-3f);
    }

    // The nearest face is at 2.5, just past this limit. With a limit of 5 the faces at 2.5 and 4.5
    // count and the one at 7.5 does not.
    EXPECT_FALSE(castZ(0, 2.4f)) << "hits beyond maxDistance";
    EXPECT_EQ(physics.raycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 5.0f).size(), 2u);
    // The direction need not be unit length.
    auto scaled = physics.raycast(Ray{{0, 0, 0}, {0, 0, 4}}, 100.0f);
    // The distance is in world units, not in multiples of the direction: measured in steps of
    // length 4 it would be 0.625.
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->distance, 2.5f, 1e-3f);
}

// A hit carries three references: the collider struck, the object that holds it, and the object of
// the body it belongs to. The cart has two colliders on children and none of its own, so the three
// differ. No tick runs here, so the first ray also has to bring the new colliders in.
TEST_F(PhysicsTest, HitOnAChildColliderNamesTheChildAndTheBody) {
    GameObject& cart = world.createObject("Cart");
    cart.setPosition({0, 0, 5});
    Rigidbody& rb = cart.addComponent<Rigidbody>();
    rb.useGravity = false;
    GameObject& left = cart.createChild("Left");
    left.setLocalPosition({-1, 0, 0});
    auto& leftCollider = left.addComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    GameObject& right = cart.createChild("Right");
    right.setLocalPosition({1, 0, 1});
    auto& rightCollider = right.addComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    GameObject& post = box("Post", {4, 0, 5});

    struct Case {
        float x;
        Collider* collider;
        GameObject* object;
        GameObject* body;
        float distance;
    };
    // The small boxes have a half edge of 0.25. Left sits at world z = 5, giving 4.75; Right is
    // one unit further at z = 6, giving 5.75; the unit cube Post gives 4.5.
    const Case cases[] = {
        {-1, &leftCollider, &left, &cart, 4.75f},
        {1, &rightCollider, &right, &cart, 5.75f},
        {4, post.getComponent<BoxCollider>(), &post, &post, 4.5f},  // static: body is itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name());
        auto hit = castZ(c.x);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider.get(), c.collider);
        EXPECT_EQ(hit->object.get(), c.object);
        EXPECT_EQ(hit->body.get(), c.body);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
    // The ray passes between the parts, which cover x from -1.25 to -0.75 and from 0.75 to 1.25.
    EXPECT_FALSE(castZ(0)) << "the body's own object has no collider";
}

// A collider must pass two separate tests to be hit: its layer is in the mask, and it is either
// solid or triggers were asked for. Passing one does not make up for failing the other, as the
// last case shows.
TEST_F(PhysicsTest, LayerMasksAndTriggersFilterRays) {
    struct Case {
        const char* name;
        int layer;
        bool trigger;
        uint32_t mask;
        bool hitTriggers;
        bool hits;
    };
    const Case cases[] = {
        {"default layer, default mask", Layers::Default, false, kDefaultRaycastLayers, false, true},
        {"ignore-raycast layer, default mask", Layers::IgnoreRaycast, false, kDefaultRaycastLayers,
         false, false},
        {"ignore-raycast layer, every layer", Layers::IgnoreRaycast, false, ~0u, false, true},
        {"hold layer, hold mask", Layers::HoldLayer, false, Layers::maskOf(Layers::HoldLayer),
         false, true},
        {"default layer, hold mask", Layers::Default, false, Layers::maskOf(Layers::HoldLayer),
         false, false},
        {"trigger, default", Layers::Default, true, kDefaultRaycastLayers, false, false},
        {"trigger, asked for", Layers::Default, true, kDefaultRaycastLayers, true, true},
        {"trigger on ignore-raycast layer, asked for", Layers::IgnoreRaycast, true,
         kDefaultRaycastLayers, true, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of earlier cases stay in the world, so each case gets its own column. They are one
        // unit wide and three apart, so a ray meets only its own box.
        x += 3;
        GameObject& o = box(c.name, {x, 0, 4});
        o.setLayer(c.layer);
        // Set before the first query or tick that sees this collider. A later edit of the field
        // alone would need syncNow or another frame.
        o.getComponent<BoxCollider>()->isTrigger = c.trigger;
        auto hit = castZ(x, 100.0f, c.mask, c.hitTriggers);
        EXPECT_EQ(hit.has_value(), c.hits);
        if (hit) {
            EXPECT_EQ(hit->object.get(), &o);
        }
    }
}

// A filtered collider must not end the ray. Two of them stand in front of the shelf, one left out
// for being a trigger and one for its layer.
TEST_F(PhysicsTest, RaysPassFilteredCollidersAndHitWhatIsBehind) {
    GameObject& trigger = box("Doorway", {0, 0, 2});
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    box("Hidden", {0, 0, 4}).setLayer(Layers::IgnoreRaycast);
    box("Shelf", {0, 0, 6});

    auto hit = castZ(0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Shelf");
    EXPECT_EQ(physics.raycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 100.0f).size(), 1u);
    // With all layers and triggers asked for, nothing is filtered and the same ray reports all
    // three boxes.
    EXPECT_EQ(physics.raycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 100.0f, ~0u, true).size(), 3u);
}

// Triggers carried by bodies (a customer's) are kept apart from the simulation; rays that ask
// for triggers meet them all the same, where they are now, in order with everything else.
TEST_F(PhysicsTest, RaysAskedForTriggersMeetTriggersCarriedByBodies) {
    box("Shelf", {0, 0, 5});
    GameObject& customer = world.createObject("Customer");
    customer.setPosition({3, 0, 3});
    customer.addComponent<Rigidbody>().isKinematic = true;
    GameObject& reach = customer.createChild("Reach");
    // Sits at the customer's own position, so its surface is 0.5 in front of the customer's centre
    // on the ray.
    reach.addComponent<SphereCollider>(0.5f).isTrigger = true;
    // Lets the physics world take in the trigger at its first place, so that the next move tests
    // an update and not a first build.
    world.tick(kDt);
    // The shelf stays on the ray behind whatever is being tested, so a filtered or absent trigger
    // shows up as a hit on the shelf and not as a miss.
    auto asked = [&] { return castZ(0, 100.0f, kDefaultRaycastLayers, true); };
    EXPECT_EQ(asked()->object->name(), "Shelf") << "the reach is off the ray";

    customer.setPosition({0, 0, 3});  // between frames: the query sees it at once
    auto hit = asked();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &reach);
    EXPECT_EQ(hit->body.get(), &customer);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_EQ(castZ(0)->object->name(), "Shelf") << "not asked for triggers";

    // Now the trigger is behind the shelf: faces at 4.5 and 7.5. The combined list has to be
    // sorted by distance, not simply solid colliders followed by body triggers or the other way
    // round.
    customer.setPosition({0, 0, 8});
    world.tick(kDt);
    auto all = physics.raycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 100.0f, kDefaultRaycastLayers, true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->name(), "Shelf");
    EXPECT_EQ(all[1].object.get(), &reach);
    EXPECT_NEAR(all[1].distance, 7.5f, 1e-3f);

    customer.setPosition({0, 0, 3});
    reach.setLayer(Layers::IgnoreRaycast);
    EXPECT_EQ(asked()->object->name(), "Shelf") << "a layer the mask leaves out";
    reach.setLayer(Layers::Default);
    GameObject& hand = customer.createChild("Hand");  // made between frames, nearer the ray's start
    // One unit in front of the customer puts the hand at z = 2, and its half edge of 0.2 puts the
    // face at 1.8, ahead of the reach at 2.5.
    hand.setLocalPosition({0, 0, -1});
    hand.addComponent<BoxCollider>(Vec3{0.4f, 0.4f, 0.4f}).isTrigger = true;
    EXPECT_EQ(asked()->object.get(), &hand);
    // Only the two children are switched off. The customer and its body stay active, so each
    // trigger has to be judged by its own state.
    hand.setActive(false);
    reach.setActive(false);
    EXPECT_EQ(asked()->object->name(), "Shelf") << "both switched off";
}

// Each case ends a collider in a different way and expects the ray to miss and the collider count
// to drop by one.
TEST_F(PhysicsTest, RaysMissCollidersThatStopped) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> stop;
        bool needsFrameEnd;  // destruction waits for the end of the frame
    };
    const Case cases[] = {
        {"destroyed", [&](GameObject& o) { world.destroy(&o); }, true},
        {"collider destroyed", [&](GameObject& o) { world.destroy(o.getComponent<BoxCollider>()); },
         true},
        {"deactivated", [](GameObject& o) { o.setActive(false); }, false},
        {"parent deactivated", [](GameObject& o) { o.parent()->setActive(false); }, false},
        {"collider disabled",
         [](GameObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target hangs below a holder so that one case can switch it off through its parent,
        // and so that destroying the holder cleans up after every case.
        GameObject& parent = world.createObject("Holder");
        GameObject& o = parent.createChild("Target");
        o.setLocalPosition({0, 0, 4});
        o.addComponent<BoxCollider>();
        world.tick(kDt);
        ASSERT_TRUE(castZ(0));
        // Read after the tick and the ray, when the target is certainly counted, so that the drop
        // below can be exactly one.
        uint32_t known = physics.stats().colliders;

        c.stop(o);
        // Only the destroying cases get a frame. The others must take effect with no tick between
        // the change and the ray.
        if (c.needsFrameEnd) world.tick(kDt);
        EXPECT_FALSE(castZ(0));
        EXPECT_EQ(physics.stats().colliders, known - 1);
        // Clears whatever the case left behind; otherwise the old target would be hit in the next
        // case.
        world.destroy(&parent);
        world.tick(kDt);
    }
}

TEST_F(PhysicsTest, QueriesSeeChangesMadeEarlierInTheFrame) {
    // Each case changes the scene between frames' physics updates and casts at once along x = 2.
    struct Case {
        const char* name;
        std::function<void()> change;
        // Centre z of the changed box minus its half depth of 0.5, as for a box at z = 3 that is
        // hit at 2.5.
        float distance;  // expected hit distance along x = 2
    };
    // Filled again by setUp for every case. The case lambdas are created once, before any of these
    // objects exist, so they have to capture the pointers by reference.
    GameObject* shelf = nullptr;
    GameObject* cart = nullptr;
    GameObject* stored = nullptr;
    GameObject* crate = nullptr;
    GameObject* templateBox = nullptr;
    auto setUp = [&] {
        shelf = &box("Shelf", {0, 0, 4});  // off the ray until moved
        cart = &box("Cart", {0, 0, 6});
        cart->addComponent<Rigidbody>().isKinematic = true;
        stored = &box("Stored", {2, 0, 7});
        // Stored and the crate already stand on the ray at x = 2 but do not answer: one object is
        // inactive, the other's collider is disabled. Their cases only switch them on.
        stored->setActive(false);
        crate = &box("Crate", {2, 0, 9});
        crate->getComponent<BoxCollider>()->setEnabled(false);
        // Made among the templates and not in the live scene, so it does not answer rays until a
        // copy is instantiated.
        templateBox = &world.templates().createObject("BoxTemplate");
        templateBox->addComponent<BoxCollider>();
    };
    const Case cases[] = {
        {"created",
         [&] {
             box("New", {2, 0, 3});
         },
         2.5f},
        {"static moved",
         [&] {
             shelf->setPosition({2, 0, 4});
         },
         3.5f},
        {"kinematic moved",
         [&] {
             cart->setPosition({2, 0, 6});
         },
         5.5f},
        {"activated", [&] { stored->setActive(true); }, 6.5f},
        {"collider enabled", [&] { crate->getComponent<BoxCollider>()->setEnabled(true); }, 8.5f},
        {"static resized",
         [&] {
             // At x = 0.5 a unit cube covers only 0 to 1 and would miss the ray at x = 2. With a
             // width of 4 it covers -1.5 to 2.5, so a hit proves that the new size was used along
             // with the new position.
             shelf->setPosition({0.5f, 0, 4});
             shelf->getComponent<BoxCollider>()->size = {4, 1, 1};
         },
         3.5f},
        {"static scaled",
         [&] {
             shelf->setPosition({0.5f, 0, 4});
             // Same arithmetic as the resized case, reached through the object's scale: the
             // collider keeps its unit size and the scale widens it to 4.
             shelf->setLocalScale({4, 1, 1});
         },
         3.5f},
        // An edit of a collider's own fields alone shows after syncNow (or the next frame).
        {"resized in place, then synced",
         [&] {
             // The shelf stays at x = 0 and a width of 5 takes it to x = 2.5, past the ray.
             // Nothing on the object itself changed, so the sync is needed for the ray to see it.
             shelf->getComponent<BoxCollider>()->size = {5, 1, 1};
             physics.syncNow();
         },
         3.5f},
        {"instantiated",
         [&] {
             world.instantiate(*templateBox, {2, 0, 2}, Quat{});
         },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp();
        // Puts the starting state into the physics world, so each change is an update of something
        // known, except where the case creates a new object.
        world.tick(kDt);
        ASSERT_FALSE(castZ(2)) << "nothing on the ray before the change";
        c.change();
        auto hit = castZ(2);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // Start the next case from an empty scene.
        world.forEachLiveObject([&](GameObject& o) {
            // Destroying the roots takes their children along. Objects go only at the end of the
            // frame, so the walk is not disturbed by it.
            if (!o.parent()) world.destroy(&o);
        });
        world.destroy(templateBox);
        world.tick(kDt);
    }
}

// A box at rest has its centre half its height above what carries it: Lower at 0.5, Upper on top
// of it at 1.5, and Small, 0.3 high, at 0.15. The tolerance for Upper is wider because it rests on
// another moving box.
TEST_F(PhysicsTest, DynamicBoxesLandAndRestOnTheFloorAndOnEachOther) {
    floor();
    GameObject& lower = dynamicBox("Lower", {0, 3, 0});
    GameObject& upper = dynamicBox("Upper", {0.1f, 5, 0});
    GameObject& small = dynamicBox("Small", {4, 2, 0}, {0.4f, 0.3f, 0.4f});
    run(3.0f);
    EXPECT_NEAR(lower.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(upper.position().y, 1.5f, 0.05f);
    EXPECT_NEAR(small.position().y, 0.15f, 0.03f);
    for (GameObject* o : {&lower, &upper, &small}) {
        SCOPED_TRACE(o->name());
        EXPECT_LT(o->getComponent<Rigidbody>()->velocity().length(), 0.05f);
        EXPECT_GT(o->up().y, 0.99f) << "a box resting flat stays upright";
    }
    // The landed box is where rays find it.
    auto hit = physics.raycast(Ray{{0, 10, 0}, {0, -1, 0}}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &upper);
    EXPECT_NEAR(hit->point.y, upper.position().y + 0.5f, 0.01f);
}

// Bullet lets resting bodies sleep, and a sleeping body does not fall by itself. Taking a support
// away, by deactivation or by destruction, therefore has to wake what rested on it.
TEST_F(PhysicsTest, RemovingWhatABoxRestsOnLetsItFall) {
    floor();
    GameObject& shelf = box("Shelf", {0, 1.5f, 0}, {2, 1, 2});
    GameObject& lower = dynamicBox("Lower", {0, 3, 0});
    GameObject& upper = dynamicBox("Upper", {0, 4.5f, 0});
    run(4.0f);  // long enough for both to fall asleep
    // The shelf's top is at y = 2, so the stacked unit cubes rest at 2.5 and 3.5.
    ASSERT_NEAR(lower.position().y, 2.5f, 0.05f);
    ASSERT_NEAR(upper.position().y, 3.5f, 0.05f);

    shelf.setActive(false);
    run(2.0f);
    EXPECT_NEAR(lower.position().y, 0.5f, 0.05f);
    // Takes effect at the end of the next frame, after which Upper drops from 1.5 to the floor.
    // Lower must not be touched from here on.
    world.destroy(&lower);
    run(2.0f);
    EXPECT_NEAR(upper.position().y, 0.5f, 0.05f);
}

// Once every box sleeps, a step has nothing to solve (the solver is left out); a kinematic
// walker that reaches a sleeping box still wakes it and pushes it away.
TEST_F(PhysicsTest, SleepingBoxesStepQuietlyUntilAWalkerWakesThem) {
    floor();
    // Starts a little above its resting height of 0.25, so it really falls and settles before it
    // sleeps.
    GameObject& parcel = dynamicBox("Parcel", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    GameObject& walkerObject = walker("Walker", {-3, 0.9f, 0});
    run(4.0f);  // landed and asleep
    const float restX = parcel.position().x;
    // The counters only grow, so the test keeps a copy and compares differences.
    const PhysicsStats asleep = physics.stats();
    run(1.0f);
    // One second is 60 frames of one step each.
    EXPECT_EQ(physics.stats().quietSteps - asleep.quietSteps, 60u) << "asleep: every step quiet";

    const PhysicsStats before = physics.stats();
    for (int i = 0; i < 90; ++i) {  // through where the parcel lies
        // Moves 0.05 a frame, from x = -3 to 1.45. With a radius of 0.3 and a half edge of 0.25
        // the two meet when the walker is 0.55 short of the parcel, at about frame 49 if the
        // parcel lies at 0.
        walkerObject.setPosition({-3 + 0.05f * static_cast<float>(i), 0.9f, 0});
        world.tick(kDt);
    }
    // At least one step must have had something to solve; the steps before contact may still be
    // quiet.
    EXPECT_LT(physics.stats().quietSteps - before.quietSteps, 90u);
    EXPECT_GT(parcel.position().x, restX + 0.5f) << "pushed along by the walker";
}

// The same body goes from dynamic to kinematic and back. While kinematic it is placed only by
// setPosition, and on its return it starts from where it was put, not from where it was when the
// simulation let go.
TEST_F(PhysicsTest, SwitchingKinematicStopsAndRestartsTheSimulation) {
    floor();
    GameObject& o = dynamicBox("Box", {0, 4, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    run(0.3f);
    float y = o.position().y;
    EXPECT_LT(y, 3.8f) << "a dynamic box falls";

    rb.isKinematic = true;
    run(1.0f);
    EXPECT_NEAR(o.position().y, y, 1e-4f) << "a kinematic box hangs where it was";
    // Far from the old column, so the following ray also checks that the collider went along.
    o.setPosition({2, 3, 0});
    run(0.5f);
    EXPECT_NEAR(o.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(o.position().y, 3.0f, 1e-5f);
    auto hit = physics.raycast(Ray{{2, 10, 0}, {0, -1, 0}}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &o);

    // Falling straight down at x = 2 shows that the sideways jump made while kinematic did not
    // turn into a velocity.
    rb.isKinematic = false;
    run(3.0f);
    EXPECT_NEAR(o.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(o.position().x, 2.0f, 0.05f);
}

// A force is used up by the next step and then cleared. Gravity is off so that nothing else
// changes the velocity.
TEST_F(PhysicsTest, AddForceActsForOneStep) {
    GameObject& o = dynamicBox("Box", {0, 5, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    rb.useGravity = false;
    rb.mass = 2.0f;
    // One step with no force shows that the body starts at rest, so all speed measured later comes
    // from the force.
    world.tick(kDt);
    ASSERT_NEAR(rb.velocity().length(), 0.0f, 1e-6f);

    rb.addForce({60, 0, 0});  // impulse 60 * 1/60 = 1 on mass 2
    world.tick(kDt);
    EXPECT_NEAR(rb.velocity().x, 0.5f, 1e-4f);
    run(1.0f);
    EXPECT_NEAR(rb.velocity().x, 0.5f, 1e-4f) << "the force was applied more than once";
    // 61 steps have run since the force was added: the one that applied it and the 60 of the
    // following second, each moving the box by 0.5/60.
    EXPECT_NEAR(o.position().x, 0.5f * (1.0f + kDt), 5e-3f);
    EXPECT_NEAR(o.position().y, 5.0f, 1e-4f);

    // Forces on kinematic bodies do nothing, and are not saved up for later.
    rb.isKinematic = true;
    // If it were saved up, this force would give 600/60/2 = 5 units per second once the body is
    // dynamic again. The earlier speed of 0.5 must not come back either.
    rb.addForce({600, 0, 0});
    world.tick(kDt);
    rb.isKinematic = false;
    world.tick(kDt);
    EXPECT_LT(std::fabs(rb.velocity().x), 1e-4f);
    float x = o.position().x;
    run(0.5f);
    EXPECT_NEAR(o.position().x, x, 1e-4f);
}

// The velocity given before the first tick has to be kept until the body is created, and a change
// of drag has to reach a body that is already moving.
TEST_F(PhysicsTest, VelocityAndDragWorkOnLiveBodies) {
    GameObject& o = dynamicBox("Box", {0, 5, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity({0, 0, 2});  // before the body exists in Bullet
    run(1.0f);
    EXPECT_NEAR(o.position().z, 2.0f, 0.05f);
    rb.drag = 2.0f;
    run(1.0f);
    // Exponential decay with drag 2 leaves 2 * e^-2, about 0.27, after one second. The two bounds
    // leave room for stepwise damping but exclude both no drag and a dead stop.
    EXPECT_LT(rb.velocity().z, 0.5f);
    EXPECT_GT(rb.velocity().z, 0.1f);
}

// An ignored pair has no order: it is set as box and shelf, asked as shelf and box, and lifted the
// other way round from how it was set.
TEST_F(PhysicsTest, IgnoreCollisionLetsABoxFallThroughAnotherUntilLifted) {
    floor();
    GameObject& shelf = box("Shelf", {0, 1.5f, 0}, {2, 1, 2});  // top at y = 2
    GameObject& o = dynamicBox("Box", {0, 4, 0});
    auto& shelfCollider = *shelf.getComponent<BoxCollider>();
    auto& boxCollider = *o.getComponent<BoxCollider>();
    physics.ignoreCollision(boxCollider, shelfCollider);  // before either is in Bullet
    EXPECT_TRUE(physics.isIgnoringCollision(shelfCollider, boxCollider));
    run(3.0f);
    EXPECT_NEAR(o.position().y, 0.5f, 0.05f) << "fell through the shelf to the floor";

    physics.ignoreCollision(shelfCollider, boxCollider, false);
    EXPECT_FALSE(physics.isIgnoringCollision(boxCollider, shelfCollider));
    // Puts the box back above the shelf. With its top at y = 2 the shelf should now hold the box
    // at 2.5.
    o.setPosition({0, 4, 0});
    run(3.0f);
    EXPECT_NEAR(o.position().y, 2.5f, 0.05f) << "lands on the shelf again";
}

// The zone has no body and the customer is kinematic, which is enough for a trigger. Both objects
// get one call when the overlap begins and one when it ends, and each names the other side.
TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSides) {
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& customer = walker("Customer", {-5, 1, 0});
    auto& customerLog = customer.addComponent<TriggerLog>();
    run(0.2f);
    EXPECT_TRUE(zoneLog.calls.empty());

    customer.setPosition({0, 1, 0});
    world.tick(kDt);
    EXPECT_EQ(zoneLog.calls, Calls{"+Customer"});
    EXPECT_EQ(customerLog.calls, Calls{"+Zone"});

    // Standing still, or with its own script switched off, it stays inside.
    customerLog.setEnabled(false);
    run(1.0f);
    customerLog.setEnabled(true);
    EXPECT_EQ(zoneLog.calls, Calls{"+Customer"});

    customer.setPosition({5, 1, 0});
    world.tick(kDt);
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator between macro arguments.
    EXPECT_EQ(zoneLog.calls, (Calls{"+Customer", "-Customer"}));
    EXPECT_EQ(customerLog.calls, (Calls{"+Zone", "-Zone"}));
}

// Here the trigger is the hand on the moving side and the zone is solid. The zone hears the name
// of the object with the collider, not of its body, while the call on the other side goes to the
// hand and also to the player, who holds the body but no collider.
TEST_F(PhysicsTest, TriggerOnAChildTellsTheChildAndTheBody) {
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& player = world.createObject("Player");
    player.setPosition({-5, 0, 0});
    player.addComponent<Rigidbody>().isKinematic = true;
    auto& playerLog = player.addComponent<TriggerLog>();
    GameObject& hand = player.createChild("Hand");
    hand.setLocalPosition({0, 1, 0.5f});
    hand.addComponent<SphereCollider>(0.2f).isTrigger = true;
    auto& handLog = hand.addComponent<TriggerLog>();
    world.tick(kDt);

    // The hand is offset by 1 up and 0.5 forward, so this puts it at (0, 1, 0), the centre of the
    // zone.
    player.setPosition({0, 0, -0.5f});
    world.tick(kDt);
    EXPECT_EQ(zoneLog.calls, Calls{"+Hand"});
    EXPECT_EQ(handLog.calls, Calls{"+Zone"});
    EXPECT_EQ(playerLog.calls, Calls{"+Zone"});
}

// A visitor that stops existing for the physics world has to leave just once, and the zone hears
// it even though the visitor never moved out.
TEST_F(PhysicsTest, AStoppedColliderLeavesTheTrigger) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> stop;
        bool atOnce;   // the exit comes before the next frame
        bool ownExit;  // the walker's own components still run and hear it too
    };
    const Case cases[] = {
        {"deactivated", [](GameObject& o) { o.setActive(false); }, true, false},
        {"collider disabled",
         [](GameObject& o) { o.getComponent<CapsuleCollider>()->setEnabled(false); }, true, true},
        {"destroyed", [&](GameObject& o) { world.destroy(&o); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
        zone.getComponent<BoxCollider>()->isTrigger = true;
        auto& zoneLog = zone.addComponent<TriggerLog>();
        GameObject& customer = walker("Customer", {0, 1, 0});
        // In the destroying case the object is gone by the time of the clean-up, so the plain
        // reference must not be used there; the Ref is asked instead.
        Ref<GameObject> customerRef(&customer);
        auto& customerLog = customer.addComponent<TriggerLog>();
        world.tick(kDt);
        ASSERT_EQ(zoneLog.calls, Calls{"+Customer"});

        c.stop(customer);
        if (!c.atOnce) world.tick(kDt);
        EXPECT_EQ(zoneLog.calls, (Calls{"+Customer", "-Customer"}));
        // The customer's own log can only be read while the customer exists, which leaves out the
        // destroying case.
        if (c.atOnce) {
            // A deactivated object runs no components, so it misses its own exit. With just the
            // collider disabled the log is still running and hears it.
            Calls expected = c.ownExit ? Calls{"+Zone", "-Zone"} : Calls{"+Zone"};
            EXPECT_EQ(customerLog.calls, expected);
        }
        run(0.5f);
        EXPECT_EQ(zoneLog.calls.size(), 2u) << "no second exit, no re-entry";
        world.destroy(&zone);
        world.destroy(customerRef.get());
        world.tick(kDt);
    }
}

// The customer never changes place. Switching it off must drop the remembered overlap, or coming
// back would look like staying and give no second enter.
TEST_F(PhysicsTest, ComingBackAfterDeactivationEntersAgain) {
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& customer = walker("Customer", {0, 1, 0});
    world.tick(kDt);
    customer.setActive(false);
    world.tick(kDt);
    customer.setActive(true);
    world.tick(kDt);
    EXPECT_EQ(zoneLog.calls, (Calls{"+Customer", "-Customer", "+Customer"}));
}

// The zone carries two listeners, and one of them deactivates the visitor while enter calls are
// going out. The log must still hold one enter and one exit, in that order.
TEST_F(PhysicsTest, ACallbackMaySwitchTheVisitorOff) {
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<TriggerLog>();
    auto& bouncer = zone.addComponent<Bouncer>();
    zone.setLayer(Layers::IgnoreRaycast);  // only the visitor is left for the bouncer's ray
    GameObject& customer = walker("Customer", {-5, 1, 0});
    world.tick(kDt);
    customer.setPosition({0, 1, 0});
    world.tick(kDt);
    EXPECT_FALSE(customer.activeSelf());
    EXPECT_EQ(zoneLog.calls, (Calls{"+Customer", "-Customer"}));
    // The ray cast inside the callback ran after the visitor was switched off, so it should
    // already have found nothing.
    EXPECT_FALSE(bouncer.seenAfter);
    run(0.5f);
    EXPECT_EQ(zoneLog.calls.size(), 2u);
}

// A collider belongs to the nearest enabled Rigidbody on its own object or above it, and is static
// if there is none. Each case changes that owner after the crate is already known as a static
// collider.
TEST_F(PhysicsTest, ACollidersBodyFollowsTheHierarchy) {
    floor();
    struct Case {
        const char* name;
        std::function<void(GameObject& crate, GameObject& cart)> change;
        bool falls;        // the crate now belongs to a dynamic body
        const char* body;  // object reported as the hit body afterwards
    };
    const Case cases[] = {
        {"rigid body added",
         [](GameObject& crate, GameObject&) { crate.addComponent<Rigidbody>(); }, true, "Crate"},
        {"moved under a kinematic body",
         [](GameObject& crate, GameObject& cart) { crate.setParent(&cart); }, false, "Cart"},
        {"moved under a dynamic body",
         [](GameObject& crate, GameObject& cart) {
             cart.getComponent<Rigidbody>()->isKinematic = false;
             crate.setParent(&cart);
         },
         true, "Cart"},
        {"own body disabled",
         [&](GameObject& crate, GameObject&) { crate.addComponent<Rigidbody>().setEnabled(false); },
         false, "Crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& crate = box("Crate", {0, 3, 0});
        GameObject& cart = world.createObject("Cart");
        cart.setPosition({0, 3, 0});
        cart.addComponent<Rigidbody>().isKinematic = true;
        // Makes the crate static in the physics world first, so that the change below has to move
        // it from one owner to another.
        world.tick(kDt);
        c.change(crate, cart);
        auto hit = physics.raycast(Ray{{0, 10, 0}, {0, -1, 0}}, 20.0f);
        ASSERT_TRUE(hit);
        // The object hit is the crate in every case; only the reported body changes with the
        // hierarchy.
        EXPECT_EQ(hit->object.get(), &crate);
        EXPECT_EQ(hit->body->name(), c.body);
        run(2.0f);
        // A crate that now belongs to a dynamic body drops to half its height above the floor.
        // Otherwise it stays at 3, including under the kinematic cart and with its own Rigidbody
        // disabled.
        EXPECT_NEAR(crate.position().y, c.falls ? 0.5f : 3.0f, 0.05f);
        // If the crate became a child of the cart it goes with it, so it is destroyed separately
        // only while it is still a root.
        world.destroy(&cart);
        world.destroy(crate.parent() ? nullptr : &crate);
        world.tick(kDt);
    }
}

// Loading a scene removes the old scene's colliders but keeps those of an object marked to
// survive, together with its children. Overlaps between the two have to end properly.
TEST_F(PhysicsTest, LoadingASceneTakesItsCollidersAway) {
    world.registerScene("other", [](Scene& s) {
        GameObject& o = s.createObject("Counter");
        o.setPosition({0, 0, 3});
        o.addComponent<BoxCollider>();
    });
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    walker("Customer", {0, 1, 0});
    GameObject& player = walker("Player", {0, 0, 8});
    auto& playerLog = player.addComponent<TriggerLog>();
    // Reaches to z = 8.5, while the front face of the shelf is at 8.1, so they overlap from the
    // first tick.
    player.createChild("Reach").addComponent<SphereCollider>(0.5f).isTrigger = true;
    world.dontDestroyOnLoad(player);
    box("Shelf", {0, 0, 8.6f});  // touches the player's reach
    world.tick(kDt);
    ASSERT_EQ(playerLog.calls, Calls{"+Shelf"});

    world.loadScene("other");
    world.tick(kDt);
    // The shelf vanished with its scene, and the surviving player still has to be told.
    EXPECT_EQ(playerLog.calls, (Calls{"+Shelf", "-Shelf"}));
    EXPECT_EQ(physics.stats().colliders, 3u) << "the counter and the player's two";
    auto hit = castZ(0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Counter");
    // Casting back from z = 10, the ray ignores the reach, which is a trigger, and meets the
    // player's solid capsule at z = 8.3, so the hit names the player and not the child.
    EXPECT_EQ(physics.raycast(Ray{{0, 0, 10}, {0, 0, -1}}, 5.0f)->object.get(), &player);
}

// Three overlaps that must stay silent: a static shelf in a static zone, a trigger and a capsule
// of the same body, and a pair marked as ignored.
TEST_F(PhysicsTest, TriggersNeedABodyOnOneSideAndIgnoreTheirOwnBody) {
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<TriggerLog>();
    box("Shelf", {0, 1, 0});  // static, inside the zone

    // Kept far from the zone, so any call in its log could only come from its own capsule inside
    // its own reach.
    GameObject& player = walker("Player", {6, 1, 0});
    auto& playerLog = player.addComponent<TriggerLog>();
    GameObject& reach = player.createChild("Reach");
    reach.addComponent<SphereCollider>(1.0f).isTrigger = true;  // overlaps the player's capsule

    GameObject& ghost = walker("Ghost", {0, 1, 0});
    physics.ignoreCollision(*ghost.getComponent<CapsuleCollider>(),
                            *zone.getComponent<BoxCollider>());
    run(0.5f);
    EXPECT_TRUE(zoneLog.calls.empty());
    EXPECT_TRUE(playerLog.calls.empty());
}

// Moves a capsule of radius 0.3 by a wanted step and checks where it ends. Static walls and other
// kinematic bodies block it; triggers, dynamic boxes and layers outside the mask do not.
TEST_F(PhysicsTest, MoveCharacterStopsAtWallsAndSlidesAlongThem) {
    floor();
    box("Wall", {2.1f, 1.5f, 0}, {0.2f, 3, 20});  // face at x = 2
    GameObject& curtain = box("Curtain", {-2, 1.5f, 0}, {0.2f, 3, 20});
    curtain.getComponent<BoxCollider>()->isTrigger = true;
    dynamicBox("Parcel", {0, 0.25f, -2}, {0.5f, 0.5f, 0.5f});
    GameObject& player = walker("Player", {0, 0.9f, 0});
    walker("Customer", {0, 0.9f, 4});  // another kinematic body: it blocks
    world.tick(kDt);

    struct Case {
        const char* name;
        Vec3 start;
        Vec3 delta;
        uint32_t mask;
        Vec3 expected;
        float tolerance;
    };
    const uint32_t all = kDefaultRaycastLayers;
    // The wall's face at x = 2 minus the radius gives 1.7. Two capsules stop two radii apart, so
    // the customer at z = 4 stops the move at 3.4. A start at x = 1.9 overlaps the wall by 0.2 and
    // is pushed back to 1.7 even with no movement asked for.
    const Case cases[] = {
        {"into the wall", {0, 0.9f, 0}, {5, 0, 0}, all, {1.7f, 0.9f, 0}, 0.02f},
        {"slides along the wall", {0, 0.9f, 0}, {3, 0, 3}, all, {1.7f, 0.9f, 3}, 0.03f},
        {"walks on the floor", {0, 0.9f, 0}, {1, 0, 1}, all, {1, 0.9f, 1}, 1e-3f},
        {"walks while sunk into the floor", {0, 0.88f, 0}, {1, 0, 0}, all, {1, 0.9f, 0}, 0.02f},
        {"lands on the floor", {0, 1.5f, 0}, {0.5f, -2, 0}, all, {0.5f, 0.9f, 0}, 0.02f},
        {"through a trigger", {0, 0.9f, 0}, {-4, 0, 0}, all, {-4, 0.9f, 0}, 1e-3f},
        {"past a dynamic box", {0, 0.9f, 0}, {0, 0, -4}, all, {0, 0.9f, -4}, 1e-3f},
        {"into another walker", {0, 0.9f, 0}, {0, 0, 5}, all, {0, 0.9f, 3.4f}, 0.02f},
        {"pushed out of the wall", {1.9f, 0.9f, 0}, {0, 0, 0}, all, {1.7f, 0.9f, 0}, 0.02f},
        {"wall not in the mask",
         {0, 1.5f, 0},
         {5, 0, 0},
         ~Layers::maskOf(Layers::Default),
         {5, 1.5f, 0},
         1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gives its own start, so one result does not feed the next. The last argument
        // names the walker, whose capsule would otherwise block its own move.
        Vec3 p = physics.moveCharacter(c.start, c.delta, 0.3f, 1.8f, c.mask, &player);
        EXPECT_NEAR(p.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(p.y, c.expected.y, c.tolerance);
        EXPECT_NEAR(p.z, c.expected.z, c.tolerance);
        // Where the wall is in the mask, the capsule may not end inside it by more than rounding,
        // which is stricter than the tolerance above. The case that leaves the wall out rightly
        // ends at x = 5.
        if (c.mask & Layers::maskOf(Layers::Default)) {
            EXPECT_LE(p.x, 2.0f - 0.3f + 1e-4f) << "ended inside the wall";
        }
    }

    // Without naming itself the walker's own capsule is in the way.
    Vec3 p = physics.moveCharacter({0, 0.9f, -0.75f}, {0, 0, 1}, 0.3f, 1.8f, all);
    EXPECT_LT(p.z, -0.5f);
}

// A level move slides along the upright side of what it meets and never goes up or down: the
// edge of a low block or a kinematic box the capsule runs into does not lift it, and what the
// walker carries (objects below it) does not stop it at all.
TEST_F(PhysicsTest, ALevelMoveStaysLevelAndIgnoresWhatTheWalkerCarries) {
    floor();
    box("Step", {0, 0.15f, 2}, {4, 0.3f, 1});  // up to the capsule's lower cap
    GameObject& player = walker("Player", {0, 0.9f, 0});
    GameObject& carried = player.createChild("Carried");
    carried.setLocalPosition({0, -0.6f, 0.6f});  // low in front, half into the capsule
    // Its own Rigidbody makes it a separate body from the player's, so it can only be left out by
    // its place in the hierarchy below the walker.
    carried.addComponent<Rigidbody>().isKinematic = true;
    carried.addComponent<BoxCollider>().size = {0.8f, 0.5f, 0.6f};
    world.tick(kDt);
    using Move = PhysicsWorld::CharacterMove;
    const Vec3 start{0, 0.9f, 0};
    // Into the low block: free, the slide goes up over its edge; level, it stops at its face.
    Vec3 free = physics.moveCharacter(start, {0, 0, 3}, 0.3f, 1.8f, kDefaultRaycastLayers, &player,
                                      Move::Free);
    Vec3 level = physics.moveCharacter(start, {0, 0, 3}, 0.3f, 1.8f, kDefaultRaycastLayers, &player,
                                       Move::Level);
    EXPECT_GT(free.y, 0.95f);
    // Compared as an exact float match and not with a tolerance: a level move must hand the height
    // back without drift.
    EXPECT_FLOAT_EQ(level.y, start.y);
    // The block's front face is at z = 1.5, so the centre stops near 1.2; the extra 0.02 is
    // tolerance.
    EXPECT_LT(level.z, 1.5f - 0.3f + 0.02f);
    // A level move asked to go up goes along only.
    Vec3 along = physics.moveCharacter(start, {1, 2, 0}, 0.3f, 1.8f, kDefaultRaycastLayers, &player,
                                       Move::Level);
    // The upward part of 2 is dropped and the sideways part is carried out in full.
    EXPECT_NEAR(along.x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(along.y, start.y);
    // The carried box moves with the walker and stops nothing (nor is it pushed out of).
    Vec3 still = physics.moveCharacter(start, {0, 0, 0}, 0.3f, 1.8f, kDefaultRaycastLayers, &player,
                                       Move::Level);
    // Exact equality, since even a tiny push out of the carried box would build up if the result
    // were fed back every frame.
    EXPECT_EQ(still, start);
}

// Guards the cost of a frame through the counters: neither ticks nor rays may rebuild colliders or
// walk the scene when nothing was added.
TEST_F(PhysicsTest, ASteadySceneRebuildsNothing) {
    // Twenty columns two units apart and fifteen rows starting at z = 10, so each column has a
    // shelf on its ray and the lines between columns are free.
    for (int i = 0; i < 300; ++i)
        box("Shelf" + std::to_string(i),
            {static_cast<float>(i % 20) * 2, 0, 10.0f + static_cast<float>(i / 20) * 2});
    world.tick(kDt);
    const PhysicsStats before = physics.stats();
    EXPECT_EQ(before.colliders, 300u);

    run(1.0f);
    // The rays are part of the check, since a query also brings the physics world up to date and
    // must not rebuild anything while doing so.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(castZ(static_cast<float>(i) * 2));
    EXPECT_EQ(physics.stats().collidersBuilt, before.collidersBuilt);
    EXPECT_EQ(physics.stats().sceneWalks, before.sceneWalks);
    EXPECT_EQ(physics.stats().steps, before.steps + 60);

    // Moving one pushes its pose only; adding one builds one, without walking the scene.
    world.findByName("Shelf0")->setPosition({1, 0, 5});
    auto hit = castZ(1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_EQ(physics.stats().collidersBuilt, before.collidersBuilt);
    box("Extra", {-3, 0, 4});
    world.tick(kDt);
    EXPECT_EQ(physics.stats().collidersBuilt, before.collidersBuilt + 1);
    EXPECT_EQ(physics.stats().sceneWalks, before.sceneWalks);
    auto extra = castZ(-3);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->object->name(), "Extra");
}

TEST_F(PhysicsTest, FixedStepsCatchUpAtMostFourPerFrame) {
    const uint64_t start = physics.stats().steps;
    struct Case {
        float dt;
        uint64_t steps;
    };
    // Time carries over between frames: two halves make no step and then one. A frame of one
    // second would be 60 steps but stops at four, and the next normal frame makes only one, so the
    // surplus is dropped and not caught up later.
    const Case cases[] = {{kDt, 1},  {kDt * 0.5f, 0}, {kDt * 0.5f, 1}, {kDt * 3, 3},
                          {1.0f, 4}, {kDt, 1},        {0.0f, 0}};
    // A running total, because the step counter is never reset between cases.
    uint64_t expected = start;
    for (const Case& c : cases) {
        world.tick(c.dt);
        expected += c.steps;
        EXPECT_EQ(physics.stats().steps, expected) << "frame of " << c.dt << " s";
    }
}

TEST(Layers, NamesAndMasks) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"holdLayer", 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(Layers::nameToLayer(c.name), c.layer);
        EXPECT_EQ(Layers::layerName(c.layer), c.name);
    }
    // Names are matched exactly, including case, and an unknown one gives -1.
    EXPECT_EQ(Layers::nameToLayer("HoldLayer"), -1);
    EXPECT_EQ(Layers::nameToLayer(""), -1);
    EXPECT_EQ(Layers::layerName(3), "");
    EXPECT_EQ(Layers::layerName(32), "");
    EXPECT_EQ(Layers::layerName(-1), "");
    EXPECT_EQ(kDefaultRaycastLayers & Layers::maskOf(Layers::IgnoreRaycast), 0u);
    EXPECT_NE(kDefaultRaycastLayers & Layers::maskOf(Layers::HoldLayer), 0u);
}

// Moves its object away and destroys it in the same frame, parent and children together.
class Runaway : public Behaviour<Runaway> {
public:
    SG_COMPONENT(Runaway);
    static void describe(ClassBuilder<Runaway>&) {}
    void update() override {
        // Both moves are made before the destruction, so they are recorded for objects that will
        // be gone when the next ray looks at what moved.
        gameObject()->setPosition({2, 0, 3});
        // Needs at least one child; the test gives it a handle.
        gameObject()->child(0)->setLocalPosition({0, 0, 1});
        gameObject()->scene()->world().destroy(gameObject());
    }
};

TEST_F(PhysicsTest, ARayBetweenFramesSeesWhatMovedThroughItsParents) {
    // Each case moves things after a frame and casts at once along x = 2; nothing is on the
    // ray before. `away` is a place the collider was and must no longer answer at.
    struct Case {
        const char* name;
        std::function<void()> change;
        float distance;
        float away;  // x of a ray that must miss afterwards (NaN: none)
    };
    // None of the moved parents has a collider itself, so the ray can only be right if a move also
    // reaches colliders further down the hierarchy.
    GameObject* rack = nullptr;   // no collider; a static panel below it
    GameObject* stand = nullptr;  // no collider; a kinematic cart below it, a part below that
    GameObject* loose = nullptr;  // a static box at x = -1
    // NaN is not equal to itself, so the checks below have to use std::isnan and not a comparison.
    const float none = std::nanf("");
    auto setUp = [&] {
        rack = &world.createObject("Rack");
        GameObject& panel = rack->createChild("Panel");
        panel.setLocalPosition({0, 0, 4});
        panel.addComponent<BoxCollider>();
        stand = &world.createObject("Stand");
        stand->setPosition({-3, 0, 0});
        GameObject& cart = stand->createChild("Cart");
        cart.setLocalPosition({0, 0, 6});
        cart.addComponent<Rigidbody>().isKinematic = true;
        GameObject& part = cart.createChild("Part");
        part.setLocalPosition({0, 0, 1});
        part.addComponent<BoxCollider>();
        loose = &box("Loose", {-1, 0, 8});
    };
    // Distances follow from the world position minus the half depth of 0.5. The panel turned about
    // (-2, 0, 3) ends at (2, 0, 3), giving 2.5; the part below the moved stand is at z = 6 + 1 =
    // 7, giving 6.5; the box re-parented under the rack is at z = 2, giving 1.5 ahead of the panel
    // at 3.5.
    const Case cases[] = {
        {"parent of a static collider moved",
         [&] {
             rack->setPosition({2, 0, 0});
         },
         3.5f, 0},
        {"parent of a static collider turned",  // a quarter turn takes local +z to world +x
         [&] {
             rack->setPosition({-2, 0, 3});
             rack->setRotation(Quat::axisAngle(Vec3::up(), 90));
         },
         2.5f, 0},
        {"ancestor of a body moved",
         [&] {
             stand->translate({5, 0, 0});
         },
         6.5f, -3},
        {"moved and moved back",
         [&] {
             loose->setPosition({2, 0, 8});
             loose->setPosition({-1, 0, 8});
         },
         none, none},
        {"moved away, then back onto the ray",
         [&] {
             loose->setPosition({7, 0, 8});
             loose->setPosition({2, 0, 8});
         },
         7.5f, -1},
        {"re-parented onto a moved parent",
         [&] {
             rack->setPosition({2, 0, 0});
             loose->setParent(rack, false);
             loose->setLocalPosition({0, 0, 2});
         },
         1.5f, -1},
        {"more moves than the log holds",
         [&] {
             // Moved first, so that the many moves after it fill the log beyond its size and this
             // one must still be noticed.
             loose->setPosition({2, 0, 8});
             GameObject& crowd = world.createObject("Crowd");
             // The loop runs one time more than the capacity. The shoppers stand behind the ray's
             // start and cannot be hit.
             for (uint64_t i = 0; i <= GameObject::MoveLog::kCapacity; ++i)
                 crowd.createChild("Shopper").setPosition({0, 0, -5});
         },
         7.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp();
        world.tick(kDt);
        ASSERT_FALSE(castZ(2)) << "nothing on the ray before the change";
        c.change();
        auto hit = castZ(2);
        if (std::isnan(c.distance)) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        }
        if (!std::isnan(c.away)) {
            // A hit here would mean the collider was added at the new place without leaving the
            // old one.
            EXPECT_FALSE(castZ(c.away)) << "still hit where it was";
        }
        world.forEachLiveObject([&](GameObject& o) {
            if (!o.parent()) world.destroy(&o);
        });
        world.tick(kDt);
    }
}

// Move records can outlive the objects they were made for. They must neither bring back the dead
// colliders nor be applied to a new object that takes over their place.
TEST_F(PhysicsTest, ObjectsMovedAndDestroyedInOneFrameLeaveNothingBehind) {
    GameObject& cart = box("Cart", {0, 0, 5});
    cart.addComponent<Rigidbody>().isKinematic = true;
    cart.createChild("Handle").addComponent<BoxCollider>(Vec3{0.2f, 0.2f, 0.2f});
    cart.addComponent<Runaway>();
    world.tick(kDt);  // moves it onto x = 2 and destroys it at the end of the frame
    EXPECT_FALSE(castZ(2));
    EXPECT_FALSE(castZ(0));
    // Slots of the dead pair are free for new objects; the old move records are not theirs.
    GameObject& next = box("Next", {2, 0, 9});
    auto hit = castZ(2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &next);
    world.tick(kDt);
    // The cart's and the handle's colliders are gone from the count, leaving only the new box.
    EXPECT_EQ(physics.stats().colliders, 1u);
}

// Uses points where an exact surface and a bounding box would give different answers, such as a
// cap, the side of a sphere and the edge of a turned cube.
TEST_F(PhysicsTest, RaysMeetRoundShapesAndTurnedBoxesWhereTheirSurfaceIs) {
    // Rays along +z at height y from x; shapes centred at z = 5.
    GameObject& ball = world.createObject("Ball");
    ball.setPosition({0, 0, 5});
    ball.addComponent<SphereCollider>(1.0f);
    GameObject& post = world.createObject("Post");  // radius 0.5, straight part y in [-1, 1]
    post.setPosition({4, 0, 5});
    post.addComponent<CapsuleCollider>(0.5f, 3.0f);
    GameObject& crate = box("Crate", {8, 0, 5});  // a unit cube turned by 45 degrees about y
    crate.setRotation(Quat::axisAngle(Vec3::up(), 45));
    // Parts of a body are tested through its compound shape.
    GameObject& cart = world.createObject("Cart");
    cart.setPosition({12, 0, 5});
    cart.addComponent<Rigidbody>().isKinematic = true;
    // The collider's own centre offset puts the wheel at z = 4, so its surface is at 3.5.
    cart.createChild("Wheel").addComponent<SphereCollider>(0.5f, Vec3{0, 0, -1});
    struct Case {
        const char* name;
        Vec3 from;
        float distance;  // NaN: a miss
        Vec3 normal;
    };
    const float miss = std::nanf("");
    // Serves twice: it is half the diagonal of a unit square, about 0.707, and also each component
    // of a unit normal at 45 degrees.
    const float half = std::sqrt(0.5f);
    // At height 0.6 the unit sphere's surface is sqrt(1 - 0.36) = 0.8 before its centre, so 4.2.
    // At 1.3 the ray is 0.3 above the cap's centre, and sqrt(0.25 - 0.09) = 0.4 gives 4.6. The
    // turned box's front edge is at 5 - 0.707 and recedes by 0.1 at x = 8.1, giving about 4.393;
    // its corner ends at 8.707, so 8.72 misses.
    const Case cases[] = {
        {"sphere, straight on", {0, 0, 0}, 4.0f, {0, 0, -1}},
        {"sphere, off centre", {0, 0.6f, 0}, 4.2f, {0, 0.6f, -0.8f}},
        {"sphere, passing by", {0, 1.01f, 0}, miss, {}},
        {"sphere, from inside", {0, 0, 5}, miss, {}},
        {"capsule side", {4, 0.9f, 0}, 4.5f, {0, 0, -1}},
        {"capsule cap", {4, 1.3f, 0}, 4.6f, {0, 0.6f, -0.8f}},
        {"capsule, above the cap", {4, 1.51f, 0}, miss, {}},
        {"turned box, near its front edge", {8.1f, 0, 0}, 5.1f - half, {half, 0, -half}},
        {"turned box, passing the corner", {8.72f, 0, 0}, miss, {}},
        {"part of a body", {12, 0, 0}, 3.5f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics.raycast(Ray{c.from, {0, 0, 1}}, 20.0f);
        if (std::isnan(c.distance)) {
            EXPECT_FALSE(hit) << hit->object->name();
            // A miss has no hit to read and its listed normal is only a filler, so the checks
            // below are skipped.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // For unit vectors a dot product of 1 means the same direction; the tolerance allows an
        // angle of about 2.5 degrees.
        EXPECT_NEAR(dot(hit->normal, c.normal.normalized()), 1.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace sg
