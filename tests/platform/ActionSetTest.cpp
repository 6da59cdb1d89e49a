// Touch actions: the game's embedded action set, malformed definitions, lookups, the primary
// touch feed (press, move, release, fingers the UI took), enabling and disabling, and listener
// registration through the wrapper.

#include "platform/input/ActionSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/PlayerInput1.h"
#include "platform/input/InputState.h"

namespace sg {
namespace {

using Log = std::vector<std::string>;

// Gives each phase the word used in the log lines. A phase outside the three named ones, such as
// Waiting, becomes "other", so an unexpected notification still shows up in a log and fails the
// comparison.
std::string phaseName(ActionPhase p) {
    switch (p) {
        case ActionPhase::Started:
            return "started";
        case ActionPhase::Performed:
            return "performed";
        case ActionPhase::Canceled:
            return "canceled";
        default:
            return "other";
    }
}

// Writes down each notification of the three touch actions as "Action phase".
struct Recorder : PlayerInput1::ITouchActions {
    // Holds the lines in order of arrival across all three actions. Tests compare the whole
    // vector, so order and absence are checked too, and they clear it between steps.
    Log log;
    Vec2 pressAt{-1, -1};  ///< TouchPosition as read when TouchPress started
    // Set only where pressAt is wanted. While it is null, a press is logged and pressAt keeps {-1,
    // -1}.
    PlayerInput1* input = nullptr;
    void note(const ActionContext& c) {
        log.push_back(c.action().name() + " " + phaseName(c.phase()));
    }
    void OnTouchInput(const ActionContext& c) override { note(c); }
    void OnTouchPress(const ActionContext& c) override {
        note(c);
        // The position is read from inside the notification, not after the frame, which shows
        // whether TouchPosition was brought up to date before TouchPress was announced. The
        // started() check keeps later phases of the press from overwriting it.
        if (c.started() && input) pressAt = input->Touch().TouchPosition()->readValue<Vec2>();
    }
    void OnTouchPosition(const ActionContext& c) override { note(c); }
};

/// Feeds a list of pointer events as one frame.
void feed(ActionSet& set, std::vector<PointerEvent> events) {
    // All events of one call go into a single update. A test that needs a press and its release in
    // different frames has to call this twice.
    InputState in;
    in.pointerEvents = std::move(events);
    set.update(in);
}

// The default id 0 makes repeated calls speak of the same finger; tests with several fingers pass
// their own ids. With overUi set, the press counts as taken by the UI.
PointerEvent press(Vec2 p, int32_t id = 0, bool overUi = false) {
    return {PointerEvent::Press, id, p, overUi};
}
PointerEvent move(Vec2 p, int32_t id = 0) {
    return {PointerEvent::Move, id, p, false};
}
PointerEvent release(Vec2 p, int32_t id = 0) {
    return {PointerEvent::Release, id, p, false};
}

// Gives each test its own wrapper with one recorder attached. The recorder gets its input pointer
// and is registered before Enable(), so nothing the set reports from then on is missed.
class TouchSet : public ::testing::Test {
protected:
    TouchSet() {
        rec.input = &input;
        input.Touch().AddCallbacks(&rec);
        input.Enable();
    }
    // Events are fed straight into the set that the wrapper holds, and the notifications come back
    // through the wrapper's listeners.
    ActionSet& set() { return *input.asset; }
    PlayerInput1 input;
    Recorder rec;
};

TEST(EmbeddedTouchSet, HoldsTheTouchMapWithItsThreeActionsAndBindings) {
    auto set = ActionSet::fromJson(PlayerInput1::definition());
    EXPECT_EQ(set->name(), "PlayerInput 1");
    // A fatal check, because the next line indexes the first map.
    ASSERT_EQ(set->maps().size(), 1u);
    const ActionMap& touch = *set->maps()[0];
    EXPECT_EQ(touch.name(), "Touch");
    EXPECT_TRUE(set->controlSchemes().empty());

    struct Expected {
        const char* name;
        ActionType type;
        const char* control;
        const char* interactions;
        const char* path;
    };
    const Expected expected[] = {
        {"TouchInput", ActionType::PassThrough, "", "", "<Touchscreen>/primaryTouch"},
        {"TouchPress", ActionType::Button, "Button", "Press(behavior=2)",
         "<Touchscreen>/primaryTouch/press"},
        {"TouchPosition", ActionType::PassThrough, "Vector2", "",
         "<Touchscreen>/primaryTouch/position"},
    };
    ASSERT_EQ(touch.actions().size(), 3u);
    // Starts with the map's id; the loop adds one action id and one binding id per action. 1 + 3 +
    // 3 gives the 7 expected below, and a repeated id would make the set smaller.
    std::set<std::string> ids{touch.id()};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Action& a = *touch.actions()[i];
        EXPECT_EQ(a.name(), expected[i].name);
        EXPECT_EQ(a.type(), expected[i].type);
        EXPECT_EQ(a.expectedControlType(), expected[i].control);
        EXPECT_EQ(a.interactions(), expected[i].interactions);
        EXPECT_FALSE(a.initialStateCheck());
        // 36 characters is the usual text form of a GUID without braces: 32 hex digits and 4
        // hyphens.
        EXPECT_EQ(a.id().size(), 36u);
        ids.insert(a.id());
        auto bindings = a.bindings();
        ASSERT_EQ(bindings.size(), 1u);
        EXPECT_EQ(bindings[0]->path, expected[i].path);
        EXPECT_TRUE(bindings[0]->processors.empty());
        EXPECT_TRUE(bindings[0]->groups.empty());
        EXPECT_FALSE(bindings[0]->isComposite);
        ids.insert(bindings[0]->id);
    }
    EXPECT_EQ(ids.size(), 7u) << "map, action and binding ids are all different";
    EXPECT_EQ(set->bindings().size(), 3u);
}

TEST(ActionSetDefinition, MalformedDefinitionsAreRejected) {
    // The well-formed action that the cases build on. Its id "a1" is what the two "id used twice"
    // cases collide with.
    const std::string action = R"({"name":"Tap","type":"Button","id":"a1"})";
    // Splices raw JSON text into the two arrays of an otherwise complete set. A case with several
    // entries has to put the commas between them itself.
    auto withMap = [](const std::string& actions, const std::string& bindings) {
        return R"({"name":"S","maps":[{"name":"M","id":"m1","actions":[)" + actions +
               R"(],"bindings":[)" + bindings + "]}]}";
    };
    // Each case is meant to break one rule only. The repeated action uses ids "a1" and "a2", so
    // just the name collides, while the repeated id sits on a binding to an existing action, so
    // just the id collides.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"name\": "},
        {"no set name", R"({"maps":[]})"},
        {"map without id", R"({"name":"S","maps":[{"name":"M"}]})"},
        {"unknown action type", withMap(R"({"name":"Tap","type":"Toggle","id":"a1"})", "")},
        {"action without id", withMap(R"({"name":"Tap","type":"Button"})", "")},
        {"same action twice",
         withMap(action + "," + R"({"name":"Tap","type":"Button","id":"a2"})", "")},
        {"id used twice",
         withMap(action, R"({"id":"a1","path":"<Pointer>/press","action":"Tap"})")},
        {"id used twice, once in braces",
         withMap(action, R"({"id":"{a1}","path":"<Pointer>/press","action":"Tap"})")},
        {"binding to a missing action",
         withMap(action, R"({"id":"b1","path":"<Pointer>/press","action":"Hold"})")},
        {"binding without path", withMap(action, R"({"id":"b1","action":"Tap"})")},
        {"composite binding",
         withMap(action, R"({"id":"b1","path":"2DVector","action":"Tap","isComposite":true})")},
        {"unknown interaction",
         withMap(R"j({"name":"Tap","type":"Button","id":"a1","interactions":"Hold(duration=1)"})j",
                 "")},
        {"flag that is not a flag",
         withMap(R"({"name":"Tap","type":"Button","id":"a1","initialStateCheck":"no"})", "")},
    };
    for (const auto& [what, json] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(ActionSet::fromJson(json), ActionSetError);
    }
    // The counter-check: the same helper with the good action loads, so the errors above come from
    // the defect in each case and not from the text around it.
    EXPECT_NO_THROW(ActionSet::fromJson(withMap(action, "")));
}

