// The customers as the gameplay scene builds them: the template lists, each template wired as
// the customer components expect, and the ways they walk (traced against the volumes on them).

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/GpManager_Cloth.h"
#include "customers/AI_taskManager_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"
#include "store/ShelfHandler_Cloth.h"
#include "store/ShlefProductPick_Cloth.h"

namespace sg {
namespace {

// Radius of the walker that trace() moves along the paths. touches() takes 0.02 off it, so a
// volume counts from 0.23 away on the ground plane.
constexpr float kBodyRadius = 0.25f;

/// A trigger volume on the customers' way, as a box in world space.
struct Volume {
    std::string name;
    GameObject* object = nullptr;
    // Opposite corners of an upright box that encloses the collider, however the object is turned.
    Vec3 min, max;
};

// Points into the fixture's volumes, so a Touch is valid only until the next load() collects them
// again.
struct Touch {
    const Volume* volume;
    Vec3 at;       ///< where the customer stands when it first touches the volume
    Vec3 heading;  ///< which way it walks then
};

// Checks the customers as built, without letting one walk. load() builds the scene and gathers the
// trigger volumes, trace() runs a point along a path and lists the volumes it enters, and the
// helpers below search that list. The pointers and volumes belong to the latest load, so each test
// calls load() first.
class CustomerContent : public test::GameplayWorld {
protected:
    void load() {
        world->loadScene("GamePlay_Manager");
        // One frame passes before anything is read, so the checks see the scene after its first
        // tick.
        world->tick(dt);
        gm = GpManager_Cloth::instance.get();
        spawner = CustomerHandler_Coth::Instanced.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(spawner, nullptr);
        collectVolumes();
    }

    struct KindList {
        const char* name;
        const std::vector<Ref<GameObject>>* list;
        // The least number of templates the list has to hold; more are fine.
        size_t needed;
        int shelf;  ///< the shelf a kind's customers come for; -1 for mixed ones
    };
    // The entries point at the spawner's own vectors, so this is called after load(). The shelf
    // numbers are indexes into gm->ShelfManagers.
    std::vector<KindList> lists() const {
        return {{"Customers_", &spawner->Customers_, 5, -1},
                {"ShirtCustomers", &spawner->ShirtCustomers, 6, 0},
                {"PentCustomers_", &spawner->PentCustomers_, 6, 1},
                {"ShoesCustomers_", &spawner->ShoesCustomers_, 6, 2},
                {"BagCustomers_", &spawner->BagCustomers_, 6, 3}};
    }

    void collectVolumes() {
        volumes.clear();
        world->forEachLiveObject([this](GameObject& o) {
            auto* box = o.getComponent<BoxCollider>();
            if (!box || !box->isTrigger) return;
            // Keeps the triggers that matter to a walking customer: task points, shelf points and
            // the exit. Other trigger boxes in the scene would only add noise to the traces.
            if (!o.getComponent<AI_taskManager_Cloth>() && !o.compareTag("getshelf") &&
                !o.compareTag("destroycustomer"))
                return;
            Vec3 c = o.position() + o.rotation().rotate(box->center);
            Vec3 h = box->size * 0.5f, ext;
            // Each half axis is rotated and its absolute parts are added up, which gives the half
            // size of the enclosing upright box. Half sizes 1, 0.5, 2 turned 90 degrees about y
            // become 2, 0.5, 1. At angles in between, the result is larger than the collider
            // itself.
            for (Vec3 axis : {Vec3{h.x, 0, 0}, Vec3{0, h.y, 0}, Vec3{0, 0, h.z}}) {
                Vec3 a = o.rotation().rotate(axis);
                ext = ext + Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
            }
            volumes.push_back({o.name(), &o, c - ext, c + ext});
        });
    }

