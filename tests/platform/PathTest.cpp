// Walking along waypoint paths and straight to a destination: the distance walked per frame,
// the reached notifications (scene calls and C++ listeners), holding and walking on, re-routing,
// odd input (speeds, start indices, short paths) and objects destroyed under a walker.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/object/World.h"
#include "platform/path/NavAgent.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"

namespace sg {
namespace {

/// Operations a scene binds to the reached notification.
struct PathRecorder : Behaviour<PathRecorder> {
    SG_COMPONENT(PathRecorder);
    std::vector<int32_t> indices;
    int32_t passed = 0;
    static void describe(ClassBuilder<PathRecorder>& b) {
        // The strings registered here are the ones build() passes to addCall, so a rename has to
        // be made in both places. note takes the waypoint index and changemovement takes nothing,
        // so one notification exercises a call with an argument and one without.
        b.method("note", &PathRecorder::note)
            .method("changemovement", &PathRecorder::changemovement);
    }
    void note(int32_t index) { indices.push_back(index); }
    void changemovement() { ++passed; }
};

// One scene variant for build(). The defaults give a straight, open route walked at 1 m/s from
// waypoint 0, so tests name only the fields they change, as in {.speed = 10}.
struct Layout {
    int waypoints = 4;  ///< at x = 1, 2, 3, ... on the ground, z = 0
    bool loop = false;
    float speed = 1.0f;
    int32_t startWaypoint = 0;
};

// Fixture that builds a world with a walker, its route and a recorder, then steps it by hand.
// Notifications are collected twice: recorder gets them through scene calls looked up by name,
// heard through a C++ listener. Comparing the two shows whether both ways deliver the same indices
// in the same order.
class PathWalk : public ::testing::Test {
public:
    // Can be called repeatedly in one test: each call registers the scene under the same name and
    // loads it again, which points the Refs at the new objects. The recorder starts empty each
    // time because it is a new component, but heard belongs to the fixture and is not cleared
    // here, so looping tests clear it themselves.
    void build(Layout layout = {}) {
        world.registerScene("Path", [this, layout](Scene& s) {
            GameObject& routeObj = s.createObject("Route");
            WaypointPath& route = routeObj.addComponent<WaypointPath>();
            route.loop = layout.loop;
            // Without this a second build would leave the previous scene's waypoints in front, and
            // points[i] would no longer match route index i.
            points.clear();
            for (int i = 0; i < layout.waypoints; ++i) {
                GameObject& p = s.createObject("P" + std::to_string(i));
                // Waypoint i stands at x = i + 1, so index and coordinate differ by one: reaching
                // index 2 means standing at x = 3.
                p.setPosition({static_cast<float>(i + 1), 0, 0});
                route.add(p);
                points.emplace_back(&p);
            }
            // A second route of two points along z. It leaves the x axis, so a test that switches
            // routes can tell from the position which one is being walked.
            GameObject& other = s.createObject("Back");
            WaypointPath& back = other.addComponent<WaypointPath>();
            for (int i = 0; i < 2; ++i) {
                GameObject& p = s.createObject("B" + std::to_string(i));
                p.setPosition({0, 0, static_cast<float>(i + 1)});
                back.add(p);
            }
            backPath = &back;
            GameObject& rec = s.createObject("Recorder");
            recorder = &rec.addComponent<PathRecorder>();
            // The walker is given no position and starts at the origin, 1 m before waypoint 0. On
            // the straight route its x therefore equals the distance walked.
            GameObject& w = s.createObject("Walker");
            PathFollower& f = w.addComponent<PathFollower>();
            f.path = &route;
            f.speed = layout.speed;
            f.startWaypoint = layout.startWaypoint;
            f.turnSpeed = 0.0f;
            f.waypointReached.addCall(recorder, "note");
            f.waypointReached.addCall(recorder, "changemovement");
            // Registered before any listener a test adds later.
            f.addReachedListener([this](int32_t i) { heard.push_back(i); });
            walker = &w;
            follower = &f;
            path = &route;
        });
        world.loadScene("Path");
    }
    // Advances the world n times by dt seconds. The distance walked is n * dt * speed, so
    // frames(3, 0.5f) at speed 1 covers 1.5 m.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
    Vec3 at() const { return walker->position(); }

