// The object model: weak references, lifecycle order, active flags, transforms, copying
// templates, tag look-ups and the class descriptions.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/object/WorldPositionMemo.h"
#include "support/LifecycleProbe.h"

namespace sg {
namespace {

// Drives a World through small scenes and compares the hook calls, poses and references that
// result with values written out by hand. Probe components and a few hooks defined here write to
// one shared event list; a test typically builds a scene with load, advances it with frames and
// empties the list with take, so that an expectation covers just the calls since the last take.
// ObjectTemplates adds a template whose references point both into itself and outside, to show
// what a copy rewires. The remaining tests cover class descriptions, events and the log of moved
// objects, which needs its reader to report how far it has read.
constexpr float kDt = 1.0f / 60.0f;

using test::events;
using test::Events;
using test::Hook;
using test::Probe;

/// Only data, and hooks outside the frame loop.
struct Plain : Behaviour<Plain> {
    SG_COMPONENT(Plain);
    static void describe(ClassBuilder<Plain>&) {}
    void onEnable() override { events().push_back("plain.onEnable"); }
};
/// Its frame hook comes from the class it is built on.
struct LateOnly : Behaviour<LateOnly> {
    SG_COMPONENT(LateOnly);
    static void describe(ClassBuilder<LateOnly>&) {}
    // Overridden in this class itself, unlike FromHook below, which overrides nothing and has to
    // be recognised by what Hook brings.
    void lateUpdate() override { events().push_back("late"); }
};
struct FromHook : Behaviour<FromHook, Hook> {
    SG_COMPONENT(FromHook);
    static void describe(ClassBuilder<FromHook>&) {}
};

class ObjectModel : public ::testing::Test {
protected:
    // The list is shared by all the tests here, so whatever an earlier one left in it has to go
    // first.
    void SetUp() override { events().clear(); }

    // Registers the builder under a fixed name and loads it at once, so awake and onEnable of
    // active objects have already run when this returns.
    Scene* load(SceneBuilder build) {
        world.registerScene("Test", std::move(build));
        return world.loadScene("Test");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kDt);
    }
    // Swapping hands over the events and leaves the shared list empty in one step, so the next
    // expectation starts from nothing.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events());
        return out;
    }

    World world;
};

// Quarter turns in floating point don't give exact zeros, hence a tolerance instead of equality.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// References

TEST_F(ObjectModel, OnlyClassesWithAFrameHookAreVisitedEachFrameAndTheyStillRun) {
    // These are bare instances on no object, so the answer has to come from the class and not from
    // any state in a world.
    EXPECT_FALSE(Plain().runsEachFrame());
    EXPECT_TRUE(Probe().runsEachFrame());
    EXPECT_TRUE(LateOnly().runsEachFrame());
    EXPECT_TRUE(FromHook().runsEachFrame()) << "a hook of the base class counts";
    // No scene is loaded, so the object is a persistent one; tick has to run that scene too.
    GameObject& o = world.createObject("o");
    o.addComponent<Plain>();
    o.addComponent<LateOnly>();
    int updates = 0;
    o.addComponent<FromHook>().onUpdate = [&updates] { ++updates; };
    world.tick(1.0f / 60);
    world.tick(1.0f / 60);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(std::count(events().begin(), events().end(), "late"), 2);
    // Plain is left out of the frame visits but still gets its onEnable, once.
    EXPECT_EQ(std::count(events().begin(), events().end(), "plain.onEnable"), 1);
}

TEST_F(ObjectModel, RefsStayUsableInTheFrameOfDestroyAndReadNullAfterTheFlush) {
    Ref<GameObject> crate;
    Ref<Probe> crateProbe;
    std::vector<std::string> seen;
    load([&](Scene& s) {
        GameObject& c = s.createObject("Crate");
        crateProbe = &c.addComponent<Probe>("K", true);
        crate = &c;
        s.createObject("Killer").addComponent<Hook>().onUpdate = [&] {
            // The count is 2 in the second frames(1) below, so the crate lives through one whole
            // frame before it is destroyed.
            if (Time::frameCount() == 2) world.destroy(crate.get());
        };
        // Updates after the killer's in the same frame.
        s.createObject("Watcher").addComponent<Hook>().onUpdate = [&] {
            // Looks in the frame of the destroy alone, so `seen` ends up with a single entry.
            if (Time::frameCount() != 2) return;
            seen.push_back(crate ? crate->name() + (crate->isDestroyed() ? " marked" : " unmarked")
                                 : "null");
        };
    });
    frames(1);
    // Drops the awake, onEnable, start and first-frame events, leaving the frame of the destroy to
    // be checked by itself.
    take();
    frames(1);
    EXPECT_EQ(seen, (Events{"Crate marked"}));
    // The crate was created before the killer, so its update comes before the destroy. Its
    // lateUpdate comes after it and still runs; the teardown follows at the end of the frame.
    EXPECT_EQ(take(), (Events{"K.update", "K.lateUpdate", "K.onDisable", "K.onDestroy"}));
    EXPECT_FALSE(crate);
    EXPECT_EQ(crate.get(), nullptr);
    // The component ref was taken separately and nobody destroyed the component directly, so it
    // has to go null through its object.
    EXPECT_EQ(crateProbe.get(), nullptr) << "a component of a destroyed object must read null";
    EXPECT_EQ(world.findByName("Crate"), nullptr);
}