// Found by fuzzing: a map, action or binding whose id the definition writes in braces could not
// be found by that id at all, since only the id asked for had its braces taken off.
TEST(ActionSetDefinition, IdsWrittenInBracesAreFoundWithOrWithoutThem) {
    auto set = ActionSet::fromJson(
        R"({"name":"S","maps":[{"name":"M","id":"{m1}",
            "actions":[{"name":"Tap","type":"Button","id":"{a1}"}],
            "bindings":[{"id":"{b1}","path":"<Pointer>/press","action":"Tap"}]}]})");
    // Plain pointers into the set, usable as long as the set lives. Comparing them shows that a
    // lookup returns the very same object, not an equal one.
    ActionMap* map = set->maps()[0].get();
    Action* tap = map->actions()[0].get();
    for (const char* id : {"{m1}", "m1"}) EXPECT_EQ(set->findActionMap(id), map) << id;
    for (const char* id : {"{a1}", "a1"}) {
        EXPECT_EQ(map->findAction(id), tap) << id;
        EXPECT_EQ(set->findAction(id), tap) << id;
    }
    // A mask with only its id filled in selects by id alone. The result is the binding's index, 0
    // for the single binding here, and the action it belongs to comes back through the second
    // argument.
    for (const char* id : {"{b1}", "b1"}) {
        Binding mask;
        mask.id = id;
        Action* found = nullptr;
        EXPECT_EQ(set->findBinding(mask, &found), 0) << id;
        EXPECT_EQ(found, tap) << id;
    }
}

