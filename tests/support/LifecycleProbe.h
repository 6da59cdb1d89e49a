#pragma once
// Test components that show the frame loop at work: `Probe` writes its lifecycle calls into one
// shared list as "label.hook", `Hook` runs a test's own code in its update.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Component.h"

namespace sg::test {

using Events = std::vector<std::string>;

/// The calls the probes saw, in order (a test clears it where its story starts).
inline Events& events() {
    static Events list;
    return list;
}

/// Writes awake, onEnable, start, onDisable and onDestroy as "label.hook"; update and
/// lateUpdate too when made with `frames`.
struct Probe : Behaviour<Probe> {
    SG_COMPONENT(Probe);
    std::string label;
    bool logFrames = false;

    Probe() = default;
    explicit Probe(std::string l, bool frames = false) : label(std::move(l)), logFrames(frames) {}
    static void describe(ClassBuilder<Probe>& b) { b.field("label", &Probe::label); }

    void note(const char* hook) { events().push_back(label + "." + hook); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        if (logFrames) note("update");
    }
    void lateUpdate() override {
        if (logFrames) note("lateUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

/// Runs a test's own code in update.
struct Hook : Behaviour<Hook> {
    SG_COMPONENT(Hook);
    std::function<void()> onUpdate;
    static void describe(ClassBuilder<Hook>&) {}
    void update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace sg::test
