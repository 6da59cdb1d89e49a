/*
 * Logs an exception that escapes a routine instead of letting it reach whoever resumed it, and
 * supplies the waits with the current world's frame and time.
 */
#include "platform/time/Routine.h"

#include <exception>

#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace sg {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled so that its type can be told apart.
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("a routine stopped with an exception: ") + e.what());
    } catch (...) {
        log::error("a routine stopped with an unknown exception");
    }
}

namespace routine_detail {
unsigned long long currentFrame() {
    World* w = World::currentOrNull();
    return w ? w->clock().frame : 0;
}
double currentTime() {
    World* w = World::currentOrNull();
    return w ? w->clock().time : 0.0;
}
}  // namespace routine_detail

}  // namespace sg
