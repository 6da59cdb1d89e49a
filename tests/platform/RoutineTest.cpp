// What runs over frames: delayed calls, routines and scene changes at the end of a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/World.h"
#include "support/LifecycleProbe.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

using test::events;
using test::Events;
using test::Hook;
using test::Probe;

// Suffix for log entries. Code that runs before the first tick is tagged @0, and code started
// between ticks carries the number of the frame that ran last.
std::string frameTag() {
    return "@" + std::to_string(Time::frameCount());
}

/// Runs a test's own code in awake and onDestroy.
struct Callbacks : Behaviour<Callbacks> {
    SG_COMPONENT(Callbacks);
    std::function<void()> onAwake, onDestroyed;
    static void describe(ClassBuilder<Callbacks>&) {}
    void awake() override {
        // Both callbacks are optional. Calling an empty std::function throws
        // std::bad_function_call, so a test that sets one of them depends on this check for the
        // other.
        if (onAwake) onAwake();
    }
    void onDestroy() override {
        if (onDestroyed) onDestroyed();
    }
};

/// Operations for delayed calls; each call is logged as "label.operation@frame".
struct Clerk : Behaviour<Clerk> {
    SG_COMPONENT(Clerk);
    std::string label = "C";
    // The tests pass these strings to invoke, invokeRepeating and isInvoking, so renaming an entry
    // here means changing the literals there too.
    static void describe(ClassBuilder<Clerk>& b) {
        b.method("ring", &Clerk::ring)
            .method("chime", &Clerk::chime)
            .method("chain", &Clerk::chain);
    }
    void note(const char* what) { events().push_back(label + "." + what + frameTag()); }
    void ring() { note("ring"); }
    void chime() { note("chime"); }
    // Schedules a call with no delay from inside a delayed call, to show whether the new call runs
    // in the pass that is under way or in a later one.
    void chain() {
        note("chain");
        invoke("ring", 0);
    }
};

/// Routines; each step is logged as "label.step@frame".
struct Runner : Behaviour<Runner> {
    SG_COMPONENT(Runner);
    std::string label = "R";
    static void describe(ClassBuilder<Runner>& b) { b.method("patrol", &Runner::patrol); }
    void note(const std::string& what) { events().push_back(label + "." + what + frameTag()); }

    // The last "tick" and "end" share a frame because nothing is awaited between them. With n = 0
    // the routine logs "begin" and "end" without waiting.
    Routine ticks(int n) {
        note("begin");
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            note("tick");
        }
        note("end");
    }
    // Has no way out of its own, so it ends when something else stops it: stopAllRoutines,
    // deactivation or the end of its object.
    Routine forever() {
        for (;;) {
            co_await NextFrame{};
            note("tick");
        }
    }
    Routine waits(float seconds) {
        co_await WaitSeconds{seconds};
        note("woke");
    }
    // Asks for a wait exactly as long as one frame, reading deltaTime afresh each round. This is
    // the case where a rounding error in the comparison would cost an extra frame.
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitSeconds{Time::deltaTime()};
            note("step");
        }
    }
    // The inner routine runs up to its first wait inside the startRoutine call, so its "begin"
    // lands between "outer" and "outer.after".
    Routine startsAnother() {
        note("outer");
        startRoutine(ticks(1));
        note("outer.after");
        co_await NextFrame{};
        note("outer.tick");
    }
    // The loop does not leave after the destroy call. It goes back to waiting, so a further "tick"
    // would appear in the log if the routine outlived its object. Counting starts at 1, so n = 2
    // destroys on the second tick.
    Routine destroysItsObjectOnTick(int n) {
        for (int i = 1;; ++i) {
            co_await NextFrame{};
            note("tick");
            if (i == n) World::current().destroy(gameObject());
        }
    }
    // The name is taken by value because a coroutine keeps its parameters in its own frame. A
    // reference to the caller's temporary string would dangle by the time the body resumes.
    Routine loads(std::string scene) {
        std::shared_ptr<AsyncOperation> op = World::current().loadSceneAsync(scene);
        note("requested");
        co_await WaitAsync{op};
        // The active scene is read after the wait, so the entry shows both which scene was in
        // place on waking and whether the operation was marked done.
        std::string now = World::current().activeScene()->name();
        note(now + (op->isDone ? " done" : " pending"));
    }
    // Not a coroutine itself: it parses the text argument and hands back the routine made by
    // ticks. std::stoi throws if the text does not start with a number.
    Routine patrol(std::string rounds) { return ticks(std::stoi(rounds)); }
};

