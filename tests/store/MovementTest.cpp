// Boxes building their items, items flying between slots, the arc mover, and the look of the
// stock templates.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Renderables.h"
#include "scenes/StoreTemplates.h"
#include "store/StoreFixture.h"
#include "store/checkmovement.h"
#include "store/itemmovementHandler_Cloth.h"

namespace sg::storetest {
namespace {

using Boxes = StoreScene;

// Looks only at the root objects of the template world, by exact name, and gives null when none
// matches; callers that dereference the result directly depend on the name existing.
GameObject* templateNamed(World& w, const std::string& name) {
    for (const auto& r : w.templates().roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

TEST_F(Boxes, ABoxBuildsItsItemsInItsSlotsAMomentAfterItAppears) {
    load();
    GameObject* original = templateNamed(*world, "ShoesBox0");
    ASSERT_NE(original, nullptr);
    GameObject* copy = world->instantiate(*original, {1, 0.3f, 2}, Quat::identity());
    auto& box = *copy->getComponent<ProductBoxManager_Cloth>();
    // This is the index of the last item, not a count: 5 fills slots 0 to 5, hence six items
    // below. Both fields are set on the copy before its first frame, so the build that follows
    // uses them.
    box.totalvege_left = 5;
    box.ProductNumber = 2;
    frames(2);  // 1/30 s
    EXPECT_TRUE(box.StoreItems.empty());
    frames(4);  // past 0.07 s
    ASSERT_EQ(box.StoreItems.size(), 6u);
    // Vege_ has one entry per slot of the box, however many items were built.
    EXPECT_EQ(box.Vege_.size(), box.positions_box.size());
    for (size_t n = 0; n < 6; ++n) {
        GameObject* item = box.StoreItems[n].get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name(), box.Vege_prefebs[2]->name());
        EXPECT_EQ(item->parent(), copy);
        EXPECT_LT(distance(item->position(), box.positions_box[n]->position()), 1e-4f);
    }
}

// One box setup and the number of items it should build. The field last goes into totalvege_left,
// so it is an index and -1 stands for an empty box; variant picks the entry of Vege_prefebs.
struct Fill {
    const char* box;
    int last;
    int variant;
    size_t built;
};

class BoxFill : public StoreScene, public ::testing::WithParamInterface<Fill> {};

TEST_P(BoxFill, BuildsOneItemPerSlotUpToTheLastIndex) {
    const Fill& f = GetParam();
    load();
    GameObject* copy = world->instantiate(*templateNamed(*world, f.box), {1, 0.3f, 2}, {});
    auto& box = *copy->getComponent<ProductBoxManager_Cloth>();
    box.totalvege_left = f.last;
    box.ProductNumber = f.variant;
    // Six frames make 0.1 s, past the 0.07 s the box waits before it builds.
    frames(6);
    EXPECT_EQ(box.StoreItems.size(), f.built);
}

// In order: an empty box; last index 11, giving 12 items; variants 4 and -1, outside the four
// prefabs 0 to 3, giving none; and last index 40, which would ask for 41 items but stops at the 12
// slots.
INSTANTIATE_TEST_SUITE_P(Box, BoxFill,
                         ::testing::Values(Fill{"BagBox0", -1, 0, 0}, Fill{"BagBox0", 11, 3, 12},
                                           Fill{"BagBox0", 3, 4, 0}, Fill{"BagBox0", 3, -1, 0},
                                           Fill{"PantBox1", 40, 1, 12}),
                         [](const auto& tp) { return "case" + std::to_string(tp.index); });

TEST_F(Boxes, AnOpenBoxShowsOpenWhenItAppears) {
    load();
    GameObject* original = templateNamed(*world, "ShirtBox1");
    GameObject* closed = world->instantiate(*original, {1, 0.3f, 2}, {});
    GameObject* opened = world->instantiate(*original, {-1, 0.3f, 2}, {});
    // Set after the copy is made but before its first frame, which is when the box looks at it;
    // the other copy stays closed for comparison.
    opened->getComponent<ProductBoxManager_Cloth>()->boxopen = true;
    // Heights over the box's own floor: the box settles as it lands.
    auto leafHeight = [&](const char* path) {
        return opened->find(path)->position().y - opened->position().y;
    };
    // Taken before any frame has run, so this is the closed height that the open and the closed
    // again flaps are measured against.
    const float leafClosed = leafHeight("FlapL/Leaf");
    seconds(0.6f);
    EXPECT_EQ(opened->getComponent<Animator>()->lastState(), "box OpenAnim");
    EXPECT_EQ(closed->getComponent<Animator>()->lastState(), "");
    // Open, each flap's leaf stands up over its side instead of covering the top.
    EXPECT_GT(leafHeight("FlapL/Leaf"), leafClosed + 0.1f);
    EXPECT_GT(leafHeight("FlapR/Leaf"), leafClosed + 0.1f);
    opened->getComponent<Animator>()->Play("box OpenAnim close");
    seconds(0.6f);
    EXPECT_NEAR(leafHeight("FlapL/Leaf"), leafClosed, 0.01f);
}

TEST_F(Boxes, EveryProductHasAnItemAndABoxOfItsKind) {
    load();
    for (int p = 0; p < kProductCount; ++p) {
        SCOPED_TRACE(p);
        KindVariant kv = *kindVariantOf(p);
        GameObject* item = templateNamed(*world, itemTemplateName(p));
        GameObject* boxObj = templateNamed(*world, boxTemplateName(p));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(boxObj, nullptr);
        auto* mover = item->getComponent<itemmovementHandler_Cloth>();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->object_anim.get(), item->getComponent<Animator>());
        // Starting a flight plays this state by name, so the controller of every item has to
        // contain it.
        EXPECT_NE(
            AnimationLibrary::find(item->getComponent<Animator>()->controller, "Armature|floded 0"),
            nullptr);
        size_t parts = 0;
        // A std::function because the lambda calls itself to go down through the children; the
        // item's own renderer counts too.
        std::function<void(const GameObject&)> count = [&](const GameObject& o) {
            if (o.getComponent<MeshRenderer>()) ++parts;
            for (const auto& c : o.children()) count(*c);
        };
        count(*item);
        EXPECT_GE(parts, 4u) << "an item is made of several parts";
        EXPECT_EQ(boxObj->tag(), "canPickUp");
        EXPECT_NE(boxObj->getComponent<Rigidbody>(), nullptr);
        EXPECT_NE(boxObj->getComponent<BoxCollider>(), nullptr);
        EXPECT_NE(boxObj->find("FlapL"), nullptr);
        EXPECT_NE(boxObj->find("FlapR"), nullptr);
        auto* box = boxObj->getComponent<ProductBoxManager_Cloth>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->vege_nam, kProductKinds[static_cast<size_t>(kv.kind)]);
        EXPECT_EQ(box->ProductNumber, kv.variant);
        EXPECT_GE(box->positions_box.size(), 6u);
        // Strictly less, because the value is an index: a box with 12 slots may hold 11 at most.
        EXPECT_LT(box->totalvege_left, static_cast<int>(box->positions_box.size()));
        ASSERT_EQ(box->Vege_prefebs.size(), 4u);
        // The order of the prefabs is the order of the variants: ProductNumber indexes this list,
        // so a swapped pair would make a box build another product's items.
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(box->Vege_prefebs[static_cast<size_t>(v)]->name(),
                      itemTemplateName(*productNumber(box->vege_nam, v)));
    }
    GameObject* starter = templateNamed(*world, "Applebasket");
    ASSERT_NE(starter, nullptr);
    auto* box = starter->getComponent<ProductBoxManager_Cloth>();
    EXPECT_EQ(box->vege_nam, "Shirt");
    EXPECT_EQ(box->ProductNumber, 0);
    EXPECT_EQ(box->totalvege_left, 5);
}

// ---- flights -----------------------------------------------------------------------------

class Flight : public StoreScene, public ::testing::WithParamInterface<int> {};

// Run at 30 and at 60 frames a second, so the flight has to last a fixed time and not a fixed
// number of frames.
TEST_P(Flight, AnItemReachesItsSlotWithinTheSecondAndThenStops) {
    dt = 1.0f / static_cast<float>(GetParam());
    load();
    GameObject& slot = world->createObject("Slot");
    slot.setLocalPosition({-4.5f, 0.75f, -1.2f});
    slot.setLocalScale({0.5f, 0.5f, 0.5f});
    slot.setLocalRotation(Quat::axisAngle(Vec3::up(), 90));
    GameObject* item = world->instantiate(*templateNamed(*world, "ShirtItem0"), {0, 1, 3}, {});
    auto* mover = item->getComponent<itemmovementHandler_Cloth>();
    mover->movement(true, &slot);
    // The slot's scale and rotation are taken at once.
    EXPECT_EQ(item->localScale().x, 0.5f);
    const Quat qi = item->rotation(), qs = slot.rotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of the components.
    EXPECT_NEAR(std::fabs(qi.x * qs.x + qi.y * qs.y + qi.z * qs.z + qi.w * qs.w), 1.0f, 1e-4f);
    EXPECT_EQ(mover->object_anim->lastState(), "Armature|floded 0");
    seconds(0.5f);
    EXPECT_TRUE(mover->transform_);
    // Now 1.05 s after the start: just past the second the flight takes, with a frame or so to
    // spare.
    seconds(0.55f);
    EXPECT_FALSE(mover->transform_);
    EXPECT_LT(distance(item->position(), slot.position()), 0.01f);
    // Once the flight is over the item stays put even if its slot moves.
    const Vec3 rest = item->position();
    slot.setLocalPosition({3, 1, 3});
    seconds(0.5f);
    EXPECT_EQ(item->position(), rest);
}

INSTANTIATE_TEST_SUITE_P(Item, Flight, ::testing::Values(30, 60),
                         [](const auto& tp) { return std::to_string(tp.param) + "fps"; });

// Each flight keeps its own flag and its own second. The first runs from 0 to 1.0 s, the second
// from 0.5 to 1.5 s; the checks at 1.1 s and 1.6 s fall just after each end.
TEST_F(Boxes, ANewerFlightRedirectsTheItemAtOnce) {
    load();
    GameObject& a = world->createObject("A");
    a.setLocalPosition({-4, 1, 0});
    GameObject& b = world->createObject("B");
    b.setLocalPosition({4, 1, 0});
    GameObject* item = world->instantiate(*templateNamed(*world, "BagItem2"), {0, 1, 4}, {});
    auto* mover = item->getComponent<itemmovementHandler_Cloth>();
    mover->movement(true, &a);
    seconds(0.5f);
    mover->movementback(true, &b);
    EXPECT_EQ(mover->object_anim->lastState(), "Armature|floded");
    // The first flight's end clears transform_; the item keeps flying back until its own end.
    seconds(0.6f);
    EXPECT_FALSE(mover->transform_);
    EXPECT_TRUE(mover->transformback);
    seconds(0.5f);
    EXPECT_FALSE(mover->transformback);
    EXPECT_LT(distance(item->position(), b.position()), 0.01f);
}

TEST(ItemStep, TurnsAboutTheOriginAndChangesDistanceFromIt) {
    struct Case {
        Vec3 from, to;
        float t;
        Vec3 expect;
    };
    const float r = std::sqrt(0.5f);
    for (const Case& c :
         {Case{{1, 0, 0}, {0, 2, 0}, 0.5f, {1.5f * r, 1.5f * r, 0}},
          Case{{2, 0, 0}, {4, 0, 0}, 0.25f, {2.5f, 0, 0}},
          Case{{0, 0, 0}, {0, 0, 2}, 0.5f, {0, 0, 1}}, Case{{1, 0, 0}, {0, 0, 1}, 1.0f, {0, 0, 1}},
          Case{{1, 0, 0}, {-1, 0, 0}, 0.5f, {0, 0, 0}}}) {
        Vec3 got = itemmovementHandler_Cloth::slerpAboutOrigin(c.from, c.to, c.t);
        // A zero expectation marks the case of opposite directions. The plane of the turn is not
        // determined there, so only the length and the right angle to the start are checked.
        if (c.expect.length() == 0.0f && c.from.length() > 0.0f) {
            // Opposite directions: a quarter turn at unit distance, across the line.
            EXPECT_NEAR(got.length(), 1.0f, 1e-5f);
            EXPECT_NEAR(dot(got, c.from), 0.0f, 1e-5f);
            continue;
        }
        EXPECT_NEAR(distance(got, c.expect), 0.0f, 1e-5f) << got.x << " " << got.y << " " << got.z;
    }
}

TEST_F(Boxes, TheArcMoverPassesHighMidwayAndEndsOnTheTarget) {
    load();
    GameObject& target = world->createObject("Target");
    target.setLocalPosition({4, 1, 5});
    GameObject& flyer = world->createObject("Flyer");
    // Inactive while the mover is added and given its curve and target, since enabling it already
    // takes the first step.
    flyer.setActive(false);
    flyer.setLocalPosition({0, 1, 2});
    auto& arc = flyer.addComponent<checkmovement>();
    arc.curve = {{0, 0}, {0.5f, 1}, {1, 0}};
    arc.Endtarget = &target;
    float highest = -1e9f;
    flyer.setActive(true);
    // The flight takes 60 steps, so 70 frames also show that the flyer stays at the target
    // afterwards.
    for (int i = 0; i < 70; ++i) {
        frames(1);
        // The mover works in x and y only and holds z at 0, though the flyer starts at 2 and the
        // target lies at 5.
        EXPECT_EQ(flyer.position().z, 0.0f);
        highest = std::max(highest, flyer.position().y);
        // The enable step and frames 0 to 28 make 30 steps of 1/60 s. Halfway from x 0 to 4 is 2,
        // and the curve's peak of 1 lifts the flyer 3 above the line at y 1, to 4.
        if (i == 28) {  // one step at enable and one a frame: t = 0.5, three above the line
            EXPECT_NEAR(flyer.position().x, 2.0f, 1e-3f);
            EXPECT_NEAR(flyer.position().y, 4.0f, 1e-3f);
        }
    }
    EXPECT_NEAR(highest, 4.0f, 1e-3f);
    EXPECT_NEAR(flyer.position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(flyer.position().y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace sg::storetest