TEST_F(ObjectModel, DestroyingTwiceTearsDownOnce) {
    GameObject* box = nullptr;
    load([&](Scene& s) {
        box = &s.createObject("Box");
        box->addComponent<Probe>("B");
    });
    frames(1);
    take();
    world.destroy(box);
    world.destroy(box);
    // The component belongs to an object already marked. The three requests together may give one
    // onDisable and one onDestroy.
    world.destroy(box->getComponent<Probe>());
    // Two frames, so that a second teardown put off to the next frame would show as well.
    frames(2);
    EXPECT_EQ(take(), (Events{"B.onDisable", "B.onDestroy"}));
}

TEST_F(ObjectModel, AReusedSlotDoesNotBringAnOldRefBack) {
    load([](Scene&) {});
    GameObject& old = world.createObject("Old");
    Ref<GameObject> oldRef(&old);
    // Copied out now, because `old` must not be touched after the frame that tears the object
    // down.
    SlotId oldId = old.slot();
    world.destroy(&old);
    frames(1);
    ASSERT_FALSE(oldRef);

    GameObject& fresh = world.createObject("New");
    ASSERT_EQ(fresh.slot().index, oldId.index) << "the freed slot is handed out again";
    // The index alone would make the old ref point at the new object. The generation differs from
    // one use of the slot to the next, and that keeps the old ref null.
    EXPECT_NE(fresh.slot().generation, oldId.generation);
    EXPECT_EQ(oldRef.get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(&fresh).get(), &fresh);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

TEST_F(ObjectModel, SceneLoadWakesAndEnablesEverythingInSceneOrderBeforeAnyStart) {
    load([](Scene& s) {
        GameObject& a = s.createObject("A");
        a.addComponent<Probe>("A1", true);
        a.addComponent<Probe>("A2", true);
        a.createChild("B").addComponent<Probe>("B", true);
        s.createObject("C").addComponent<Probe>("C", true);
        // Noted as the builder's last act, yet it heads the list below: no awake runs until the
        // whole scene has been built.
        events().push_back("built");
    });
    // An object's components come in the order they were added, then its children, then the next
    // root. Each awake is followed at once by its own onEnable.
    EXPECT_EQ(take(), (Events{"built", "A1.awake", "A1.onEnable", "A2.awake", "A2.onEnable",
                              "B.awake", "B.onEnable", "C.awake", "C.onEnable"}));
    frames(1);
    // A pass goes over all the objects before the next begins: four starts, then four updates,
    // then four lateUpdates. The second frame has no start.
    EXPECT_EQ(take(), (Events{"A1.start", "A2.start", "B.start", "C.start", "A1.update",
                              "A2.update", "B.update", "C.update", "A1.lateUpdate", "A2.lateUpdate",
                              "B.lateUpdate", "C.lateUpdate"}));
    frames(1);
    EXPECT_EQ(take(), (Events{"A1.update", "A2.update", "B.update", "C.update", "A1.lateUpdate",
                              "A2.lateUpdate", "B.lateUpdate", "C.lateUpdate"}));
}

TEST_F(ObjectModel, AnObjectCreatedInactiveWakesOnlyWhenActivated) {
    GameObject* shelf = nullptr;
    load([&](Scene& s) {
        shelf = &s.createObject("Shelf");
        // Switched off while the scene is still being built, so the components added next have
        // nothing to wake them.
        shelf->setActive(false);
        shelf->addComponent<Probe>("S");
        shelf->createChild("Inner").addComponent<Probe>("I");
    });
    frames(3);
    EXPECT_TRUE(take().empty());

    shelf->setActive(true);
    // Waking happens inside setActive, without waiting for a frame, and goes from the parent to
    // the child.
    EXPECT_EQ(take(), (Events{"S.awake", "S.onEnable", "I.awake", "I.onEnable"}));
    frames(1);
    // Start waits for the next frame. These probes were made without the `true` argument, so their
    // updates are not noted.
    EXPECT_EQ(take(), (Events{"S.start", "I.start"}));
}

TEST_F(ObjectModel, DeactivatingAParentDisablesItsSubtreeAndReactivatingEnablesIt) {
    GameObject* parent = nullptr;
    load([&](Scene& s) {
        parent = &s.createObject("P");
        parent->addComponent<Probe>("P", true);
        parent->createChild("C").addComponent<Probe>("C", true);
        GameObject& off = parent->createChild("Off");
        // Its own flag stays off throughout, so switching the parent off and on must not wake it;
        // "Off" appears in none of the lists below.
        off.setActive(false);
        off.addComponent<Probe>("Off", true);
    });
    frames(1);
    take();

    parent->setActive(false);
    EXPECT_EQ(take(), (Events{"P.onDisable", "C.onDisable"}));
    frames(2);
    EXPECT_TRUE(take().empty()) << "inactive objects get no update";

    parent->setActive(true);
    EXPECT_EQ(take(), (Events{"P.onEnable", "C.onEnable"}));
    frames(1);
    // Start isn't repeated after reactivation; the components go straight back to their updates.
    EXPECT_EQ(take(), (Events{"P.update", "C.update", "P.lateUpdate", "C.lateUpdate"}));

    // Child 0 is "C", created before "Off".
    Probe* c = parent->child(0)->getComponent<Probe>();
    c->setEnabled(false);
    // A component's own switch calls its hook at once, as the object's does, and leaves the
    // parent's updates alone.
    EXPECT_EQ(take(), (Events{"C.onDisable"}));
    frames(1);
    EXPECT_EQ(take(), (Events{"P.update", "P.lateUpdate"}));
    c->setEnabled(true);
    EXPECT_EQ(take(), (Events{"C.onEnable"}));
}

TEST_F(ObjectModel, DestroyDisablesThenDestroysAtTheEndOfTheFrame) {
    GameObject* parent = nullptr;
    load([&](Scene& s) {
        parent = &s.createObject("P");
        parent->addComponent<Probe>("P");
        parent->createChild("C").addComponent<Probe>("C");
    });
    frames(1);
    take();
    world.destroy(parent);
    EXPECT_TRUE(take().empty()) << "destroy waits for the end of the frame";
    // The destroyed object still counts as active for the rest of the frame; only its mark has
    // changed.
    EXPECT_TRUE(parent->activeInHierarchy());
    EXPECT_TRUE(parent->child(0)->isDestroyed()) << "a child goes with its parent";
    frames(1);
    // One object is finished before the next is begun: P is disabled and destroyed before C is
    // disabled.
    EXPECT_EQ(take(), (Events{"P.onDisable", "P.onDestroy", "C.onDisable", "C.onDestroy"}));
}

TEST_F(ObjectModel, AComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
    GameObject* till = nullptr;
    load([&](Scene& s) {
        till = &s.createObject("Till");
        till->addComponent<Hook>().onUpdate = [&] {
            // Without this guard a further probe would be added in each frame.
            if (Time::frameCount() != 2) return;
            events().push_back("added");
            till->addComponent<Probe>("N", true);
        };
    });
    frames(1);
    take();
    frames(1);
    // No start, and no lateUpdate either, although that pass comes after the adding: a component
    // joins the passes with the next frame.
    EXPECT_EQ(take(), (Events{"added", "N.awake", "N.onEnable"}));
    frames(1);
    EXPECT_EQ(take(), (Events{"N.start", "N.update", "N.lateUpdate"}));
}

// ---------------------------------------------------------------------------------------------
// Active flags and hierarchy

TEST_F(ObjectModel, ActiveInHierarchyIsTheObjectsFlagAndAllItsParents) {
    load([](Scene&) {});
    GameObject& root = world.createObject("Root");
    GameObject& mid = root.createChild("Mid");
    GameObject& leaf = mid.createChild("Leaf");
    // Runs through all eight mixes of three flags. With bits = 5 the root and the leaf are on and
    // the middle off: the leaf keeps activeSelf but is inactive in the hierarchy.
    for (int bits = 0; bits < 8; ++bits) {
        bool r = bits & 1, m = bits & 2, l = bits & 4;
        SCOPED_TRACE("root " + std::to_string(r) + " mid " + std::to_string(m) + " leaf " +
                     std::to_string(l));
        // Leaf first, so that flags are also changed under parents that are already off.
        leaf.setActive(l);
        mid.setActive(m);
        root.setActive(r);
        EXPECT_EQ(root.activeInHierarchy(), r);
        EXPECT_EQ(mid.activeInHierarchy(), r && m);
        EXPECT_EQ(leaf.activeInHierarchy(), r && m && l);
        EXPECT_EQ(leaf.activeSelf(), l);
        // Back to all on, so that the next mix starts from the same state; this also checks that a
        // leaf recovers once the last flag above it is on.
        root.setActive(true);
        mid.setActive(true);
        leaf.setActive(true);
        EXPECT_TRUE(leaf.activeInHierarchy());
    }
}

TEST_F(ObjectModel, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* item = nullptr;
    GameObject* storage = nullptr;
    load([&](Scene& s) {
        item = &s.createObject("Item");
        item->addComponent<Probe>("Item");
        storage = &s.createObject("Storage");
        storage->setActive(false);
    });
    take();
    item->setParent(storage);
    // Moving under an inactive parent changes the result of the chain, not the object's own flag.
    // That is why leaving the parent is enough to enable it again.
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_EQ(take(), (Events{"Item.onDisable"}));
    // No parent means a root again. The hooks run inside setParent, and awake isn't repeated.
    item->setParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(take(), (Events{"Item.onEnable"}));
}

// ---------------------------------------------------------------------------------------------
// Transforms

TEST_F(ObjectModel, WorldPoseFollowsTheParentChain) {
    load([](Scene&) {});
    GameObject& p = world.createObject("P");
    p.setLocalPosition({1, 2, 3});
    p.setLocalRotation(Quat::axisAngle(Vec3::up(), 90));
    p.setLocalScale({2, 2, 2});
    GameObject& c = p.createChild("C");
    c.setLocalPosition({1, 0, 0});
    c.setLocalRotation(Quat::axisAngle(Vec3::up(), 90));
    c.setLocalScale({1, 3, 1});
    GameObject& g = c.createChild("G");
    g.setLocalPosition({0, 0, 1});

    // A quarter turn about y takes +x to -z and +z to +x.
    expectNear(p.forward(), {1, 0, 0});
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned to (0, 0, -2) and moved by (1, 2,
    // 3), which gives (1, 2, 1).
    expectNear(c.position(), {1, 2, 1});
    expectNear(c.forward(), {0, 0, -1});
    // In C's frame (0, 0, 1) turns to (1, 0, 0), and C's offset makes it (2, 0, 0). P then doubles
    // it to (4, 0, 0), turns it to (0, 0, -4) and moves it to (1, 2, -1).
    expectNear(g.position(), {1, 2, -1});
    expectNear(g.forward(), {0, 0, -1});
    // The scales multiply down the chain: 2 times (1, 3, 1), with G adding nothing of its own.
    expectNear(g.lossyScale(), {2, 6, 2});
}

// What is remembered of world transforms (a walker's waypoint, the inverses setPosition works
// with) answers exactly what composing them again gives, after any change in the chain.
TEST_F(ObjectModel, RememberedWorldTransformsAnswerAsIfComposedAgain) {
    load([](Scene&) {});
    GameObject& p = world.createObject("P");
    GameObject& c = p.createChild("C");
    GameObject& g = c.createChild("G");
    GameObject& q = world.createObject("Q");
    GameObject* deep = &q;
    // A chain of eight children below Q, each with its own offset and turn, so that the last one's
    // position depends on many ancestors.
    for (int i = 0; i < 8; ++i) {
        deep = &deep->createChild("D" + std::to_string(i));
        deep->setLocalPosition({0.5f, 0.25f * static_cast<float>(i), 0});
        deep->setLocalRotation(Quat::axisAngle(Vec3::up(), 10.0f * static_cast<float>(i)));
    }
    c.setLocalPosition({1, 0, 0});
    g.setLocalPosition({0, 0, 1});
    // Both memos are kept across all the edits; a new one each time would have nothing remembered
    // that could be out of date.
    WorldPositionMemo memo, deepMemo;
    // The edits build on one another and their order matters: "the new root turned" affects G only
    // because the step before put it under Q.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"nothing", [] {}},
        {"the object moved",
         [&] {
             g.setLocalPosition({0.3f, 0, 1});
         }},
        {"its parent turned", [&] { c.setLocalRotation(Quat::axisAngle(Vec3::up(), 33)); }},
        {"the root scaled",
         [&] {
             p.setLocalScale({2, 1, 3});
         }},
        {"the root moved",
         [&] {
             p.setPosition({4, 5, 6});
         }},
        {"put under another root", [&] { g.setParent(&q, false); }},
        {"the new root turned", [&] { q.setLocalRotation(Quat::axisAngle(Vec3::right(), 20)); }},
        {"back under its parent", [&] { g.setParent(&c, false); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        // The first round asks right after the change, when an old answer would be wrong; the
        // second asks with nothing changed, when the remembered one may be used.
        for (int twice = 0; twice < 2; ++twice) {
            Vec3 remembered = memo.positionOf(g), composed = g.position();
            // Exact equality on purpose: a remembered position has to be the same floats that
            // composing gives, not merely close.
            EXPECT_EQ(remembered.x, composed.x);
            EXPECT_EQ(remembered.y, composed.y);
            EXPECT_EQ(remembered.z, composed.z);
            // Of the edits, only the turn of Q moves this object; after the others its remembered
            // position must still hold.
            Vec3 deepRemembered = deepMemo.positionOf(*deep), deepComposed = deep->position();
            EXPECT_EQ(deepRemembered.x, deepComposed.x);
            EXPECT_EQ(deepRemembered.z, deepComposed.z);
        }
    }

    // setPosition under more parents than it remembers inverses of, one of them moving.
    std::vector<GameObject*> parents;
    // The parents differ in position, turn and scale, so an inverse taken from the wrong one gives
    // a different local position. R4, for example, is turned by 60 degrees and scaled by 3 in y.
    for (int i = 0; i < 6; ++i) {
        GameObject& r = world.createObject("R" + std::to_string(i));
        r.setLocalPosition({static_cast<float>(i), 1, -2});
        r.setLocalRotation(Quat::axisAngle(Vec3::up(), 15.0f * static_cast<float>(i)));
        r.setLocalScale({1, 1.0f + 0.5f * static_cast<float>(i), 1});
        r.createChild("Child");
        parents.push_back(&r);
    }
    const Vec3 target{0.7f, 2.2f, -1.4f};
    for (int round = 0; round < 3; ++round) {
        // Only R2 changes, by a move in round 1 and by its scale in round 2. Its inverse from the
        // round before is then out of date, while the other parents' are still right.
        if (round == 1) parents[2]->setLocalPosition({9, 9, 9});
        if (round == 2) parents[2]->setLocalScale({3, 1, 1});
        for (GameObject* r : parents) {
            GameObject& child = *r->child(0);
            child.setPosition(target);
            // The reference value comes from an inverse worked out here and now, and it is
            // compared exactly, component by component.
            Vec3 expected = r->localToWorld().inverse().transformPoint(target);
            EXPECT_EQ(child.localPosition().x, expected.x) << r->name() << " round " << round;
            EXPECT_EQ(child.localPosition().y, expected.y) << r->name() << " round " << round;
            EXPECT_EQ(child.localPosition().z, expected.z) << r->name() << " round " << round;
        }
    }
}

TEST_F(ObjectModel, SetParentKeepsTheWorldPoseWhenAsked) {
    load([](Scene&) {});
    GameObject& p = world.createObject("P");
    p.setLocalPosition({1, 2, 3});
    p.setLocalRotation(Quat::axisAngle(Vec3::up(), 90));
    p.setLocalScale({2, 2, 2});

    GameObject& kept = world.createObject("Kept");
    kept.setLocalPosition({5, 0, 0});
    kept.setLocalRotation(Quat::axisAngle(Vec3::up(), 30));
    kept.setLocalScale({2, 2, 2});
    Vec3 forwardBefore = kept.forward();
    kept.setParent(&p);
    expectNear(kept.position(), {5, 0, 0});
    expectNear(kept.forward(), forwardBefore);
    expectNear(kept.lossyScale(), {2, 2, 2});
    // From the parent the object stands at (5, 0, 0) - (1, 2, 3) = (4, -2, -3). Turning back a
    // quarter gives (3, -2, 4), and halving for the scale gives (1.5, -1, 2).
    expectNear(kept.localPosition(), {1.5f, -1, 2});
    expectNear(kept.localScale(), {1, 1, 1});

    GameObject& moved = world.createObject("Moved");
    moved.setLocalPosition({5, 0, 0});
    // With false the local values stay as they are, so the object jumps in the world.
    moved.setParent(&p, false);
    expectNear(moved.localPosition(), {5, 0, 0});
    // (5, 0, 0) doubles to (10, 0, 0), turns to (0, 0, -10) and, moved by (1, 2, 3), ends at (1,
    // 2, -7).
    expectNear(moved.position(), {1, 2, -7});
}

// ---------------------------------------------------------------------------------------------
// Copying templates

struct ShelfPart;

struct SlotPart : Behaviour<SlotPart> {
    SG_COMPONENT(SlotPart);
    Ref<ShelfPart> shelf;
    int filled = 0;
    bool woke = false;
    static void describe(ClassBuilder<SlotPart>& b) {
        // "fill" has to be listed here because the event calls in ObjectTemplates find it by this
        // name.
        b.field("shelf", &SlotPart::shelf).method("fill", &SlotPart::fill);
    }
    void fill() { ++filled; }
    void awake() override { woke = true; }
};

struct ShelfPart : Behaviour<ShelfPart> {
    SG_COMPONENT(ShelfPart);
    // The members below hold references in several forms that a copy has to rewire: alone, in a
    // vector, in a fixed array and as the target of an event call.
    Ref<SlotPart> first;
    Ref<GameObject> store;  ///< outside the template
    std::vector<Ref<SlotPart>> slots;
    std::array<Ref<GameObject>, 2> ends;
    Event onFull;
    bool woke = false;
    bool awakeSawCopy = false;
    static void describe(ClassBuilder<ShelfPart>& b) {
        b.field("first", &ShelfPart::first)
            .field("store", &ShelfPart::store)
            .field("slots", &ShelfPart::slots)
            .field("ends", &ShelfPart::ends)
            .field("onFull", &ShelfPart::onFull);
    }
    void awake() override {
        woke = true;
        // True only if `first` already points at a child of this very object. Were the refs
        // rewired after awake, it would still point at the template's slot, whose parent is the
        // template.
        awakeSawCopy = first && first->gameObject()->parent() == gameObject();
    }
};

class ObjectTemplates : public ObjectModel {
protected:
    void SetUp() override {
        ObjectModel::SetUp();
        load([&](Scene& s) {
            storeObject = &s.createObject("Store");
            counter = &storeObject->addComponent<SlotPart>();
        });
        // Built among the templates and not in the scene, so its components are not woken.
        shelf = &world.templates().createObject("Shelf");
        shelf->setLocalPosition({0, 1, 0});
        ShelfPart& part = shelf->addComponent<ShelfPart>();
        for (int i = 0; i < 2; ++i) {
            GameObject& slot = shelf->createChild("Slot" + std::to_string(i));
            slot.setLocalPosition({1, 0, 0});
            SlotPart& sp = slot.addComponent<SlotPart>();
            // The slots point back at the shelf while the shelf points at them, so a copy has to
            // rewire in both directions.
            sp.shelf = &part;
            part.slots.push_back(&sp);
            part.ends[static_cast<size_t>(i)] = &slot;
        }
        part.first = part.slots[0];
        part.store = storeObject;
        part.onFull.addCall(part.slots[0], "fill");
        // One call goes to a slot inside the template and one to the store's counter outside it,
        // so a single event shows both treatments.
        part.onFull.addCall(counter, "fill");
    }
    GameObject* shelf = nullptr;
    GameObject* storeObject = nullptr;
    SlotPart* counter = nullptr;
};

TEST_F(ObjectTemplates, ACopyRefersIntoItselfAndLeavesOutsideRefsAlone) {
    GameObject* copy = world.instantiate(*shelf, Vec3{10, 0, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, shelf);
    // The copy doesn't stay among the templates, where its source lives; it lands in the active
    // scene.
    EXPECT_EQ(copy->scene(), world.activeScene());
    // Asserted rather than expected, since the lines below reach into both children.
    ASSERT_EQ(copy->childCount(), 2u);
    auto* cs = copy->getComponent<ShelfPart>();
    SlotPart* s0 = copy->child(0)->getComponent<SlotPart>();
    SlotPart* s1 = copy->child(1)->getComponent<SlotPart>();
    ASSERT_TRUE(cs && s0 && s1);

    EXPECT_EQ(cs->first.get(), s0);
    EXPECT_EQ(s0->shelf.get(), cs);
    EXPECT_EQ(s1->shelf.get(), cs);
    ASSERT_EQ(cs->slots.size(), 2u);
    EXPECT_EQ(cs->slots[0].get(), s0);
    EXPECT_EQ(cs->slots[1].get(), s1);
    EXPECT_EQ(cs->ends[0].get(), copy->child(0));
    EXPECT_EQ(cs->ends[1].get(), copy->child(1));
    EXPECT_EQ(cs->store.get(), storeObject);
    ASSERT_EQ(cs->onFull.calls().size(), 2u);
    EXPECT_EQ(cs->onFull.calls()[0].target.get(), s0);
    // The outside target is shared by template and copy, so its call must be left as it was.
    EXPECT_EQ(cs->onFull.calls()[1].target.get(), counter);
    EXPECT_TRUE(cs->awakeSawCopy) << "awake of the copy must already see remapped refs";

    // The template keeps its own wiring and never runs.
    auto* ts = shelf->getComponent<ShelfPart>();
    // Checked after the copying, since rewiring the source by mistake would show only now.
    EXPECT_EQ(ts->first.get(), shelf->child(0)->getComponent<SlotPart>());
    frames(2);
    EXPECT_FALSE(ts->woke);
    EXPECT_FALSE(shelf->child(0)->getComponent<SlotPart>()->woke);
    EXPECT_FALSE(shelf->activeInHierarchy());

    // Fires the copy's event: its own first slot and the shared counter go from 0 to 1, while the
    // template's slot stays at 0.
    cs->onFull.invoke();
    EXPECT_EQ(s0->filled, 1);
    EXPECT_EQ(counter->filled, 1);
    EXPECT_EQ(shelf->child(0)->getComponent<SlotPart>()->filled, 0);
}

TEST_F(ObjectTemplates, InstantiatePlacesTheCopy) {
    GameObject* atPose = world.instantiate(*shelf, Vec3{10, 0, 0}, Quat::axisAngle(Vec3::up(), 90));
    expectNear(atPose->position(), {10, 0, 0});
    expectNear(atPose->forward(), {1, 0, 0});
    // The slot's local (1, 0, 0) turns to (0, 0, -1) and is moved by (10, 0, 0). The template's
    // own height of 1 is replaced by the given pose.
    expectNear(atPose->child(0)->position(), {10, 0, -1});

    // Without a pose the copy takes the template's own position, (0, 1, 0).
    GameObject* asRoot = world.instantiate(*shelf);
    expectNear(asRoot->position(), {0, 1, 0});

    // Under a parent the copy keeps the template's local layout.
    GameObject& aisle = world.createObject("Aisle");
    aisle.setLocalPosition({10, 0, 0});
    aisle.setLocalRotation(Quat::axisAngle(Vec3::up(), 90));
    GameObject* underAisle = world.instantiate(*shelf, &aisle);
    EXPECT_EQ(underAisle->parent(), &aisle);
    expectNear(underAisle->localPosition(), {0, 1, 0});
    // The quarter turn about y leaves (0, 1, 0) as it is, so only the aisle's offset is added.
    expectNear(underAisle->position(), {10, 1, 0});
    EXPECT_TRUE(underAisle->getComponent<ShelfPart>()->woke);
}

// ---------------------------------------------------------------------------------------------
// Tags

TEST_F(ObjectModel, TagLookUpsFindActiveObjectsInSceneOrder) {
    GameObject& kept = world.createObject("Kept");  // no scene loaded yet: persistent
    kept.setTag("Till");
    GameObject* a = nullptr;
    GameObject* c = nullptr;
    GameObject* off = nullptr;
    load([&](Scene& s) {
        a = &s.createObject("A");
        a->setTag("Till");
        off = &s.createObject("Off");
        off->setTag("Till");
        off->setActive(false);
        // Created after "Off" but a child of A, so in scene order it comes before "Off".
        c = &a->createChild("C");
        c->setTag("Till");
        s.createObject("D").setTag("Shelf");
    });
    // Has the tag as well but must stay out of the results below.
    world.templates().createObject("Template").setTag("Till");

    EXPECT_EQ(world.findWithTag("Till"), a);
    EXPECT_EQ(world.findAllWithTag("Till"), (std::vector<GameObject*>{a, c, &kept}));
    EXPECT_EQ(world.findWithTag("Nothing"), nullptr);

    a->setActive(false);
    // A takes its child C with it and "Off" is still inactive, so only the persistent object is
    // left.
    EXPECT_EQ(world.findWithTag("Till"), &kept);
    EXPECT_EQ(world.findAllWithTag("Till"), (std::vector<GameObject*>{&kept}));
    off->setActive(true);
    // "Off" belongs to the loaded scene and so goes before the persistent object, although that
    // one was created first.
    EXPECT_EQ(world.findAllWithTag("Till"), (std::vector<GameObject*>{off, &kept}));
}

// ---------------------------------------------------------------------------------------------
// Class descriptions and events

struct Goods : Behaviour<Goods> {
    SG_COMPONENT(Goods);
    int32_t price = 0;
    float weight = 0;
    std::string label;
    bool onSale = false;
    Vec3 spot;
    Color tint;
    Ref<GameObject> shelf;
    std::vector<Ref<GameObject>> rows;
    Event clicked;

    static void describe(ClassBuilder<Goods>& b) {
        // The saved flag can be set in two ways: by `saved` or by the third argument of `field`,
        // as for "spot". The order of these calls is the order in which the fields are listed.
        b.saved("price", &Goods::price)
            .field("weight", &Goods::weight)
            .saved("label", &Goods::label)
            .field("onSale", &Goods::onSale)
            .field("spot", &Goods::spot, true)
            .field("tint", &Goods::tint)
            .field("shelf", &Goods::shelf)
            .field("rows", &Goods::rows)
            .field("clicked", &Goods::clicked)
            .method("setPrice", &Goods::setPrice)
            .method("setWeight", &Goods::setWeight)
            .method("setLabel", &Goods::setLabel)
            .method("setOnSale", &Goods::setOnSale)
            .method("reset", &Goods::reset);
    }
    void setPrice(int32_t v) { price = v; }
    void setWeight(float v) { weight = v; }
    // Between them the setters take an integer, a float, a string and a flag, so that calling by
    // name has to convert the text for each.
    void setLabel(std::string v) { label = std::move(v); }
    void setOnSale(bool v) { onSale = v; }
    void reset() {
        price = 0;
        label = "reset";
    }
    // Puts the four settable members into one string to compare. std::to_string writes a float
    // with six decimals, so 0.5 reads "0.500000".
    std::string state() const {
        return std::to_string(price) + "|" + std::to_string(weight) + "|" + label + "|" +
               (onSale ? "sale" : "-");
    }
};

TEST_F(ObjectModel, FieldsAreListedInDeclarationOrderWithTheirSavedFlag) {
    struct Expected {
        const char* name;
        bool saved;
        FieldKind kind;
    };
    const std::vector<Expected> expected = {
        {"price", true, FieldKind::Int},      {"weight", false, FieldKind::Float},
        {"label", true, FieldKind::String},   {"onSale", false, FieldKind::Bool},
        {"spot", true, FieldKind::Vec3},      {"tint", false, FieldKind::Color},
        {"shelf", false, FieldKind::Ref},     {"rows", false, FieldKind::List},
        {"clicked", false, FieldKind::Event},
    };
    const ClassInfo& info = Goods::staticClass();
    EXPECT_EQ(info.name, "Goods");
    // An assertion, because the loop below indexes the fields by the expected count.
    ASSERT_EQ(info.fields.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(info.fields[i].name, expected[i].name);
        EXPECT_EQ(info.fields[i].saved, expected[i].saved);
        EXPECT_EQ(info.fields[i].type->kind, expected[i].kind);
    }
    // A list's type also describes its elements, here references.
    EXPECT_EQ(info.field("rows")->type->element->kind, FieldKind::Ref);

    Goods g;
    g.price = 42;
    // The description gives the member's address within the object passed in; the cast has to
    // match the declared type, int32_t.
    EXPECT_EQ(*static_cast<int32_t*>(info.field("price")->address(g)), 42);
}

TEST_F(ObjectModel, OperationsAreCalledByNameWithTextArguments) {
    struct Case {
        const char* method;
        std::string arg;
        bool found;
        std::string state;
    };
    const std::vector<Case> cases = {
        {"setPrice", "12", true, "12|0.000000||-"},
        {"setPrice", "-3", true, "-3|0.000000||-"},
        {"setWeight", "0.5", true, "0|0.500000||-"},
        {"setLabel", "Fresh apples", true, "0|0.000000|Fresh apples|-"},
        {"setOnSale", "true", true, "0|0.000000||sale"},
        {"setOnSale", "no", true, "0|0.000000||-"},
        {"reset", "", true, "0|0.000000|reset|-"},
        {"restock", "1", false, "0|0.000000||-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + "(" + c.arg + ")");
        // A new object for each case, so the state shows the effect of that one call.
        Goods g;
        std::string arg = c.arg;
        // One argument is passed even to "reset", which takes none and must still be found.
        // "restock" isn't described: the call returns false and the state stays as it began.
        EXPECT_EQ(g.callMethod(c.method, MethodArgs(&arg, 1)), c.found);
        EXPECT_EQ(g.state(), c.state);
    }
}

TEST_F(ObjectModel, EventsPassTheirValueOrAFixedArgument) {
    load([](Scene&) {});
    GameObject& o = world.createObject("Goods");
    Goods& g = o.addComponent<Goods>();
    GameObject& other = world.createObject("Gone");
    Goods& gone = other.addComponent<Goods>();

    Event ev;
    ev.addCall(&g, "setLabel");           // gets the event's value
    ev.addCall(&g, "setPrice", "3");      // fixed argument wins over the value
    ev.addCall(&g, "noSuchOperation");    // warned about and skipped
    ev.addCall(&gone, "setLabel");        // target destroyed below: skipped
    ev.addCall(&g, "setOnSale", "true");  // later calls still run
    std::vector<std::string> heard;
    // The listener receives a view of the value, so it stores a string of its own.
    ev.addListener([&](std::string_view v) { heard.emplace_back(v); });
    world.destroy(&other);
    // The destroy takes effect at the end of this frame, so the event is fired when its fourth
    // target is already gone.
    frames(1);

    ev.invoke("Bananas");
    // The label comes from the event's value and the price from the fixed "3"; "sale" shows that
    // the unknown operation and the destroyed target didn't stop the last call.
    EXPECT_EQ(g.state(), "3|0.000000|Bananas|sale");
    EXPECT_EQ(heard, (Events{"Bananas"}));

    Event copy = ev;  // copies keep the persistent calls, not the listeners
    // Clears the label, so that "Pears" can only have come from the copy's call.
    g.reset();
    copy.invoke("Pears");
    EXPECT_EQ(g.label, "Pears");
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ObjectModel, EveryTransformChangeLogsTheObjectOnceUntilTheLogIsRead) {
    load([](Scene&) {});
    using Log = GameObject::MoveLog;
    GameObject& shelf = world.createObject("Shelf");
    GameObject& hand = world.createObject("Hand");
    // What the object's log records say since `from`.
    auto loggedSince = [](uint64_t from, const GameObject& o) {
        int n = 0;
        // Compares slots, because a log record names the moved object by its slot and doesn't hold
        // the object itself.
        for (uint64_t i = from; i < Log::end(); ++i) n += Log::at(i) == o.slot() ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        std::function<void(GameObject&)> change;
    };
    // Each change is applied three times to the same object. The setParent case therefore switches
    // between the hand and no parent, so that each call really moves it.
    const Case cases[] = {
        {"setLocalPosition",
         [](GameObject& o) {
             o.setLocalPosition({1, 0, 0});
         }},
        {"setLocalRotation",
         [](GameObject& o) {
             o.setLocalRotation(Quat::axisAngle({0, 1, 0}, 10));
         }},
        {"setLocalScale",
         [](GameObject& o) {
             o.setLocalScale({2, 2, 2});
         }},
        {"setPosition",
         [](GameObject& o) {
             o.setPosition({0, 3, 0});
         }},
        {"setRotation",
         [](GameObject& o) {
             o.setRotation(Quat::axisAngle({1, 0, 0}, 5));
         }},
        {"translate",
         [](GameObject& o) {
             o.translate({0, 0, 1});
         }},
        {"rotateLocal",
         [](GameObject& o) {
             o.rotateLocal({0, 1, 0}, 15);
         }},
        {"setParent", [&](GameObject& o) { o.setParent(o.parent() ? nullptr : &hand); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks all records as read; an unread record of the shelf from an earlier case would keep
        // its next change out of the log.
        Log::readUpTo(Log::end());
        uint64_t from = Log::end();
        uint64_t hierarchy = Log::hierarchyVersion();
        c.change(shelf);
        c.change(shelf);  // the second change finds the first record still unread
        EXPECT_EQ(loggedSince(from, shelf), 1);
        // Reparenting has to change the hierarchy version, and a change of pose must leave it
        // alone.
        EXPECT_EQ(Log::hierarchyVersion() != hierarchy, std::string(c.name) == "setParent");
        Log::readUpTo(Log::end());
        c.change(shelf);
        // `from` hasn't moved, so the count covers both records: one from before the read and one
        // from after it.
        EXPECT_EQ(loggedSince(from, shelf), 2) << "a change after the read is logged again";
        EXPECT_FALSE(Log::lostSince(from));
    }
    uint64_t from = Log::end();
    // Runs kCapacity + 1 times, one record more than the log holds, so the record at `from` is no
    // longer there at the end.
    for (uint64_t i = 0; i <= Log::kCapacity; ++i) {
        // Reading before each move makes the move add a record; otherwise the moves would share
        // one and the log would never overflow.
        Log::readUpTo(Log::end());
        shelf.translate({0, 0, 1});
    }
    EXPECT_TRUE(Log::lostSince(from)) << "a reader that far behind must look at everything";
}

}  // namespace
}  // namespace sg