// GoogleTest builds a new fixture for each test, so each one gets its own World, and the expected
// frame numbers count from that world's start. The event log is shared between tests, which is why
// SetUp clears it first.
class Timeline : public ::testing::Test {
protected:
    void SetUp() override {
        events().clear();
        world.registerScene("Empty", [](Scene&) {});
        world.loadScene("Empty");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kDt);
    }
    // Empties the shared log while returning it, so the next call sees just what happened since
    // this one. Some tests call it for that effect alone and drop the result.
    std::vector<std::string> take() {
        Events out;
        out.swap(events());
        return out;
    }
    // C needs a label member. The label names the object first and is moved into the component
    // last; swapping those steps would name the object from a moved-from string. The world owns
    // the component, so the reference is good until the component is destroyed.
    template <class C>
    C& make(std::string label) {
        C& c = world.createObject(label).addComponent<C>();
        c.label = std::move(label);
        return c;
    }
    World world;
};

// ---------------------------------------------------------------------------------------------
// Delayed calls

TEST_F(Timeline, InvokeFiresOnceInTheFirstFrameItsDelayHasPassed) {
    struct Case {
        float delay;
        int frame;
    };
    // The delays fall on exact frame boundaries, where float rounding could push a call one frame
    // late: 0.1 s must fire in frame 6, not 7. A zero delay still waits for frame 1.
    const std::vector<Case> cases = {{0.6f, 36}, {0.1f, 6}, {1.0f, 60}, {kDt, 1}, {0.0f, 1}};
    for (size_t i = 0; i < cases.size(); ++i)
        make<Clerk>("C" + std::to_string(i)).invoke("ring", cases[i].delay);
    frames(80);
    Events got = take();
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string ring = "C" + std::to_string(i) + ".ring@" + std::to_string(cases[i].frame);
        EXPECT_EQ(std::count(got.begin(), got.end(), ring), 1) << ring;
    }
    // Together with the counts above, this rules out stray calls: a second ring in another frame
    // would not match an expected entry but would raise the total.
    EXPECT_EQ(got.size(), cases.size()) << "each call fires once";
    EXPECT_EQ(world.timerCount(), 0u);
}

TEST_F(Timeline, InvokeRepeatingFiresAtTheDelayThenEveryRate) {
    // 0.5 s is frame 30 and 0.25 s adds 15 frames a time, giving 30, 45, 60 and 75. The next call
    // would be due in frame 90, past the 80 that run.
    make<Clerk>("C").invokeRepeating("ring", 0.5f, 0.25f);
    frames(80);
    EXPECT_EQ(take(), (Events{"C.ring@30", "C.ring@45", "C.ring@60", "C.ring@75"}));
}

TEST_F(Timeline, CancelInvokeStopsByNameOrAll) {
    Clerk& one = make<Clerk>("One");
    one.invoke("ring", 0.5f);
    one.invokeRepeating("chime", 0.1f, 0.1f);
    EXPECT_TRUE(one.isInvoking("ring"));
    EXPECT_TRUE(one.isInvoking("chime"));
    EXPECT_FALSE(one.isInvoking("chain"));
    one.cancelInvoke("ring");
    EXPECT_FALSE(one.isInvoking("ring"));
    EXPECT_TRUE(one.isInvoking("chime"));
    frames(12);
    EXPECT_EQ(take(), (Events{"One.chime@6", "One.chime@12"}));

    Clerk& two = make<Clerk>("Two");
    two.invoke("ring", 0.1f);
    two.invokeRepeating("chime", 0.1f, 0.1f);
    two.cancelInvoke();
    EXPECT_FALSE(two.isInvoking("ring"));
    EXPECT_FALSE(two.isInvoking("chime"));
    EXPECT_TRUE(one.isInvoking("chime")) << "cancelling one clerk's calls leaves another's";
    one.cancelInvoke();
    // Runs on to frame 52, well past frame 30, where One's cancelled ring would have fired, and
    // past frame 18, where Two's would have.
    frames(40);
    EXPECT_TRUE(take().empty());

    two.invoke("ring", 0.0f);
    frames(1);
    EXPECT_FALSE(two.isInvoking("ring")) << "a call that has fired is no longer pending";
}

