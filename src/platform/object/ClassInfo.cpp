/*
 * Runs operations that are stored by name and fed with text. An event raised by a scene control
 * looks each persistent call up in the target's class description, picks the argument text and
 * hands it over, then calls the runtime listeners. The method wrappers built in ClassBuilder turn
 * that text into numbers, flags or strings through the detail functions, which fall back to zero,
 * false or empty text.
 */
#include "platform/object/ClassInfo.h"

#include <cstdint>

#include <charconv>

#include "platform/log/Log.h"
#include "platform/object/Component.h"

namespace sg {

void Event::addCall(Ref<Component> target, std::string method, std::string argument) {
    m_calls.push_back({target, std::move(method), std::move(argument)});
}

void Event::invoke(std::string_view value) const {
    // Copy: a call may change this event (a panel that rewires its own button).
    auto calls = m_calls;
    for (const auto& call : calls) {
        Component* target = call.target.get();
        if (!target) continue;  // the target is gone: nothing to call
        const MethodDesc* m = target->classInfo().method(call.method);
        if (!m) {
            log::warn("event: " + target->classInfo().name + " has no operation '" + call.method +
                      "'");
            continue;
        }
        // With value "0.5", a call without fixed text gets "0.5" and one whose text is "3" gets
        // "3".
        std::string arg = call.argument.empty() ? std::string(value) : call.argument;
        if (m->arity == 0) {
            m->call(*target, {});
        } else {
            m->call(*target, MethodArgs(&arg, 1));
        }
    }
    // Copied only after the persistent calls ran, so a listener they add is still called this
    // time.
    auto listeners = m_listeners;
    for (const auto& l : listeners) l(value);
}

namespace detail {

int32_t parseIntArg(MethodArgs a) {
    if (a.empty()) return 0;
    int32_t v = 0;
    const std::string& s = a[0];
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{}) {
        // "2.5" or "1e20": the nearest whole number that fits, and 0 for no number at all.
        const float f = parseFloatArg(a);
        if (!(f == f)) return 0;
        if (f <= -2147483648.0f) return INT32_MIN;
        // "3000000000" overflows the integer parse and ends here. The bound rounds to 2147483648
        // as a float, so whatever passes it fits the cast.
        if (f >= 2147483647.0f) return INT32_MAX;
        return static_cast<int32_t>(f);
    }
    return v;
}

float parseFloatArg(MethodArgs a) {
    if (a.empty()) return 0.0f;
    float v = 0;
    const std::string& s = a[0];
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} ? v : 0.0f;
}

bool parseBoolArg(MethodArgs a) {
    if (a.empty()) return false;
    return a[0] == "true" || a[0] == "1" || a[0] == "True";
}

std::string stringArg(MethodArgs a) {
    return a.empty() ? std::string{} : a[0];
}

void startRoutineOn(Component& c, Routine r) {
    c.startRoutine(std::move(r));
}

}  // namespace detail
}  // namespace sg