    /// Walks a capsule of the customers' radius along the polyline and notes each volume it
    /// comes into, in order. A touch counts only with a little overlap, as a trigger needs.
    std::vector<Touch> trace(Vec3 from, const WaypointPath& path) const {
        std::vector<Touch> out;
        // What it already stands in does not count as coming in.
        std::vector<bool> inside;
        for (const Volume& v : volumes) inside.push_back(touches(v, from));
        Vec3 p = from;
        for (size_t i = 0; i < path.count(); ++i) {
            const GameObject* w = path.waypoint(i);
            // A missing waypoint is passed over, and the line runs straight from the last one to
            // the next.
            if (!w) continue;
            Vec3 to = w->position(), d = to - p;
            float len = d.length();
            // Steps of about 2 cm, so a leg of 0.5 m gets around 25, too fine to jump over a thin
            // volume. At least one step makes sure that the end of a very short leg is tested as
            // well.
            int steps = std::max(1, static_cast<int>(len / 0.02f));
            // Starts at 1 because the leg's first point was already tested, either as the end of
            // the previous leg or as the starting point.
            for (int s = 1; s <= steps; ++s) {
                Vec3 q = p + d * (static_cast<float>(s) / static_cast<float>(steps));
                for (size_t v = 0; v < volumes.size(); ++v) {
                    bool now = touches(volumes[v], q);
                    // Only the change from outside to inside is noted, so standing in a volume
                    // gives one touch, while leaving and coming back gives another. The heading is
                    // the leg's direction at length 1.
                    if (now && !inside[v]) out.push_back({&volumes[v], q, d * (1.0f / len)});
                    inside[v] = now;
                }
            }
            p = to;
        }
        return out;
    }
    static bool touches(const Volume& v, Vec3 at) {
        // Heights are world heights, and the walker's own y is not used. A volume that ends below
        // 0.3 or begins above 1.5 is out of a figure's reach.
        if (v.max.y < 0.3f || v.min.y > 1.5f) return false;
        // Distance on the ground from the point to the rectangle, zero when inside it. With max.x
        // = 2, a point at x = 2.2 is 0.2 away and touches; at 2.24 it does not.
        float dx = std::max({v.min.x - at.x, 0.0f, at.x - v.max.x});
        float dz = std::max({v.min.z - at.z, 0.0f, at.z - v.max.z});
        return std::sqrt(dx * dx + dz * dz) < kBodyRadius - 0.02f;
    }
    // Just the names in order of entry, for the trace printed when a check fails.
    static std::vector<std::string> names(const std::vector<Touch>& touches) {
        std::vector<std::string> out;
        for (const Touch& t : touches) out.push_back(t.volume->name);
        return out;
    }
    // Searches from index from onwards, which lets a caller ask for what comes after a given
    // touch. rfind at position 0 matches only names that begin with the prefix. The result points
    // into the vector passed in, so that vector has to stay alive; null means no match.
    static const Touch* first(const std::vector<Touch>& touches, const std::string& prefix,
                              size_t from = 0) {
        for (size_t i = from; i < touches.size(); ++i)
            if (touches[i].volume->name.rfind(prefix, 0) == 0) return &touches[i];
        return nullptr;
    }
    static size_t count(const std::vector<Touch>& touches, const std::string& prefix) {
        return static_cast<size_t>(
            std::count_if(touches.begin(), touches.end(),
                          [&](const Touch& t) { return t.volume->name.rfind(prefix, 0) == 0; }));
    }
    // Gives -1 for a shelf that is not one of the manager's four.
    int shelfIndex(const ShelfHandler_Cloth* shelf) const {
        for (size_t i = 0; i < 4; ++i)
            if (gm->ShelfManagers[i].get() == shelf) return static_cast<int>(i);
        return -1;
    }
    /// The shelf a picking point stands at: the nearest one.
    int shelfAt(const Touch& pick) const {
        int best = -1;
        float bestDist = 1e9f;
        for (size_t i = 0; i < 4; ++i) {
            // Measured from where the customer stands on entering the point, not from the point's
            // centre.
            const GameObject* s = gm->ShelfManagers[i]->gameObject();
            float d = (s->position() - pick.at).length();
            if (d < bestDist) bestDist = d, best = static_cast<int>(i);
        }
        return best;
    }