TEST_F(Timeline, ADelayedCallOfADestroyedComponentNeverFires) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        Clerk& c = make<Clerk>("C");
        c.invoke("ring", 0.2f);
        c.invokeRepeating("chime", 0.1f, 0.1f);
        if (wholeObject)
            world.destroy(c.gameObject());
        else
            world.destroy(&c);
        // Long enough for both calls to have come due: the chime after 6 frames and the ring after
        // 12. The timers must also be gone from the world's count, not merely silent.
        frames(30);
        EXPECT_TRUE(take().empty());
        EXPECT_EQ(world.timerCount(), 0u);
    }
}

TEST_F(Timeline, ACallAddedByADelayedCallWaitsForTheNextPass) {
    make<Clerk>("C").invoke("chain", 0.1f);
    frames(10);
    // The zero-delay ring lands in frame 7 although it was asked for in frame 6. If it ran in the
    // same pass, a method that re-invoked itself with no delay could keep that pass from ending.
    EXPECT_EQ(take(), (Events{"C.chain@6", "C.ring@7"}));
}

// ---------------------------------------------------------------------------------------------
// Routines

TEST_F(Timeline, ARoutineRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    Runner& r = make<Runner>("R");
    r.startRoutine(r.ticks(2));
    EXPECT_EQ(take(), (Events{"R.begin@0"}));
    EXPECT_EQ(world.routineCount(), 1u);
    frames(4);
    EXPECT_EQ(take(), (Events{"R.tick@1", "R.tick@2", "R.end@2"}));
    EXPECT_EQ(world.routineCount(), 0u);

    // By name, through the class description.
    std::string rounds = "1";
    // startRoutine is not called here, yet "begin" is expected at once, so callMethod has to start
    // the Routine that patrol returns. The argument pair is a pointer to the first string and a
    // count.
    EXPECT_TRUE(r.callMethod("patrol", MethodArgs(&rounds, 1)));
    frames(1);
    EXPECT_EQ(take(), (Events{"R.begin@4", "R.tick@5", "R.end@5"}));
}

TEST_F(Timeline, WaitSecondsResumesInTheFirstFrameTheTimeHasPassedAndNeverTheSameFrame) {
    struct Case {
        float seconds;
        int frame;
    };
    // Started before frame 1, at game time 0.
    const std::vector<Case> fromStart = {{0.0f, 1}, {kDt, 1}, {0.1f, 6}, {0.5f, 30}, {1.0f, 60}};
    for (size_t i = 0; i < fromStart.size(); ++i) {
        Runner& r = make<Runner>("S" + std::to_string(i));
        r.startRoutine(r.waits(fromStart[i].seconds));
    }
    // Started inside frame 10.
    const std::vector<Case> inFrame = {{0.0f, 11}, {0.25f, 25}};
    Hook& starter = world.createObject("Starter").addComponent<Hook>();
    starter.onUpdate = [&] {
        // Limits the start to one frame; otherwise the hook would create new runners on each
        // update. The runners are created while the world is in the middle of updating.
        if (Time::frameCount() != 10) return;
        for (size_t i = 0; i < inFrame.size(); ++i) {
            Runner& r = make<Runner>("F" + std::to_string(i));
            r.startRoutine(r.waits(inFrame[i].seconds));
        }
    };
    frames(70);
    Events got = take();
    auto expect = [&](const std::vector<Case>& cases, const char* prefix) {
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string woke =
                prefix + std::to_string(i) + ".woke@" + std::to_string(cases[i].frame);
            EXPECT_EQ(std::count(got.begin(), got.end(), woke), 1) << woke;
        }
    };
    expect(fromStart, "S");
    expect(inFrame, "F");
    EXPECT_EQ(got.size(), fromStart.size() + inFrame.size());
}

