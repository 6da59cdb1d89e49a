/*
 * Holds the one input state of the process, built on first use.
 */
#include "platform/input/InputState.h"

namespace sg::Input {
InputState& state() {
    static InputState s;
    return s;
}
}  // namespace sg::Input
