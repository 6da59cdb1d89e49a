// The frame loop visits only the components that run (enabled on an active object) and have the
// hook of that pass. A change made earlier in a pass by another component must count for the
// rest of the same pass, as when every component was looked at.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/object/World.h"

namespace sg {
namespace {

std::vector<std::string> g_calls;

/// Notes its hooks.
struct Noted : Behaviour<Noted> {
    SG_COMPONENT(Noted);
    static void describe(ClassBuilder<Noted>&) {}
    void start() override { g_calls.push_back("start"); }
    void update() override { g_calls.push_back("update"); }
    void lateUpdate() override { g_calls.push_back("lateUpdate"); }
    void onEnable() override { g_calls.push_back("onEnable"); }
    void onDisable() override { g_calls.push_back("onDisable"); }
};
/// Only a late hook of its own.
struct LateNoted : Behaviour<LateNoted> {
    SG_COMPONENT(LateNoted);
    static void describe(ClassBuilder<LateNoted>&) {}
    void lateUpdate() override { g_calls.push_back("late only"); }
};
/// Runs a case's change in its update, which comes before the noted one's.
struct Changer : Behaviour<Changer> {
    SG_COMPONENT(Changer);
    std::function<void()> change;
    static void describe(ClassBuilder<Changer>&) {}
    void update() override {
        if (auto fn = std::move(change)) fn();
    }
};

struct Loop {
    World world;
    Changer* changer = nullptr;
    GameObject* holder = nullptr;  // the noted object's parent
    GameObject* noted = nullptr;
    GameObject* off = nullptr;  // an inactive object
    Loop() {
        changer = &world.createObject("Changer").addComponent<Changer>();
        holder = &world.createObject("Holder");
        noted = &holder->createChild("Noted");
        noted->addComponent<Noted>();
        noted->addComponent<LateNoted>();
        off = &world.createObject("Off");
        off->setActive(false);
    }
    Noted& component() { return *noted->getComponent<Noted>(); }
};

struct PassCase {
    const char* name;
    std::function<void(Loop&)> before;  ///< between the first and second frame
    std::function<void(Loop&)> inPass;  ///< in the changer's update of the second frame
    std::vector<std::string> second;    ///< the noted calls of the second frame
};

TEST(FrameLoop, APassSeesChangesMadeEarlierInTheSamePass) {
    using Calls = std::vector<std::string>;
    const PassCase cases[] = {
        {"nothing", nullptr, nullptr, Calls{"update", "lateUpdate", "late only"}},
        {"disabled", nullptr, [](Loop& l) { l.component().setEnabled(false); },
         Calls{"onDisable", "late only"}},
        {"enabled again", [](Loop& l) { l.component().setEnabled(false); },
         [](Loop& l) { l.component().setEnabled(true); },
         Calls{"onEnable", "update", "lateUpdate", "late only"}},
        {"parent deactivated", nullptr, [](Loop& l) { l.holder->setActive(false); },
         Calls{"onDisable"}},
        {"parent activated again", [](Loop& l) { l.holder->setActive(false); },
         [](Loop& l) { l.holder->setActive(true); },
         Calls{"onEnable", "update", "lateUpdate", "late only"}},
        {"moved under an inactive object", nullptr, [](Loop& l) { l.noted->setParent(l.off); },
         Calls{"onDisable"}},
        {"moved out from under an inactive object", [](Loop& l) { l.noted->setParent(l.off); },
         [](Loop& l) { l.noted->setParent(l.holder); },
         Calls{"onEnable", "update", "lateUpdate", "late only"}},
        {"destroyed: runs to the end of the frame", nullptr,
         [](Loop& l) { l.world.destroy(l.noted); },
         Calls{"update", "lateUpdate", "late only", "onDisable"}},
        {"copied: the copy starts next frame", nullptr,
         [](Loop& l) { l.world.instantiate(*l.noted, l.holder); },
         Calls{"onEnable", "update", "lateUpdate", "late only"}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop;
        loop.world.tick(1.0f / 60);
        if (c.before) c.before(loop);
        g_calls.clear();
        if (c.inPass) loop.changer->change = [&] { c.inPass(loop); };
        loop.world.tick(1.0f / 60);
        EXPECT_EQ(g_calls, c.second);
    }
}

}  // namespace
}  // namespace sg