TEST_F(Timeline, WaitingOneDeltaTimeAdvancesExactlyOneFrame) {
    Runner& r = make<Runner>("R");
    world.createObject("Starter").addComponent<Hook>().onUpdate = [&] {
        if (Time::frameCount() == 3) r.startRoutine(r.everyFrame(5));
    };
    // Five steps starting after frame 3 end in frame 8. The four frames left over would expose a
    // sixth step or a wait that slipped by a frame.
    frames(12);
    EXPECT_EQ(take(), (Events{"R.step@4", "R.step@5", "R.step@6", "R.step@7", "R.step@8"}));
}

TEST_F(Timeline, ARoutineStopsForGoodWhenItsObjectGoesInactive) {
    Runner& r = make<Runner>("R");
    r.startRoutine(r.forever());
    frames(2);
    r.gameObject()->setActive(false);
    frames(2);
    r.gameObject()->setActive(true);
    frames(2);
    EXPECT_EQ(take(), (Events{"R.tick@1", "R.tick@2"}));
    EXPECT_EQ(world.routineCount(), 0u);

    // Nor does one start on an inactive object.
    r.gameObject()->setActive(false);
    // Calling ticks just creates the routine. Its "begin" is missing from the expected log, so the
    // body does not run until startRoutine accepts it, and on an inactive object it is dropped.
    r.startRoutine(r.ticks(1));
    r.gameObject()->setActive(true);
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(Timeline, ARoutineEndsWithItsObject) {
    Runner& r = make<Runner>("R");
    r.startRoutine(r.forever());
    frames(2);
    world.destroy(r.gameObject());  // torn down at the end of frame 3
    frames(3);
    EXPECT_EQ(take(), (Events{"R.tick@1", "R.tick@2", "R.tick@3"}));
    EXPECT_EQ(world.routineCount(), 0u);

    // The earlier runner is gone, so a new one is needed. Five frames have passed by now, so its
    // two ticks fall in frames 6 and 7, and the destroy in frame 7 prevents one in frame 8.
    Runner& self = make<Runner>("S");
    self.startRoutine(self.destroysItsObjectOnTick(2));
    frames(4);
    EXPECT_EQ(take(), (Events{"S.tick@6", "S.tick@7"}));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Timeline, StopAllRoutinesStopsOnlyThatComponentsRoutines) {
    Runner& a = make<Runner>("A");
    Runner& b = make<Runner>("B");
    a.startRoutine(a.forever());
    a.startRoutine(a.ticks(5));
    b.startRoutine(b.forever());
    frames(1);
    take();
    a.stopAllRoutines();
    frames(2);
    EXPECT_EQ(take(), (Events{"B.tick@2", "B.tick@3"}));
    a.startRoutine(a.ticks(1));
    frames(1);
    // B comes before A in frame 4 because its routine was already queued when A's new one started.
    // Routines resume in queue order, not in the order their objects were created.
    EXPECT_EQ(take(), (Events{"A.begin@3", "B.tick@4", "A.tick@4", "A.end@4"}));
}

TEST_F(Timeline, ARoutineCanStartAnother) {
    Runner& r = make<Runner>("R");
    r.startRoutine(r.startsAnother());
    EXPECT_EQ(take(), (Events{"R.outer@0", "R.begin@0", "R.outer.after@0"}));
    frames(2);
    // The inner routine was queued first: it had reached its wait before the outer one did.
    EXPECT_EQ(take(), (Events{"R.tick@1", "R.end@1", "R.outer.tick@1"}));
    EXPECT_EQ(world.routineCount(), 0u);
}

/// Counts the copies alive, so a routine frame that is never freed shows.
struct Guard {
    static int& live() {
        static int n = 0;
        return n;
    }
    Guard() { ++live(); }
    Guard(const Guard&) { ++live(); }
    Guard& operator=(const Guard&) = default;
    ~Guard() { --live(); }
};

/// Starts a fade in onDisable, on itself or on another fader that outlives it.
struct Fader : Behaviour<Fader> {
    SG_COMPONENT(Fader);
    Ref<Fader> onto;
    static void describe(ClassBuilder<Fader>&) {}
    void onDisable() override {
        // A Ref tests false once its object is destroyed, so an unset or dead target falls back to
        // this fader, which is itself being disabled.
        Fader* target = onto ? onto.get() : this;
        target->startRoutine(target->fade(Guard{}));
    }
    // The parameter has no name but still lives in the coroutine frame, so the live count stays
    // above zero until that frame is destroyed, even if the body never runs.
    Routine fade(Guard) {
        events().push_back("fade");
        co_await NextFrame{};
        events().push_back("faded");
    }
};

TEST(RoutineTeardown, ARoutineStartedByAnObjectThatGoesAwayNeverRunsAndIsFreed) {
    enum class Way { Deactivated, Destroyed, SceneUnloaded, WorldDestroyed };
    for (Way way : {Way::Deactivated, Way::Destroyed, Way::SceneUnloaded, Way::WorldDestroyed}) {
        SCOPED_TRACE(static_cast<int>(way));
        events().clear();
        {
            World w;
            Fader* fader = nullptr;
            w.registerScene("Shop",
                            [&](Scene& s) { fader = &s.createObject("F").addComponent<Fader>(); });
            w.registerScene("Other", [](Scene&) {});
            w.loadScene("Shop");
            w.tick(kDt);
            switch (way) {
                case Way::Deactivated:
                    fader->gameObject()->setActive(false);
                    break;
                case Way::Destroyed:
                    w.destroy(fader->gameObject());
                    break;
                case Way::SceneUnloaded:
                    w.loadScene("Other");
                    break;
                // Nothing is done here: the fader is disabled when w goes out of scope at the end
                // of the block. That is why the log and the Guard count are checked after the
                // block rather than inside it.
                case Way::WorldDestroyed:
                    break;
            }
            // The first tick carries out a pending destroy at its end. The second gives a routine
            // that wrongly survived a frame in which to resume.
            w.tick(kDt);
            w.tick(kDt);
            EXPECT_EQ(w.routineCount(), 0u);
        }
        EXPECT_TRUE(events().empty()) << "a routine ran on an object that was going away";
        EXPECT_EQ(Guard::live(), 0) << "a routine frame was never freed";
    }
}

TEST(RoutineTeardown, RoutinesStartedWhileTheWorldUnloadsAreFreed) {
    events().clear();
    {
        World w;
        GameObject& survivor = w.createObject("Survivor");  // persistent: unloaded last
        Fader& helper = survivor.addComponent<Fader>();
        w.registerScene(
            "Shop", [&](Scene& s) { s.createObject("F").addComponent<Fader>().onto = &helper; });
        w.loadScene("Shop");
        w.tick(kDt);
    }
    // The survivor is still active when F is disabled, so the fade runs to its first wait and logs
    // "fade". No frame follows, so "faded" is absent. The survivor's own fade, started as it goes
    // away, must not log a second entry.
    EXPECT_EQ(events(), (Events{"fade"}));
    EXPECT_EQ(Guard::live(), 0);
}

// The operation is passed by value so that the coroutine frame owns a share of it. The flag is a
// pointer to the caller's variable, which has to outlive the routine.
Routine holdsWhileWaiting(Runner& r, std::shared_ptr<AsyncOperation> op, const bool* freed) {
    co_await WaitAsync{op};
    r.note(std::string(*freed ? "freed" : "held") + (op->isDone ? " done" : ""));
}

TEST_F(Timeline, WaitAsyncKeepsTheOperationAliveUntilTheRoutineLetsGo) {
    bool freed = false;
    // The custom deleter records the moment the operation is released, and the weak pointer below
    // watches it without adding an owner.
    std::shared_ptr<AsyncOperation> op(new AsyncOperation, [&](AsyncOperation* p) {
        freed = true;
        delete p;
    });
    std::weak_ptr<AsyncOperation> watch = op;
    Runner& r = make<Runner>("R");
    r.startRoutine(holdsWhileWaiting(r, op, &freed));
    op.reset();  // the routine is the only owner now
    frames(2);
    ASSERT_FALSE(watch.expired());
    // Marks the operation done by hand, as no real load is behind it. The temporary owner from
    // lock() is gone at the end of the statement, leaving the routine as sole owner again.
    watch.lock()->isDone = true;
    frames(1);
    EXPECT_EQ(take(), (Events{"R.held done@3"}));
    EXPECT_TRUE(freed) << "released once the routine has ended";

    // The same with a condition to wait for.
    int polls = 0;
    // The lambda takes its data as parameters instead of captures because the closure is a
    // temporary that dies at the end of this statement. Parameters are kept in the coroutine
    // frame; captures would be read through a dead closure.
    r.startRoutine([](Runner& self, int& n) -> Routine {
        co_await WaitUntil{[&n] { return ++n >= 3; }};
        self.note("until");
    }(r, polls));
    frames(4);
    // Started after frame 3, the condition is polled once a frame in 4, 5 and 6 and holds on the
    // third poll. A poll at the moment of starting would have ended the wait in frame 5.
    EXPECT_EQ(take(), (Events{"R.until@6"}));
}

TEST(RoutineTeardown, ALoadAskedForWhileTheWorldShutsDownIsNotCarriedOut) {
    bool built = false;
    {
        World w;
        w.registerScene("Menu", [&](Scene&) { built = true; });
        w.registerScene("Shop", [&w](Scene& s) {
            // Runs from the world's destructor, since Shop is still loaded when w leaves its
            // scope. Building Menu then would fill a world that is already being torn down.
            s.createObject("Exit").addComponent<Callbacks>().onDestroyed = [&w] {
                w.loadScene("Menu");
            };
        });
        w.loadScene("Shop");
        w.tick(kDt);
    }
    EXPECT_FALSE(built);
}

// ---------------------------------------------------------------------------------------------
// Scene changes

class SceneLoads : public Timeline {
protected:
    // Loads "First" over the base fixture's empty scene and discards the entries this causes, so a
    // test's log starts with its own actions.
    void SetUp() override {
        Timeline::SetUp();
        world.registerScene("First", [this](Scene& s) {
            GameObject& old = s.createObject("Old");
            // The extra true goes with the update and lateUpdate entries expected from Old. Probes
            // made without it are expected to log their lifecycle but no per-frame entries.
            old.addComponent<Probe>("Old", true);
            oldRef = &old;
        });
        world.registerScene("Second",
                            [](Scene& s) { s.createObject("New").addComponent<Probe>("New"); });
        world.loadScene("First");
        take();
    }
    Ref<GameObject> oldRef;
};

TEST_F(SceneLoads, AnAsyncLoadReplacesTheSceneAtTheEndOfTheFrame) {
    GameObject& keeper = world.createObject("Keeper");
    Probe& keeperProbe = keeper.addComponent<Probe>("Keep");
    Hook& hook = keeper.addComponent<Hook>();
    world.dontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(&keeper);
    Ref<Probe> keeperProbeRef(&keeperProbe);
    std::shared_ptr<AsyncOperation> op;
    hook.onUpdate = [&] {
        if (Time::frameCount() != 2) return;
        op = world.loadSceneAsync("Second");
        // Logged straight after the request to show that the call itself changes nothing. Old
        // still gets its lateUpdate before the scene is swapped.
        events().push_back(std::string("requested ") + (op->isDone ? "done" : "pending"));
    };
    frames(1);
    take();
    frames(1);
    EXPECT_EQ(take(), (Events{"Old.update", "requested pending", "Old.lateUpdate", "Old.onDisable",
                              "Old.onDestroy", "New.awake", "New.onEnable"}));
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeScene()->name(), "Second");
    EXPECT_FALSE(oldRef);
    // Comparing addresses shows that the very same object and component came through the load, not
    // copies. The absence of Keep entries in the log above shows they were not disabled on the
    // way.
    EXPECT_EQ(keeperRef.get(), &keeper);
    EXPECT_EQ(keeperProbeRef.get(), &keeperProbe);
    EXPECT_TRUE(keeper.activeInHierarchy());
    EXPECT_EQ(world.findByName("Keeper"), &keeper);
}

