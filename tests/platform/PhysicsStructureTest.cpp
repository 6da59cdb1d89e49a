// The physics world following the scene between frames: trigger pairs that last, colliders
// that join or leave bodies as the hierarchy changes (without a walk over the whole scene),
// fields edited in place, and objects destroyed from inside trigger calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;
using Calls = std::vector<std::string>;

// Writes down the trigger calls its object receives ("+Zone", "-Zone") and runs an optional
// action on each enter.
class ZoneLog : public Behaviour<ZoneLog> {
public:
    SG_COMPONENT(ZoneLog);
    static void describe(ClassBuilder<ZoneLog>&) {}
    void onTriggerEnter(Collider& other) override {
        calls.push_back("+" + other.gameObject()->name());
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider& other) override {
        calls.push_back("-" + other.gameObject()->name());
    }
    Calls calls;
    std::function<void(Collider&)> onEnter;
};

class PhysicsStructure : public ::testing::Test {
protected:
    PhysicsStructure() {
        world.registerScene("physics", [](Scene&) {});
        world.loadScene("physics");
        world.addSystem(&physics);
    }
    GameObject& object(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
        GameObject& o = parent ? parent->createChild(name) : world.createObject(name);
        o.setPosition(pos);
        return o;
    }
    GameObject& kinematic(const std::string& name, Vec3 pos) {
        GameObject& o = object(name, pos);
        o.addComponent<Rigidbody>().isKinematic = true;
        return o;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.tick(kDt);
    }
    std::optional<RaycastHit> castDown(float x = 0, float z = 0) {
        return physics.raycast(Ray{{x, 10, z}, {0, -1, 0}}, 20.0f);
    }
    void clear() {
        for (const auto& root : world.activeScene()->roots()) world.destroy(root.get());
        world.tick(kDt);
    }

    World world;
    PhysicsWorld physics{world};  // destroyed before the world
};

TEST_F(PhysicsStructure, APairEntersOnceWhileItOverlapsAndExitsOnce) {
    struct Case {
        const char* name;
        std::function<GameObject&()> zone;     // at the origin, 1 up
        std::function<GameObject&()> visitor;  // moved along the path below
    };
    auto trigger = [](Collider& c) -> Collider& {
        c.isTrigger = true;
        return c;
    };
    const Case cases[] = {
        {"customer into a box zone",
         [&]() -> GameObject& {
             GameObject& z = object("Zone", {0, 1, 0});
             trigger(z.addComponent<BoxCollider>(Vec3{2, 2, 2}));
             return z;
         },
         [&]() -> GameObject& {
             GameObject& v = kinematic("Visitor", {-5, 1, 0});
             v.addComponent<CapsuleCollider>(0.3f, 1.8f);
             return v;
         }},
        {"ball into a round zone",
         [&]() -> GameObject& {
             GameObject& z = object("Zone", {0, 1, 0});
             trigger(z.addComponent<SphereCollider>(1.0f));
             return z;
         },
         [&]() -> GameObject& {
             GameObject& v = kinematic("Visitor", {-5, 1, 0});
             v.addComponent<SphereCollider>(0.3f);
             return v;
         }},
        {"a reach trigger into a capsule zone",
         [&]() -> GameObject& {
             GameObject& z = object("Zone", {0, 1, 0});
             trigger(z.addComponent<CapsuleCollider>(0.5f, 2.0f));
             return z;
         },
         [&]() -> GameObject& {
             GameObject& v = kinematic("Visitor", {-5, 1, 0});
             trigger(v.addComponent<SphereCollider>(0.4f));
             return v;
         }},
        {"a reach trigger past a shelf",
         [&]() -> GameObject& {
             GameObject& z = object("Zone", {0, 1, 0});
             z.addComponent<BoxCollider>(Vec3{1, 2, 1});
             return z;
         },
         [&]() -> GameObject& {
             GameObject& v = kinematic("Visitor", {-5, 1, 0});
             trigger(v.createChild("Reach").addComponent<BoxCollider>(Vec3{0.6f, 0.6f, 0.6f}));
             return v;
         }},
    };
    // Outside, in, moved a little inside, still, and out again.
    const Vec3 path[] = {{-5, 1, 0}, {0, 1, 0}, {0.2f, 1.1f, 0.1f}, {0.2f, 1.1f, 0.1f}, {5, 1, 0}};
    const size_t zoneCalls[] = {0, 1, 1, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& zoneLog = c.zone().addComponent<ZoneLog>();
        GameObject& visitor = c.visitor();
        auto& visitorLog = visitor.addComponent<ZoneLog>();
        for (size_t f = 0; f < std::size(path); ++f) {
            visitor.setPosition(path[f]);
            run(f == 3 ? 30 : 1);  // half a second standing still
            EXPECT_EQ(zoneLog.calls.size(), zoneCalls[f]) << "frame " << f;
        }
        EXPECT_EQ(visitorLog.calls, (Calls{"+Zone", "-Zone"}));
        clear();
    }
}

