#pragma once
// A message that hides itself again a moment after it is shown (payment received, checkout
// done, wrong amount).

#include "platform/object/Component.h"

namespace sg {

class MessageTimeout : public Behaviour<MessageTimeout> {
public:
    SG_COMPONENT(MessageTimeout);
    static void describe(ClassBuilder<MessageTimeout>& b);

    float seconds = 1.5f;  ///< how long the message stays

    void hide();

    void onEnable() override;
};

}  // namespace sg