TEST_F(SceneLoads, WaitAsyncResumesOnceTheLoadIsDone) {
    Runner& loader = make<Runner>("L");
    world.dontDestroyOnLoad(*loader.gameObject());
    frames(5);
    take();
    loader.startRoutine(loader.loads("Second"));  // applied at the end of frame 6
    frames(1);
    // The scene has already changed here, but the routine has not woken: its wait was checked
    // earlier in frame 6 than the load was applied. It resumes in frame 7, after New.start.
    EXPECT_EQ(world.activeScene()->name(), "Second");
    frames(2);
    EXPECT_EQ(take(), (Events{"L.requested@5", "Old.update", "Old.lateUpdate", "Old.onDisable",
                              "Old.onDestroy", "New.awake", "New.onEnable", "New.start",
                              "L.Second done@7"}));
}

TEST_F(SceneLoads, ABuildersObjectsBelongToTheSceneItBuilds) {
    // The template logs nothing of its own: the single Crate.awake expected below comes after
    // "built" and belongs to the copy.
    GameObject& crate = world.templates().createObject("Crate");
    crate.addComponent<Probe>("Crate");
    world.registerScene("Stocked", [&](Scene&) {
        // Through the world, as scene code deep in a builder would do it.
        world.instantiate(crate);
        world.createObject("Loose").addComponent<Probe>("Loose");
        GameObject& music = world.createObject("Music");
        music.addComponent<Probe>("Music");
        // Moves the object out of the scene while that scene is still being built. It must still
        // wake along with the others once the builder returns, but from the persistent scene.
        world.dontDestroyOnLoad(music);
        events().push_back("built");
    });
    world.loadScene("Stocked");
    EXPECT_EQ(take(),
              (Events{"Old.onDisable", "Old.onDestroy", "built", "Crate.awake", "Crate.onEnable",
                      "Loose.awake", "Loose.onEnable", "Music.awake", "Music.onEnable"}));
    GameObject* copy = world.findByName("Crate");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->scene(), world.activeScene());
    EXPECT_EQ(world.findByName("Loose")->scene(), world.activeScene());
    GameObject* music = world.findByName("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->scene(), &world.persistentScene());
    EXPECT_TRUE(music->activeInHierarchy());

    // Music is missing from the expected entries because it left the scene during the build, while
    // the crate and Loose go down with it.
    world.loadScene("Second");
    EXPECT_EQ(take(), (Events{"Crate.onDisable", "Crate.onDestroy", "Loose.onDisable",
                              "Loose.onDestroy", "New.awake", "New.onEnable"}));
    EXPECT_EQ(world.findByName("Music"), music);
}