// Two triggers meet whichever was made first: a zone and a walker's reach, two walkers' reaches.
TEST_F(PhysicsStructure, TwoTriggersMeetWhicheverCameFirst) {
    struct Case {
        const char* name;
        bool zoneFirst;
        bool zoneOnABody;
    };
    const Case cases[] = {{"zone, then reach", true, false},
                          {"reach, then zone", false, false},
                          {"walker's reach, then a walker", false, true},
                          {"walker, then a walker's reach", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto makeZone = [&]() -> GameObject& {
            GameObject& z =
                c.zoneOnABody ? kinematic("Zone", {0, 1, 0}) : object("Zone", {0, 1, 0});
            z.addComponent<BoxCollider>(Vec3{2, 2, 2}).isTrigger = true;
            return z;
        };
        auto makeVisitor = [&]() -> GameObject& {
            GameObject& v = kinematic("Visitor", {-5, 1, 0});
            v.addComponent<SphereCollider>(0.4f).isTrigger = true;
            return v;
        };
        GameObject* zone = nullptr;
        GameObject* visitor = nullptr;
        if (c.zoneFirst) {
            zone = &makeZone();
            run(1);
            visitor = &makeVisitor();
        } else {
            visitor = &makeVisitor();
            run(1);
            zone = &makeZone();
        }
        auto& zoneLog = zone->addComponent<ZoneLog>();
        auto& visitorLog = visitor->addComponent<ZoneLog>();
        run(1);
        const Vec3 path[] = {{-1.3f, 1, 0}, {0, 1, 0}, {1.39f, 1, 0}, {1.41f, 1, 0}, {5, 1, 0}};
        for (Vec3 at : path) {
            visitor->setPosition(at);
            run(1);
        }
        EXPECT_EQ(zoneLog.calls, (Calls{"+Visitor", "-Visitor"}));
        EXPECT_EQ(visitorLog.calls, (Calls{"+Zone", "-Zone"}));
        clear();
    }
}

TEST_F(PhysicsStructure, AStaticZoneSeesABoxFallThrough) {
    object("Floor", {0, -0.5f, 0}).addComponent<BoxCollider>(Vec3{20, 1, 20});
    GameObject& zone = object("Zone", {0, 2.5f, 0});
    zone.addComponent<BoxCollider>(Vec3{3, 1, 3}).isTrigger = true;
    auto& zoneLog = zone.addComponent<ZoneLog>();
    GameObject& parcel = object("Parcel", {0, 6, 0});
    parcel.addComponent<BoxCollider>(Vec3{0.4f, 0.4f, 0.4f});
    parcel.addComponent<Rigidbody>();
    run(30);
    EXPECT_EQ(zoneLog.calls, Calls{}) << "still above the zone";
    run(90);
    EXPECT_NEAR(parcel.position().y, 0.2f, 0.05f);
    EXPECT_EQ(zoneLog.calls, (Calls{"+Parcel", "-Parcel"}));
}

TEST_F(PhysicsStructure, CollidersFindTheirBodyWithoutWalkingTheScene) {
    // A crate (a box collider) on a holder, both at y = 3 above a floor, and a cart with a
    // rigid body of its own but no collider.
    struct Case {
        const char* name;
        bool underCart;  // the holder starts below the cart
        std::function<void(GameObject& holder, GameObject& crate, GameObject& cart)> before;
        std::function<void(GameObject& holder, GameObject& crate, GameObject& cart)> change;
        const char* body;  // the hit's body afterwards
        bool falls;        // the crate now belongs to a dynamic body
    };
    auto cartBody = [](GameObject& cart) { return cart.getComponent<Rigidbody>(); };
    const Case cases[] = {
        {"its parent moved under a dynamic body", false, nullptr,
         [](GameObject& holder, GameObject&, GameObject& cart) { holder.setParent(&cart); }, "Cart",
         true},
        {"its parent, with many children, moved under a dynamic body", false,
         [](GameObject& holder, GameObject& crate, GameObject&) {
             // More objects before the crate than the world has colliders: the cast looks at
             // every collider instead.
             for (int i = 0; i < 40; ++i) holder.createChild("Hanger" + std::to_string(i));
             crate.setParent(nullptr);
             crate.setParent(&holder);
         },
         [](GameObject& holder, GameObject&, GameObject& cart) { holder.setParent(&cart); }, "Cart",
         true},
        {"its parent taken out of a body", true,
         [&](GameObject&, GameObject&, GameObject& cart) { cartBody(cart)->isKinematic = true; },
         [](GameObject& holder, GameObject&, GameObject&) { holder.setParent(nullptr); }, "Crate",
         false},
        {"the body above switched off", true,
         [&](GameObject&, GameObject&, GameObject& cart) { cartBody(cart)->isKinematic = true; },
         [&](GameObject&, GameObject&, GameObject& cart) { cartBody(cart)->setEnabled(false); },
         "Crate", false},
        {"the body above switched on", true,
         [&](GameObject&, GameObject&, GameObject& cart) { cartBody(cart)->setEnabled(false); },
         [&](GameObject&, GameObject&, GameObject& cart) { cartBody(cart)->setEnabled(true); },
         "Cart", true},
        {"a body added on its parent", false, nullptr,
         [](GameObject& holder, GameObject&, GameObject&) { holder.addComponent<Rigidbody>(); },
         "Holder", true},
        {"its collider switched on", false,
         [](GameObject&, GameObject& crate, GameObject&) {
             crate.getComponent<BoxCollider>()->setEnabled(false);
         },
         [](GameObject&, GameObject& crate, GameObject&) {
             crate.getComponent<BoxCollider>()->setEnabled(true);
         },
         "Crate", false},
        {"its parent activated", false,
         [](GameObject& holder, GameObject&, GameObject&) { holder.setActive(false); },
         [](GameObject& holder, GameObject&, GameObject&) { holder.setActive(true); }, "Crate",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object("Floor", {0, -0.5f, 0}).addComponent<BoxCollider>(Vec3{20, 1, 20});
        GameObject& cart = object("Cart", {0, 3, 0});
        cart.addComponent<Rigidbody>();
        GameObject& holder = object("Holder", {0, 3, 0}, c.underCart ? &cart : nullptr);
        GameObject& crate = object("Crate", {0, 3, 0}, &holder);
        crate.addComponent<BoxCollider>();
        if (c.before) c.before(holder, crate, cart);
        run(2);  // settled: nothing changes structure for a frame
        const uint64_t walks = physics.stats().sceneWalks;

        c.change(holder, crate, cart);
        auto hit = castDown();
        ASSERT_TRUE(hit) << "queries see it at once";
        EXPECT_EQ(hit->object.get(), &crate);
        EXPECT_EQ(hit->body->name(), c.body);
        run(120);
        EXPECT_NEAR(crate.position().y, c.falls ? 0.5f : 3.0f, 0.05f);
        EXPECT_EQ(physics.stats().sceneWalks, walks);
        clear();
    }
}

TEST_F(PhysicsStructure, FieldsEditedInPlaceReachBulletAtTheNextFrame) {
    // A unit box at the origin, seen from above: its top is 9.5 below the ray's start.
    struct Case {
        const char* name;
        std::function<void(GameObject& box, GameObject& rack)> edit;
        std::optional<float> distance;  // nothing: the ray passes
    };
    const Case cases[] = {
        {"taller", [](GameObject& b, GameObject&) { b.getComponent<BoxCollider>()->size.y = 3; },
         8.5f},
        {"centre raised",
         [](GameObject& b, GameObject&) {
             b.getComponent<BoxCollider>()->center = {0, 1, 0};
         },
         8.5f},
        {"made a trigger",
         [](GameObject& b, GameObject&) { b.getComponent<BoxCollider>()->isTrigger = true; },
         std::nullopt},
        {"its body's parent scaled",
         [](GameObject&, GameObject& rack) {
             rack.setLocalScale({1, 3, 1});
         },
         8.5f},
        {"size negated (the same box)",
         [](GameObject& b, GameObject&) {
             b.getComponent<BoxCollider>()->size = {-1, -1, -1};
         },
         9.5f},
        {"moved to where it was",
         [](GameObject& b, GameObject&) {
             b.setPosition({0, 0, 0});
         },
         9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& rack = object("Rack", {0, 0, 0});
        GameObject& box = object("Box", {0, 0, 0}, &rack);
        box.addComponent<BoxCollider>();
        box.addComponent<Rigidbody>().isKinematic = true;
        run(2);
        ASSERT_TRUE(castDown());
        const uint64_t built = physics.stats().collidersBuilt;

        c.edit(box, rack);
        world.tick(kDt);
        auto hit = castDown();
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-3f);
        }
        const bool rebuilt = !c.distance || *c.distance != 9.5f;
        EXPECT_EQ(physics.stats().collidersBuilt, built + (rebuilt ? 1 : 0));
        clear();
    }
}

// A walking trigger keeps a list of the static colliders near it; colliders that come, move or
// go while it walks (shelves stocked, a price tag put down, an item taken off the counter) must
// reach that list at once.
TEST_F(PhysicsStructure, AWalkingTriggerMeetsStaticCollidersThatComeMoveAndGo) {
    GameObject& visitor = kinematic("Visitor", {0, 1, 0});
    visitor.addComponent<SphereCollider>(0.3f).isTrigger = true;
    auto& log = visitor.addComponent<ZoneLog>();
    auto staticBox = [&](const std::string& name, Vec3 at) -> GameObject& {
        GameObject& o = object(name, at);
        o.addComponent<BoxCollider>(Vec3{0.2f, 0.2f, 0.2f});
        return o;
    };
    staticBox("Shelf", {1.0f, 1, 0});  // there from the start, met on the way
    float x = 0;
    auto walk = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            x += 0.01f;
            visitor.setPosition({x, 1, 0});
            world.tick(kDt);
        }
    };
    walk(10);
    EXPECT_EQ(log.calls, Calls{});
    // Put down a little ahead while the visitor walks, within the room its list was made with.
    staticBox("Tag", {x + 0.6f, 1, 0});
    // Far off, then put right where the visitor is.
    GameObject& item = staticBox("Item", {x, 1, 30});
    walk(1);
    item.setPosition({x, 1, 0});
    walk(1);
    EXPECT_EQ(log.calls, Calls{"+Item"});
    // Taken away again while the visitor is inside it.
    world.destroy(&item);
    walk(1);
    EXPECT_EQ(log.calls, (Calls{"+Item", "-Item"}));
    walk(100);  // through the tag and into the shelf
    EXPECT_EQ(log.calls, (Calls{"+Item", "-Item", "+Tag", "+Shelf", "-Tag"}));
}

