// Fuzzes the touch action set's definition reader: any text either builds a set or is refused
// with ActionSetError, never anything else. A set that builds is looked through and fed one
// press, move and release, as the player's input does with the game's own definition.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/ActionSet.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

/// Counts what the actions tell their listeners and reads the value each time, as the game does.
struct Listener {
    int calls = 0;
    void heard(const sg::ActionContext& c) {
        ++calls;
        check(std::isfinite(c.readValue<float>()));
        const sg::Vec2 v = c.readValue<sg::Vec2>();
        check(std::isfinite(v.x) && std::isfinite(v.y));
        (void)c.readValue<sg::ControlValue>();
    }
};

void exercise(sg::ActionSet& set) {
    for (sg::Action* a : set.actions()) {
        sg::ActionMap& map = a->map();
        // Names are unique within a map and ids across the set, so each finds its own; a name
        // is looked for first, so an id may find what bears it as a name.
        check(map.findAction(a->name()) == a);
        const sg::Action* byId = map.findAction(a->id());
        check(byId == a || (byId != nullptr && byId->name() == a->id()));
        const sg::ActionMap* mapById = set.findActionMap(map.id());
        check(mapById == &map || (mapById != nullptr && mapById->name() == map.id()));
        check(set.contains(a));
        for (const sg::Binding* b : a->bindings()) check(b->action == a->name());
    }
    for (const sg::Binding* b : set.bindings()) {
        sg::Binding mask;
        mask.id = b->id;
        sg::Action* action = nullptr;
        check(set.findBinding(mask, &action) >= 0 && action != nullptr);
    }
    Listener listener;
    for (sg::Action* a : set.actions())
        for (sg::ActionEvent* e : {&a->started, &a->performed, &a->canceled})
            e->add<&Listener::heard>(&listener);
    set.enable();
    sg::InputState input;
    input.pointerEvents = {{sg::PointerEvent::Press, 0, {10, 20}, false}};
    set.update(input, 0.1);
    input.pointerEvents = {{sg::PointerEvent::Move, 0, {30, 40}, false}};
    set.update(input, 0.2);
    input.pointerEvents = {{sg::PointerEvent::Release, 0, {30, 40}, false}};
    set.update(input, 0.3);
    set.disable();
    // A disabled set delivers nothing.
    const int heard = listener.calls;
    input.pointerEvents = {{sg::PointerEvent::Press, 0, {50, 60}, false}};
    set.update(input, 0.4);
    check(listener.calls == heard);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (sg::log::setLevel(sg::LogLevel::Off), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto set = sg::ActionSet::fromJson(text);
        check(set != nullptr);
        exercise(*set);
    } catch (const sg::ActionSetError&) {
        // A definition that cannot be built: refused, as the game expects.
    }
    return 0;
}