    GpManager_Cloth* gm = nullptr;
    CustomerHandler_Coth* spawner = nullptr;
    std::vector<Volume> volumes;
};

TEST_F(CustomerContent, TheListsHoldEnoughDifferentTemplatesThatTheGameNeverRuns) {
    load();
    // Both sets are shared by all the lists, so a template or name used in two different kinds
    // fails too. Saves refer to templates by name, and a repeated name would be ambiguous there.
    std::set<const GameObject*> seen;
    std::set<std::string> names;
    for (const KindList& kind : lists()) {
        SCOPED_TRACE(kind.name);
        ASSERT_GE(kind.list->size(), kind.needed);
        for (const Ref<GameObject>& t : *kind.list) {
            ASSERT_TRUE(t);
            EXPECT_TRUE(seen.insert(t.get()).second) << t->name() << " is listed twice";
            EXPECT_TRUE(names.insert(t->name()).second) << t->name() << ": name taken";
            // Under the inactive holder: not live, and copies of it keep their template's name.
            EXPECT_FALSE(t->activeInHierarchy()) << t->name();
            ASSERT_NE(t->parent(), nullptr);
            EXPECT_EQ(t->parent()->name(), "CustomerTemplates");
            // A copy made where the template stands enters from the street.
            EXPECT_GT(t->position().z, 8.5f) << t->name();
        }
    }
    // The templates do carry these tags. The lookups come back empty because the templates are
    // inactive, so the game does not take them for customers in the store.
    EXPECT_TRUE(world->findAllWithTag("mainparent").empty());
    EXPECT_TRUE(world->findAllWithTag("customer").empty());
    ASSERT_TRUE(spawner->BillCounter_pos);
}

TEST_F(CustomerContent, EachTemplateIsWiredAsItsCustomerExpects) {
    load();
    for (const KindList& kind : lists()) {
        for (const Ref<GameObject>& t : *kind.list) {
            GameObject& root = *t.get();
            SCOPED_TRACE(root.name());
            EXPECT_EQ(root.tag(), "mainparent");
            auto* walkState = root.getComponent<SaveCustomerMovement_Cloth>();
            ASSERT_NE(walkState, nullptr);
            // The figure has to be the first child: the code here reaches it as child(0).
            GameObject* figure = root.child(0);
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->tag(), "customer");
            EXPECT_FALSE(figure->activeSelf());
            EXPECT_EQ(walkState->cuurentcustomer.get(), figure);

            // The figure's trigger rides on a kinematic body of its own.
            auto* body = figure->getComponent<Rigidbody>();
            auto* capsule = figure->getComponent<CapsuleCollider>();
            ASSERT_NE(body, nullptr);
            ASSERT_NE(capsule, nullptr);
            EXPECT_TRUE(body->isKinematic);
            EXPECT_TRUE(capsule->isTrigger);

            auto* walk = figure->getComponent<PathFollower>();
            ASSERT_NE(walk, nullptr);
            EXPECT_FALSE(walk->enabled());
            EXPECT_TRUE(walk->playOnEnable);
            EXPECT_EQ(walkState->currentcustomer_path.get(), walk);
            ASSERT_TRUE(walk->path);
            EXPECT_GE(walk->path->count(), 2u);
            bool counted = false;
            // The call is stored as target and method name, so renaming the method breaks the link
            // without a compile error. This loop catches that.
            for (const PersistentCall& call : walk->waypointReached.calls())
                counted |= call.target.get() == walkState && call.method == "changemovement";
            EXPECT_TRUE(counted) << "waypoints reached are not counted";

            auto* anim = figure->getComponent<Animator>();
            ASSERT_NE(anim, nullptr);
            auto* ai = figure->getComponent<CustomerAIManager_Cloth>();
            ASSERT_NE(ai, nullptr);
            EXPECT_EQ(ai->nodescript.get(), walkState);

            ASSERT_EQ(ai->Buyways.size(), 3u);
            int cash = 0, card = 0;
            for (const Ref<GameObject>& way : ai->Buyways) {
                ASSERT_TRUE(way);
                EXPECT_TRUE(way->isChildOf(figure));
                EXPECT_FALSE(way->activeSelf());
                // The comparison adds 1 or 0, so the sums are the numbers of cash and card ways.
                cash += way->name().find("Cash") != std::string::npos;
                card += way->name().find("Card") != std::string::npos;
            }
            EXPECT_EQ(cash, 2);
            EXPECT_EQ(card, 1);
            ASSERT_TRUE(ai->AngryEmoji);
            EXPECT_TRUE(ai->AngryEmoji->isChildOf(figure));
            EXPECT_FALSE(ai->AngryEmoji->activeSelf());
            ASSERT_TRUE(ai->HandBag);
            EXPECT_TRUE(ai->HandBag->isChildOf(figure));

            // The own stop volume: behind the figure and clear of it, on a body of its own, so
            // the figure neither holds itself up nor hears what its stop volume touches.
            ASSERT_TRUE(ai->stop_);
            GameObject& stop = *ai->stop_.get();
            EXPECT_TRUE(stop.isChildOf(figure));
            EXPECT_EQ(stop.tag(), "stop");
            auto* stopBox = stop.getComponent<BoxCollider>();
            ASSERT_NE(stopBox, nullptr);
            EXPECT_TRUE(stopBox->isTrigger);
            ASSERT_NE(stop.getComponent<Rigidbody>(), nullptr);
            // Front edge of the stop box along the figure's z, where negative is behind it. With
            // the object at -0.8 and a box 0.6 deep around its own centre, the edge is at -0.5,
            // clear of a capsule of radius 0.25.
            float nearEdge = stop.localPosition().z + stopBox->center.z + stopBox->size.z * 0.5f;
            EXPECT_LT(nearEdge, -capsule->radius);

            ASSERT_TRUE(ai->MovebackPath);
            EXPECT_GE(ai->MovebackPath->count(), 2u);
        }
    }
}

TEST_F(CustomerContent, TheFigureAnimatorHasEveryStateTheCustomerPlays) {
    load();
    GameObject& figure = *spawner->Customers_[0]->child(0);
    const std::string controller = figure.getComponent<Animator>()->controller;
    std::vector<std::string> states = {"Walk", "Idle", "Dispointment", "Idle 1", "Given cash"};
    std::set<std::string> pickStates;
    // The picking animations are named by the points in the scene, not by the figure. Collecting
    // them here means that a new point naming a missing state fails this test.
    for (const Volume& v : volumes)
        if (auto* point = v.object->getComponent<AI_taskManager_Cloth>())
            if (point->stopcustomer_Animation) pickStates.insert(point->Animationname);
    // Without a single pick state the loop below would still pass on the fixed names and prove
    // less than it seems to.
    ASSERT_FALSE(pickStates.empty());
    states.insert(states.end(), pickStates.begin(), pickStates.end());
    for (const std::string& state : states) {
        SCOPED_TRACE(state);
        const AnimClip* clip = AnimationLibrary::find(controller, state);
        ASSERT_NE(clip, nullptr);
        // Every part a clip moves is there on the figure.
        for (const AnimTrack& track : clip->tracks)
            EXPECT_NE(track.path.empty() ? &figure : figure.find(track.path), nullptr)
                << track.path;
    }
    // Walking lasts as long as the path does, so this clip has to repeat.
    EXPECT_TRUE(AnimationLibrary::find(controller, "Walk")->loop);
}

TEST_F(CustomerContent, ShelfPointsListAllFourShelvesTheirOwnFirst) {
    load();
    std::set<int> firsts;
    for (const Volume& v : volumes) {
        if (!v.object->compareTag("getshelf")) continue;
        SCOPED_TRACE(v.name);
        auto* list = v.object->getComponent<ShlefProductPick_Cloth>();
        ASSERT_NE(list, nullptr);
        std::set<int> shelves;
        for (const auto& s : list->shelfs) shelves.insert(shelfIndex(s.get()));
        // Compared as a set, so order plays no part here; the first entry is checked separately
        // below.
        EXPECT_EQ(shelves, (std::set<int>{0, 1, 2, 3}));
        // The shelf the point stands at comes first.
        int nearest = -1;
        float best = 1e9f;
        Vec3 c = (v.min + v.max) * 0.5f;
        for (size_t i = 0; i < 4; ++i) {
            float d = (gm->ShelfManagers[i]->gameObject()->position() - c).length();
            if (d < best) best = d, nearest = static_cast<int>(i);
        }
        EXPECT_EQ(shelfIndex(list->shelfs[0].get()), nearest);
        firsts.insert(nearest);
    }
    // Four different nearest shelves, so each shelf has at least one point that puts it first.
    EXPECT_EQ(firsts.size(), 4u);
}

// Traced from where the template stands: through its own shelf's point to that shelf's picking
// point (facing the shelf, within reach), then the counter point close to the counter spot, the
// release point, and the exit last. From the picking point the turn-back path leads out
// without passing the counter.
TEST_F(CustomerContent, EveryPathLeadsPastItsShelfAndTheCounterToTheExit) {
    load();
    const Vec3 billSpot = spawner->BillCounter_pos->position();
    for (const KindList& kind : lists()) {
        for (const Ref<GameObject>& t : *kind.list) {
            SCOPED_TRACE(t->name());
            const auto& walk = *t->child(0)->getComponent<PathFollower>();
            // From the template's own position, since that is where a copy enters.
            std::vector<Touch> way = trace(t->position(), *walk.path.get());
            SCOPED_TRACE(::testing::PrintToString(names(way)));

            ASSERT_EQ(count(way, "PickPoint"), 1u) << "one picking point, and only one";
            const Touch* pick = first(way, "PickPoint");
            // Position of the touch in the list, from the difference of the pointers. The searches
            // before and after the picking point are split here.
            const size_t pickAt = static_cast<size_t>(pick - way.data());
            // The last shelf point before it sets what the customer takes.
            const Touch* shelfPoint = nullptr;
            for (size_t i = 0; i < pickAt; ++i)
                if (way[i].volume->object->compareTag("getshelf")) shelfPoint = &way[i];
            ASSERT_NE(shelfPoint, nullptr) << "no shelf point before the picking point";
            const int shelf = shelfAt(*pick);
            auto* list = shelfPoint->volume->object->getComponent<ShlefProductPick_Cloth>();
            EXPECT_EQ(shelfIndex(list->shelfs[0].get()), shelf);
            // Mixed customers have -1 and may go to whichever shelf their path leads to.
            if (kind.shelf >= 0) {
                EXPECT_EQ(shelf, kind.shelf);
            }

            const GameObject* shelfObj =
                gm->ShelfManagers[static_cast<size_t>(shelf)]->gameObject();
            Vec3 toShelf = shelfObj->position() - pick->at;
            // Height is dropped, since only the distance across the floor says whether the shelf
            // is in reach.
            toShelf.y = 0;
            EXPECT_LT(std::fabs(toShelf.x), 1.1f) << "out of reach of the shelf";
            // The sign turns the heading towards the shelf's side: walking at x = -0.9 to a shelf
            // at smaller x gives 0.9. More than 0.7 means within about 45 degrees of facing it
            // along x.
            EXPECT_GT(pick->heading.x * (toShelf.x > 0 ? 1.0f : -1.0f), 0.7f)
                << "not facing the shelf";

            // Searched from the picking point on, so a counter passed before picking does not
            // satisfy this.
            const Touch* counter = first(way, "CounterPoint", pickAt);
            ASSERT_NE(counter, nullptr);
            Vec3 jump = billSpot - counter->at;
            jump.y = 0;
            // The customer should already be almost at the bill spot when it touches the counter
            // point, so moving it onto the spot is a short hop.
            EXPECT_LT(jump.length(), 0.3f);
            const size_t counterAt = static_cast<size_t>(counter - way.data());
            EXPECT_NE(first(way, "ReleasePoint", counterAt), nullptr);
            EXPECT_EQ(way.back().volume->name, "CustomerExit");
            EXPECT_EQ(count(way, "CounterPoint"), 1u);

            const auto& ai = *t->child(0)->getComponent<CustomerAIManager_Cloth>();
            // Begins where the customer stands when it picks. trace() does not report volumes it
            // starts in, so the picking point just reached is not listed, and a count above zero
            // would mean walking into one again.
            std::vector<Touch> back = trace(pick->at, *ai.MovebackPath.get());
            SCOPED_TRACE(::testing::PrintToString(names(back)));
            ASSERT_FALSE(back.empty());
            EXPECT_EQ(back.back().volume->name, "CustomerExit");
            EXPECT_EQ(count(back, "CounterPoint"), 0u);
            EXPECT_EQ(count(back, "PickPoint"), 0u);
        }
    }
}

TEST_F(CustomerContent, DeveloperControlsComeOnlyWithTheDeveloperMenu) {
    load();
    EXPECT_EQ(world->findByName("DevMenu"), nullptr);

    // Registers the scenes again with the developer menu on. The scene already loaded does not
    // change, so the next load() is needed. It also refreshes spawner, which the button targets
    // are compared with.
    registerGameScenes(*world, GameConfig{true});
    load();
    struct Control {
        const char* button;
        const char* operation;
    };
    for (Control c :
         {Control{"DevSpawnButton", "spwans"}, Control{"DevCrowdButton", "LunchMultipal_Customers"},
          Control{"DevFastButton", "OnCustomersSpeed"}}) {
        SCOPED_TRACE(c.button);
        GameObject* o = world->findByName(c.button);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
        auto* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->onClick.calls().size(), 1u);
        EXPECT_EQ(b->onClick.calls()[0].target.get(), spawner);
        // Buttons call by method name, so these strings have to match the spawner's spelling
        // exactly.
        EXPECT_EQ(b->onClick.calls()[0].method, c.operation);
    }
}

}  // namespace
}  // namespace sg