TEST_F(PhysicsStructure, ObjectsDestroyedFromATriggerCallLeaveTheirPairs) {
    struct Case {
        const char* name;
        bool destroyZone;  // else the visitor goes
        Calls heard;       // by the one left, enters first (in either order), then exits
    };
    const Case cases[] = {
        {"the zone sends the visitor away", false, {"+Hand", "+Visitor", "-Hand", "-Visitor"}},
        // The visitor hears both pairs: its capsule's and its hand's.
        {"the zone takes itself away", true, {"+Zone", "+Zone", "-Zone", "-Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = object("Zone", {0, 1, 0});
        zone.addComponent<BoxCollider>(Vec3{2, 2, 2}).isTrigger = true;
        auto& zoneLog = zone.addComponent<ZoneLog>();
        GameObject& visitor = kinematic("Visitor", {-5, 1, 0});
        visitor.addComponent<CapsuleCollider>(0.3f, 1.8f);
        GameObject& hand = visitor.createChild("Hand");
        hand.addComponent<SphereCollider>(0.2f).isTrigger = true;  // a second pair with the zone
        visitor.addComponent<ZoneLog>();
        Ref<GameObject> zoneRef(&zone), visitorRef(&visitor);
        GameObject* doomed = c.destroyZone ? &zone : &visitor;
        zoneLog.onEnter = [this, doomed](Collider&) { world.destroy(doomed); };
        run(1);

        visitor.setPosition({0, 1, 0});
        run(1);  // enters, and the destruction is flushed at the end of the frame
        EXPECT_FALSE(c.destroyZone ? zoneRef : visitorRef);
        GameObject* survivor = c.destroyZone ? visitorRef.get() : zoneRef.get();
        ASSERT_TRUE(survivor);
        Calls heard = survivor->getComponent<ZoneLog>()->calls;
        ASSERT_EQ(heard.size(), 4u);
        std::sort(heard.begin(), heard.begin() + 2);
        std::sort(heard.begin() + 2, heard.end());
        EXPECT_EQ(heard, c.heard);
        run(30);
        EXPECT_EQ(survivor->getComponent<ZoneLog>()->calls.size(), 4u) << "nothing more";
        clear();
    }
}

}  // namespace
}  // namespace sg