    World world;
    // The Refs turn false once their object is destroyed, which the destruction tests check
    // directly. Raw pointers could not show that.
    Ref<GameObject> walker;
    Ref<PathFollower> follower;
    Ref<WaypointPath> path;
    Ref<WaypointPath> backPath;
    Ref<PathRecorder> recorder;
    std::vector<Ref<GameObject>> points;
    std::vector<int32_t> heard;
};

// Compares with a tolerance because positions are sums of float steps. A failure is reported
// inside this helper, so looping callers set SCOPED_TRACE to show which case it came from.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Distance per frame and the reached notifications

struct StepCase {
    const char* name;
    Layout layout;
    float dt;
    int frames;
    // Expected indices in order of arrival. Both recordings must equal this list, and its size
    // must equal the number of argumentless calls.
    std::vector<int32_t> reached;
    float x;  ///< where the walker stands afterwards (z stays 0)
    bool finished;
};

// The distance of a frame is spent across waypoints: 10 m/s for 0.35 s gives 3.5 m, which passes x
// = 1, 2 and 3 and ends at 3.5. A looping walk is never finished; after four 1 m frames it is at x
// = 4, and three more bring it back to x = 1, reporting index 0 again. At 100 m per frame it still
// stops after four waypoints, at x = 4.
TEST_F(PathWalk, WalksAndReportsEachWaypointOnceInOrderWhateverTheFrameStep) {
    const std::vector<StepCase> cases = {
        {"short steps", {}, 0.25f, 6, {0}, 1.5f, false},
        {"one step passes three", {.speed = 10}, 0.35f, 1, {0, 1, 2}, 3.5f, false},
        {"exact landing", {}, 1.0f, 2, {0, 1}, 2.0f, false},
        {"to the end", {.speed = 10}, 1.0f, 3, {0, 1, 2, 3}, 4.0f, true},
        {"looping walks back to the first", {.loop = true}, 1.0f, 7, {0, 1, 2, 3, 0}, 1.0f, false},
        {"one lap at most per frame",
         {.loop = true, .speed = 100},
         1.0f,
         1,
         {0, 1, 2, 3},
         4.0f,
         false},
        {"start further on", {.startWaypoint = 2}, 1.0f, 4, {2, 3}, 4.0f, true},
        {"start past the end is clamped", {.startWaypoint = 9}, 1.0f, 5, {3}, 4.0f, true},
        {"negative start is clamped", {.startWaypoint = -3}, 1.0f, 1, {0}, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        build(c.layout);
        frames(c.frames, c.dt);
        EXPECT_EQ(recorder->indices, c.reached);
        EXPECT_EQ(heard, c.reached);
        EXPECT_EQ(recorder->passed, static_cast<int32_t>(c.reached.size()));
        expectNear(at(), {c.x, 0, 0});
        EXPECT_EQ(follower->isFinished(), c.finished);
    }
}

// A walk that cannot start is not a finished walk: the walker stays at the origin, reports nothing
// and isFinished() remains false. A single waypoint counts as no walkable path, so even that point
// is neither approached nor reported.
TEST_F(PathWalk, StandsStillWithoutSpeedOrWithoutAWalkablePath) {
    struct Case {
        const char* name;
        Layout layout;
        bool dropPath;
    };
    const std::vector<Case> cases = {
        {"zero speed", {.speed = 0}, false},
        {"negative speed", {.speed = -2}, false},
        {"no waypoints", {.waypoints = 0}, false},
        {"one waypoint", {.waypoints = 1}, false},
        {"no path", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        build(c.layout);
        if (c.dropPath) follower->path = nullptr;
        frames(5, 1.0f);
        expectNear(at(), {0, 0, 0});
        EXPECT_TRUE(heard.empty());
        EXPECT_FALSE(follower->isFinished());
    }
}

// ---------------------------------------------------------------------------------------------
// Holding and walking on

TEST_F(PathWalk, PausedOrInactiveWalkerWalksOnFromTheSameSpot) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas cannot capture and receive the fixture as a
        // parameter instead.
        void (*hold)(PathWalk&);
        void (*release)(PathWalk&);
    };
    const std::vector<Case> cases = {
        {"pause", [](PathWalk& t) { t.follower->pause(); },
         [](PathWalk& t) { t.follower->resume(); }},
        {"pause by name", [](PathWalk& t) { t.follower->callMethod("pause"); },
         [](PathWalk& t) { t.follower->callMethod("resume"); }},
        {"deactivate", [](PathWalk& t) { t.walker->setActive(false); },
         [](PathWalk& t) { t.walker->setActive(true); }},
        {"disable", [](PathWalk& t) { t.follower->setEnabled(false); },
         [](PathWalk& t) { t.follower->setEnabled(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        build();
        frames(3, 0.5f);  // past waypoint 0, half way to waypoint 1
        c.hold(*this);
        // These 2 seconds would carry a walking follower 2 m further. Time spent on hold must not
        // be made up after the release, so the next half second adds only 0.5 m.
        frames(4, 0.5f);
        expectNear(at(), {1.5f, 0, 0});
        c.release(*this);
        frames(1, 0.5f);
        expectNear(at(), {2.0f, 0, 0});
        EXPECT_EQ(heard, (std::vector<int32_t>{0, 1}));
        // The index names the waypoint being headed for, not the last one reached: standing on
        // waypoint 1, it is already 2.
        EXPECT_EQ(follower->currentWaypointIndex(), 2);
    }
}

// The frame has 10 m to spend, enough for the whole route. Pausing from inside the notification
// has to take effect at once, so the remaining 8 m are dropped and the walker stays exactly on
// waypoint 1.
TEST_F(PathWalk, ListenerThatPausesStopsTheWalkAtThatWaypoint) {
    build({.speed = 10});
    follower->addReachedListener([this](int32_t i) {
        if (i == 1) follower->pause();
    });
    frames(1, 1.0f);
    expectNear(at(), {2, 0, 0});
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(follower->isPaused());
}

TEST_F(PathWalk, WalkBeginsWhenObjectAndFollowerAreOnHeadingForTheStartWaypointSetMeanwhile) {
    // The customer's way: in the template the figure is inactive and its follower off; later
    // the start waypoint is set, the figure shown and the follower switched on.
    struct Case {
        const char* name;
        bool snap;
        std::vector<int32_t> firstFrame;
        Vec3 afterFirstFrame;
    };
    const std::vector<Case> cases = {
        {"walks from where it stands", false, {}, {0.5f, 0, 0}},
        {"put on the start waypoint", true, {3}, {4.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder holds c by reference, so this scene may be loaded only within the same loop
        // iteration.
        world.registerScene("Late", [this, &c](Scene& s) {
            GameObject& w = s.createObject("Walker");
            w.setActive(false);
            PathFollower& f = w.addComponent<PathFollower>();
            f.setEnabled(false);
            f.speed = 1;
            f.snapToStart = c.snap;
            WaypointPath& route = s.createObject("Route").addComponent<WaypointPath>();
            for (int i = 0; i < 5; ++i) {
                GameObject& p = s.createObject("P" + std::to_string(i));
                p.setPosition({static_cast<float>(i + 1), 0, 0});
                route.add(p);
            }
            f.path = &route;
            f.addReachedListener([this](int32_t i) { heard.push_back(i); });
            walker = &w;
            follower = &f;
        });
        world.loadScene("Late");
        heard.clear();
        frames(2, 1.0f);
        // Set while the object is inactive and the follower off, so the walk must read the start
        // waypoint when it begins, not when the scene loads.
        follower->setStartWaypoint(3);
        walker->setActive(true);
        frames(2, 1.0f);  // shown, but the follower is still off
        expectNear(at(), {0, 0, 0});
        follower->setEnabled(true);
        frames(1, 0.5f);
        // With snapToStart the walker is placed on waypoint 3 at x = 4, which counts as reaching
        // it, and still walks its 0.5 m in that frame. Without it, the walker heads straight for
        // waypoint 3 from the origin, so waypoints 0 to 2 are not reported in either case.
        EXPECT_EQ(heard, c.firstFrame);
        expectNear(at(), c.afterFirstFrame);
        frames(5, 1.0f);
        EXPECT_EQ(heard, (std::vector<int32_t>{3, 4}));
        EXPECT_TRUE(follower->isFinished());
    }
}

TEST_F(PathWalk, CopyOfAWalkerMidWalkBeginsItsOwnWalkWithTheSceneCallsButNotTheListeners) {
    build({.speed = 2});
    frames(2, 0.5f);  // the original is on waypoint 1
    ASSERT_EQ(heard, (std::vector<int32_t>{0, 1}));
    GameObject* copy = world.instantiate(*walker.get(), Vec3{0, 0, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    // With the original switched off, whatever is recorded from here on can only come from the
    // copy.
    walker->setActive(false);
    heard.clear();
    recorder->indices.clear();
    frames(1, 0.5f);
    expectNear(copy->position(), {1, 0, 0});
    EXPECT_EQ(recorder->indices, (std::vector<int32_t>{0}));  // the copy's scene call
    EXPECT_TRUE(heard.empty());  // the original's listener stays with the original
    // The original was already past waypoint 1 when copied. The copy walks 1 m from the origin,
    // reaches waypoint 0 and heads for 1, so progress along the route is not copied.
    EXPECT_EQ(copy->getComponent<PathFollower>()->currentWaypointIndex(), 1);
}

TEST_F(PathWalk, CurrentWaypointWrittenFromOutsideThePathIsClamped) {
    for (int32_t written : {-7, 12}) {
        SCOPED_TRACE(written);
        heard.clear();
        build({.speed = 10});
        // Writes the field directly instead of going through a method. -7 acts as index 0 and 12
        // as index 3; in the second case the walker goes straight to x = 4, so 4.5 m is enough to
        // finish either way.
        follower->currentWaypoint = written;
        frames(1, 0.45f);  // 4.5 m
        EXPECT_EQ(heard,
                  written < 0 ? (std::vector<int32_t>{0, 1, 2, 3}) : (std::vector<int32_t>{3}));
    }
}

// ---------------------------------------------------------------------------------------------
// Re-routing

TEST_F(PathWalk, SetPathMidWalkHeadsForTheNewPathFromWhereItStands) {
    build();
    frames(3, 0.5f);  // at x 1.5
    follower->setPath(backPath.get());
    heard.clear();
    frames(1, 1.0f);
    Vec3 first{0, 0, 1};
    Vec3 from{1.5f, 0, 0};
    // The first waypoint of the new route is about 1.80 m away, so this 1 m frame ends between the
    // two routes. That shows the walker neither jumps to the new path nor completes the old leg
    // first.
    Vec3 expected = from + (first - from).normalized() * 1.0f;
    expectNear(at(), expected);
    frames(3, 1.0f);
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 1}));
    expectNear(at(), {0, 0, 2});
    EXPECT_TRUE(follower->isFinished());
}

TEST_F(PathWalk, SendBackByNewPathResetAndPlay) {
    build();
    frames(3, 0.5f);
    follower->pause();
    follower->setPath(backPath.get());
    // The walker keeps its position; only its progress along the route starts over.
    follower->resetToStart();
    frames(2, 1.0f);
    expectNear(at(), {1.5f, 0, 0});  // reset holds it until it is started
    heard.clear();
    // play() also ends the earlier pause, with no resume() needed. The way is about 1.80 m to the
    // first point plus 1 m to the second, well within five 1 m frames.
    follower->play();
    frames(5, 1.0f);
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 1}));
    expectNear(at(), {0, 0, 2});
}

TEST_F(PathWalk, PlayAfterTheEndWalksTheRouteAgainButResumeDoesNot) {
    build({.speed = 10});
    frames(1, 1.0f);
    ASSERT_TRUE(follower->isFinished());
    follower->resume();
    frames(1, 1.0f);
    EXPECT_TRUE(follower->isFinished());
    EXPECT_EQ(heard.size(), 4u);
    // play() does not move the walker back, so the test puts it at the origin to make the second
    // walk measurable: 1.5 m passes only waypoint 0.
    walker->setPosition({0, 0, 0});
    heard.clear();
    follower->play();
    frames(1, 0.15f);
    EXPECT_EQ(heard, (std::vector<int32_t>{0}));
    expectNear(at(), {1.5f, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Things destroyed under a walker

TEST_F(PathWalk, WaypointDestroyedOnTheWayIsSkipped) {
    build();
    frames(3, 0.5f);  // heading for waypoint 1 at x 2
    world.destroy(points[1].get());
    // A step of zero seconds lets the destruction take effect without any walking, so the walker
    // is still at x = 1.5 afterwards.
    frames(1, 0.0f);  // the destruction flush
    frames(2, 1.0f);
    // The remaining waypoints keep their numbers: the one at x = 3 is still reported as 2, not
    // moved up to 1.
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(recorder->indices, heard);
}

TEST_F(PathWalk, DestroyingWalkerPathOrListenerTargetMidWalkLeavesNothingDangling) {
    struct Case {
        const char* name;
        void (*destroy)(PathWalk&);
        float expectX;  ///< -1: the walker is gone
    };
    const std::vector<Case> cases = {
        {"walker", [](PathWalk& t) { t.world.destroy(t.walker.get()); }, -1},
        {"path", [](PathWalk& t) { t.world.destroy(t.path->gameObject()); }, 1.5f},
        {"scene target", [](PathWalk& t) { t.world.destroy(t.recorder->gameObject()); }, 3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        build();
        frames(3, 0.5f);
        c.destroy(*this);
        // Two more metres' worth of time. Without its path the walker stays at 1.5; without the
        // recorder it walks on to 3.5, as a scene call whose target is gone must not stop it.
        frames(4, 0.5f);
        if (c.expectX < 0) {
            EXPECT_FALSE(walker);
            EXPECT_FALSE(follower);
        } else {
            expectNear(at(), {c.expectX, 0, 0});
        }
    }
}

// The step is long enough for all four waypoints, but the follower must stop once a listener has
// destroyed its object. The fixture's own listener runs first and so still records index 0.
TEST_F(PathWalk, ListenerThatDestroysTheWalkerEndsTheFrameStep) {
    build({.speed = 10});
    follower->addReachedListener([this](int32_t) { world.destroy(walker.get()); });
    frames(1, 1.0f);
    EXPECT_EQ(heard, (std::vector<int32_t>{0}));
    frames(1, 1.0f);
    EXPECT_FALSE(walker);
}

// ---------------------------------------------------------------------------------------------
// Facing

TEST_F(PathWalk, TurnsTowardsTheWayItWalksAtTheTurnRateAndStaysUpright) {
    // At 0.01 m per frame the walker stays far from waypoint 0, so the direction to it does not
    // change while the turn is measured.
    build({.speed = 0.1f});
    follower->turnSpeed = 90.0f;  // the route runs along +x; the walker faces +z
    // Pairs of total frames and expected yaw. At 90 degrees per second a 0.1 s frame turns 9
    // degrees, so 5 frames give 45; 12 would give 108, but the turn ends at the walking direction,
    // 90.
    const std::vector<std::pair<int, float>> steps = {{1, 9.0f}, {5, 45.0f}, {12, 90.0f}};
    int done = 0;
    for (auto [framesTotal, yaw] : steps) {
        // The totals are cumulative, so only the frames still outstanding are run.
        frames(framesTotal - done, 0.1f);
        done = framesTotal;
        Vec3 f = walker->forward();
        // Yaw is measured from +z towards +x, hence x as the first argument of atan2.
        EXPECT_NEAR(std::atan2(f.x, f.z) / kDeg2Rad, yaw, 1e-2f);
        expectNear(walker->up(), {0, 1, 0});
    }
    // A waypoint up a step does not tilt the walker.
    points[0]->setPosition({1, 5, 0});
    frames(3, 0.1f);
    expectNear(walker->up(), {0, 1, 0});
}

// ---------------------------------------------------------------------------------------------
// Navigation agent

TEST(NavAgentWalk, WalksStraightToTheDestinationAndRestsShortOfIt) {
    struct Case {
        const char* name;
        float speed, stopping;
        bool stopped;
        int frames;
        Vec3 expected;
        // Measured to the destination itself, not to the resting point: an agent that stops 1.5 m
        // short reports 1.5 and still counts as arrived. One held by isStopped or zero speed has 4
        // m left and has not arrived.
        float remaining;
        bool arrived;
    };
    const std::vector<Case> cases = {
        {"on the way", 2, 0, false, 1, {0, 0, 1}, 3, false},
        {"arrives without overshooting", 2, 0, false, 6, {0, 0, 4}, 0, true},
        {"rests short", 2, 1.5f, false, 3, {0, 0, 2.5f}, 1.5f, true},
        {"stopped", 2, 0, true, 3, {0, 0, 0}, 4, false},
        {"no speed", 0, 0, false, 3, {0, 0, 0}, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Ref<NavAgent> agent;
        world.registerScene("Nav", [&](Scene& s) {
            NavAgent& a = s.createObject("Agent").addComponent<NavAgent>();
            a.speed = c.speed;
            a.stoppingDistance = c.stopping;
            a.isStopped = c.stopped;
            agent = &a;
        });
        world.loadScene("Nav");
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);  // no destination yet
        agent->setDestination({0, 0, 4});
        for (int i = 0; i < c.frames; ++i) world.tick(0.5f);
        expectNear(agent->gameObject()->position(), c.expected);
        EXPECT_NEAR(agent->remainingDistance(), c.remaining, 1e-4f);
        EXPECT_EQ(agent->arrived(), c.arrived);
    }
}

TEST(NavAgentWalk, StoppingKeepsTheDestinationAndTurningFacesIt) {
    World world;
    Ref<NavAgent> agent;
    world.registerScene("Nav", [&](Scene& s) {
        NavAgent& a = s.createObject("Agent").addComponent<NavAgent>();
        a.speed = 1;
        agent = &a;
    });
    world.loadScene("Nav");
    agent->setDestination({4, 0, 0});
    world.tick(1.0f);
    // Called by name with the argument as text, the form a scene call uses; the plain call further
    // down releases it.
    agent->callMethod("setStopped", std::vector<std::string>{"true"});
    world.tick(1.0f);
    expectNear(agent->gameObject()->position(), {1, 0, 0});
    // The destination is not set again, so the second metre shows that stopping did not discard
    // it.
    agent->setStopped(false);
    world.tick(1.0f);
    expectNear(agent->gameObject()->position(), {2, 0, 0});
    expectNear(agent->gameObject()->forward(), {1, 0, 0});
    expectNear(agent->gameObject()->up(), {0, 1, 0});
}

}  // namespace
}  // namespace sg
