#pragma once
// The bonus: one dollar added to the cash each time its operation is called (bound to the bonus
// panel's control).

#include "platform/object/Component.h"

namespace sg {

class Events_Handler : public Behaviour<Events_Handler> {
public:
    SG_COMPONENT(Events_Handler);
    static void describe(ClassBuilder<Events_Handler>& b);

    void cashupdate_bouns();
};

}  // namespace sg