TEST_F(SceneLoads, ALoadAskedForWhileASceneStartsWaitsForTheEndOfTheFrame) {
    // A boot screen that moves on to the menu as soon as it wakes.
    world.registerScene("Boot", [this](Scene& s) {
        GameObject& boot = s.createObject("Boot");
        boot.addComponent<Probe>("Boot");
        // Set after addComponent, which works because objects made in a builder wake only when the
        // builder has returned. The load is therefore requested while the outer loadScene call is
        // still running.
        boot.addComponent<Callbacks>().onAwake = [this] { world.loadScene("Second"); };
    });
    // The outer call still returns Boot, although Second has been requested by then. Boot even
    // gets its start in the next frame before being replaced at the end of it.
    Scene* loaded = world.loadScene("Boot");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Boot");
    EXPECT_EQ(take(), (Events{"Old.onDisable", "Old.onDestroy", "Boot.awake", "Boot.onEnable"}));
    frames(1);
    EXPECT_EQ(world.activeScene()->name(), "Second");
    EXPECT_EQ(take(), (Events{"Boot.start", "Boot.onDisable", "Boot.onDestroy", "New.awake",
                              "New.onEnable"}));
}

TEST_F(SceneLoads, WhatAnUnloadingObjectCreatesGoesWithItsScene) {
    world.registerScene("Crates", [this](Scene& s) {
        s.createObject("Crate").addComponent<Callbacks>().onDestroyed = [this] {
            // Creates an object while its scene is being unloaded. It must not end up in the
            // persistent scene or in the one loaded next, where it would outlive the scene that
            // made it.
            world.createObject("Debris").addComponent<Probe>("Debris");
        };
    });
    world.loadScene("Crates");
    world.loadScene("Second");
    EXPECT_EQ(world.findByName("Debris"), nullptr);
    EXPECT_TRUE(world.persistentScene().roots().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // No Debris entry may appear, not even an awake.
    for (const std::string& e : take()) EXPECT_EQ(e.rfind("Debris", 0), std::string::npos) << e;
}

}  // namespace
}  // namespace sg
