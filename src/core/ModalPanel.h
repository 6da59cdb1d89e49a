#pragma once
// Marks a panel that takes the player's attention while it is open (the till, the keypad, the
// price panel, the pause menu, the stock store, a dialog, the loading screen): whatever would
// open over it (the timed offer) waits until it closes.

#include <vector>

#include "platform/object/Component.h"

namespace sg {

class ModalPanel : public Behaviour<ModalPanel> {
public:
    SG_COMPONENT(ModalPanel);
    static void describe(ClassBuilder<ModalPanel>& b);

    /// Whether a marked panel is open (active in the loaded scenes).
    static bool anyOpen();

    void onEnable() override;
    void onDisable() override;

private:
    static std::vector<Ref<ModalPanel>>& open();
};

}  // namespace sg
