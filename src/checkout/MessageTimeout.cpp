/*
 * Starts a countdown whenever it is enabled and deactivates its own object when that runs out.
 */
#include "checkout/MessageTimeout.h"

#include "platform/object/GameObject.h"

namespace sg {

void MessageTimeout::describe(ClassBuilder<MessageTimeout>& b) {
    b.field("seconds", &MessageTimeout::seconds).method("hide", &MessageTimeout::hide);
}

void MessageTimeout::onEnable() {
    // Drops a countdown left from an earlier showing, which could hide this one too soon.
    cancelInvoke("hide");
    invoke("hide", seconds);
}

void MessageTimeout::hide() {
    if (GameObject* self = gameObject()) self->setActive(false);
}

}  // namespace sg