TEST_F(TouchSet, LookupsFindByNameOrIdAndFailLoudlyWhenAsked) {
    Action* press = input.Touch().TouchPress();
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(input.FindAction("TouchPress"), press);
    // A name may be qualified as map/action. The map part counts: "Walk/TouchPress" below finds
    // nothing although TouchPress exists.
    EXPECT_EQ(input.FindAction("Touch/TouchPress"), press);
    EXPECT_EQ(input.FindAction(press->id()), press);
    EXPECT_EQ(input.FindAction("{" + press->id() + "}"), press);
    EXPECT_TRUE(input.Contains(press));
    EXPECT_EQ(input.GetEnumerator().size(), 3u);

    EXPECT_EQ(input.FindAction("TouchHold"), nullptr);
    EXPECT_EQ(input.FindAction("Walk/TouchPress"), nullptr);
    // The second argument turns a miss from a null result into an exception, for the wrapper, the
    // set and the map alike.
    EXPECT_THROW(input.FindAction("TouchHold", true), ActionSetError);
    EXPECT_THROW(set().findActionMap("Walk", true), ActionSetError);
    EXPECT_THROW(set().maps()[0]->findAction("TouchHold", true), ActionSetError);

    Action* found = nullptr;
    Binding mask;
    mask.path = "<Touchscreen>/primaryTouch/position";
    // Indexes count from 0 over the set's bindings, so the third one, for TouchPosition, is 2.
    EXPECT_EQ(input.FindBinding(mask, &found), 2);
    EXPECT_EQ(found, input.Touch().TouchPosition());
    mask.path = "<Keyboard>/e";
    // found still points to TouchPosition from the lookup before, so the null below shows that a
    // miss clears it as well as returning -1.
    EXPECT_EQ(input.FindBinding(mask, &found), -1);
    EXPECT_EQ(found, nullptr);

    // Mask and devices are stored as given.
    input.setDevices(std::vector<std::string>{"Touchscreen"});
    ASSERT_TRUE(input.devices().has_value());
    EXPECT_EQ(input.devices()->front(), "Touchscreen");
    EXPECT_FALSE(input.bindingMask().has_value());
}

TEST_F(TouchSet, APressStartsAndPerformsAtItsPointAndTheReleaseCancels) {
    feed(set(), {press({100, 200})});
    // The order matters to listeners: the position comes first and the press last, so a handler of
    // TouchPress started can already read where the finger is. The button starts and performs
    // within the same frame.
    EXPECT_EQ(rec.log, (Log{"TouchPosition performed", "TouchInput performed", "TouchPress started",
                            "TouchPress performed"}));
    EXPECT_EQ(rec.pressAt, (Vec2{100, 200}));
    EXPECT_EQ(input.Touch().TouchPress()->readValue<float>(), 1.0f);

    rec.log.clear();
    feed(set(), {move({110, 190})});
    // A move while the finger is down gives no new TouchPress phase; the press stays under way
    // until the release.
    EXPECT_EQ(rec.log, (Log{"TouchPosition performed", "TouchInput performed"}));
    EXPECT_EQ(input.Touch().TouchPosition()->readValue<Vec2>(), (Vec2{110, 190}));

    rec.log.clear();
    feed(set(), {release({110, 190})});
    EXPECT_EQ(rec.log, (Log{"TouchInput performed", "TouchPress canceled"}));
    // Canceled is only passed through during the notification. Afterwards the action rests in
    // Waiting, ready for the next press.
    EXPECT_EQ(input.Touch().TouchPress()->phase(), ActionPhase::Waiting);
}

TEST_F(TouchSet, OnlyThePrimaryTouchDrivesTheActions) {
    struct Case {
        const char* what;
        std::vector<PointerEvent> events;
        int presses;  ///< TouchPress started
        int cancels;  ///< TouchPress canceled
    };
    // The expected numbers are starts, then cancels. In the lost-release case both presses carry
    // id 0: the first starts, the second cancels it and starts again, which makes 2 and 1. With a
    // second finger, the press of id 2 is ignored while id 1 is down, which leaves 1 and 0.
    const Case cases[] = {
        {"a press the UI took is not a touch", {press({5, 5}, 0, true)}, 0, 0},
        {"a second finger while the first is down", {press({5, 5}, 1), press({9, 9}, 2)}, 1, 0},
        {"the second finger lifting",
         {press({5, 5}, 1), press({9, 9}, 2), release({9, 9}, 2)},
         1,
         0},
        {"a finger after the first lifted",
         {press({5, 5}, 1), release({5, 5}, 1), press({9, 9}, 2)},
         2,
         1},
        {"a finger on the UI, then one on the world",
         {press({5, 5}, 1, true), press({9, 9}, 2)},
         1,
         0},
        {"a press of the held pointer (its release was lost)",
         {press({5, 5}), press({9, 9})},
         2,
         1},
        {"moves of another finger", {press({5, 5}, 1), move({50, 50}, 2)}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, since several cases end with a finger still down, and that
        // finger would remain the primary touch for the next one.
        PlayerInput1 fresh;
        Recorder r;
        fresh.Touch().AddCallbacks(&r);
        fresh.Enable();
        feed(*fresh.asset, c.events);
        int presses = 0, cancels = 0;
        for (const std::string& line : r.log) {
            // The comparison adds 1 or 0, so other lines in the log do not count.
            presses += line == "TouchPress started";
            cancels += line == "TouchPress canceled";
        }
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(cancels, c.cancels);
    }
    // The moving finger that is not primary leaves the position alone.
    PlayerInput1 fresh;
    fresh.Enable();
    // No recorder is needed here, as the value is read from the action itself. It stays at the
    // first finger's {5, 5} and never becomes {50, 50}.
    feed(*fresh.asset, {press({5, 5}, 1), move({50, 50}, 2)});
    EXPECT_EQ(fresh.Touch().TouchPosition()->readValue<Vec2>(), (Vec2{5, 5}));
}

TEST_F(TouchSet, ADisabledSetDeliversNothingAndDisablingCancelsAPressUnderWay) {
    input.Disable();
    feed(set(), {press({10, 10})});
    EXPECT_TRUE(rec.log.empty());
    // The release is fed while the set is still disabled, so no finger is left down when it is
    // enabled again.
    feed(set(), {release({10, 10})});
    EXPECT_TRUE(rec.log.empty());

    input.Enable();
    feed(set(), {press({12, 12})});
    // Drops the lines of the press, so the comparison below sees only what Disable() itself
    // reports, without another frame being fed.
    rec.log.clear();
    input.Disable();
    // Cancels come in the order the actions are defined, not in the order a press notifies them.
    EXPECT_EQ(rec.log,
              (Log{"TouchInput canceled", "TouchPress canceled", "TouchPosition canceled"}));
    EXPECT_FALSE(input.Touch().enabled());

    // Enabled again while the finger is still down: its release is not a press that ended.
    rec.log.clear();
    input.Enable();
    feed(set(), {release({12, 12})});
    // TouchPress lost its press when the set was disabled, so the release has nothing to cancel.
    // TouchInput passes every change through and still reports.
    EXPECT_EQ(rec.log, (Log{"TouchInput performed"}));

    // The map alone works the same way.
    input.Touch().Disable();
    EXPECT_EQ(rec.log.back(), "TouchInput canceled");
    rec.log.clear();
    feed(set(), {press({20, 20})});
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(TouchSet, CallbacksRegisterOnceAndComeOffAsAsked) {
    // Counts the press starts that one recorder sees. The release brings the finger up again, so
    // the next call begins with a new press; the log is cleared first so that earlier calls do not
    // count.
    auto pressStarts = [&](Recorder& r) {
        r.log.clear();
        feed(set(), {press({1, 1})});
        feed(set(), {release({1, 1})});
        int n = 0;
        for (const std::string& line : r.log) n += line == "TouchPress started";
        return n;
    };
    auto touch = input.Touch();
    touch.AddCallbacks(&rec);  // already there
    touch.AddCallbacks(nullptr);
    EXPECT_EQ(input.listenerCount(), 1u);
    EXPECT_EQ(pressStarts(rec), 1);
    // Looks at the action itself, since a listener could be listed once and still be hooked up
    // twice.
    EXPECT_EQ(input.Touch().TouchPress()->started.size(), 1u);

    Recorder other;
    touch.RemoveCallbacks(&other);  // never added: nothing happens
    EXPECT_EQ(pressStarts(rec), 1);

    // Replaces whatever was registered: the old recorder falls silent and the list still holds one
    // entry.
    touch.SetCallbacks(&other);
    EXPECT_EQ(input.listenerCount(), 1u);
    EXPECT_EQ(pressStarts(rec), 0);
    EXPECT_EQ(pressStarts(other), 1);

    touch.UnregisterCallbacks(&other);  // off the actions, still in the list
    EXPECT_EQ(input.listenerCount(), 1u);
    EXPECT_EQ(pressStarts(other), 0);

    // At this point the list still holds the other recorder, so removing this one again does not
    // empty it. SetCallbacks(nullptr) below does.
    touch.AddCallbacks(&rec);
    touch.RemoveCallbacks(&rec);
    EXPECT_EQ(pressStarts(rec), 0);
    touch.SetCallbacks(nullptr);
    EXPECT_EQ(input.listenerCount(), 0u);
    // An empty list is not enough; no handler may be left on any phase of any action.
    for (Action* a : input.GetEnumerator()) {
        EXPECT_EQ(a->started.size(), 0u);
        EXPECT_EQ(a->performed.size(), 0u);
        EXPECT_EQ(a->canceled.size(), 0u);
    }
}

// A listener that leaves during its own notification is not called again; the others still are.
struct Leaver {
    ActionEvent* event = nullptr;
    int calls = 0;
    void on(const ActionContext&) {
        ++calls;
        // Takes itself off while the event is still going through its listeners, which is the
        // situation under test.
        event->remove<&Leaver::on>(this);
    }
};

TEST_F(TouchSet, AListenerMayLeaveWhileItIsCalled) {
    ActionEvent& started = input.Touch().TouchPress()->started;
    Leaver a{&started}, b{&started};
    started.add<&Leaver::on>(&a);
    started.add<&Leaver::on>(&b);
    // Two presses in one frame give two starts. The first reaches both leavers, so b is not
    // skipped when a goes; the second reaches neither, so both counts stay at 1.
    feed(set(), {press({1, 1}), release({1, 1}), press({1, 1})});
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(started.size(), 1u);  // the recorder
}

TEST(ActionSetFeed, PressInteractionsAndValueActionsFollowTheirRules) {
    // Three kinds of action on the same finger: a button with the behavior=1 press interaction, a
    // button without one, and a Value action. Three different press paths all answer to the one
    // touch.
    const char* json = R"j({"name":"S","maps":[{"name":"M","id":"m","actions":[
        {"name":"OnRelease","type":"Button","id":"a1","interactions":"Press(behavior=1)"},
        {"name":"Plain","type":"Button","id":"a2"},
        {"name":"Held","type":"Value","id":"a3","expectedControlType":"Button"}],
      "bindings":[
        {"id":"b1","path":"<Pointer>/press","action":"OnRelease"},
        {"id":"b2","path":"<Touchscreen>/press","action":"Plain"},
        {"id":"b3","path":"<Touchscreen>/primaryTouch/press","action":"Held"},
        {"id":"b4","path":"<Gamepad>/buttonSouth","action":"Plain"}]}]})j";
    auto set = ActionSet::fromJson(json);
    Log log;
    struct Ctx {
        Log* log;
    } ctx{&log};
    // Captures nothing, so it can be handed over as a plain function; the log reaches it through
    // the untyped target pointer, which must be the Ctx registered with it.
    auto fn = [](void* t, const ActionContext& c) {
        static_cast<Ctx*>(t)->log->push_back(c.action().name() + " " + phaseName(c.phase()));
    };
    for (Action* a : set->actions()) {
        a->started.add(&ctx, fn);
        a->performed.add(&ctx, fn);
        a->canceled.add(&ctx, fn);
    }
    set->enable();
    feed(*set, {press({3, 3})});
    // With behavior=1 the press only starts OnRelease, and its performed waits for the release.
    // The other two perform at once.
    EXPECT_EQ(log, (Log{"OnRelease started", "Plain started", "Plain performed", "Held started",
                        "Held performed"}));
    log.clear();
    feed(*set, {release({3, 3})});
    // OnRelease ends with performed and no cancel, whereas the release cancels the two that
    // performed on the press.
    EXPECT_EQ(log, (Log{"OnRelease performed", "Plain canceled", "Held canceled"}));
}

}  // namespace
}  // namespace sg
