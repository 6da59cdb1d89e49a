#pragma once
// The price panel's Done control. In the tutorial's price step the panel is there to move the
// slider: Done before a move keeps it open and says so on the panel; otherwise Done closes it.

#include "platform/object/Component.h"

namespace sg {

class GameObject;

class PricePanelDone : public Behaviour<PricePanelDone> {
public:
    SG_COMPONENT(PricePanelDone);
    static void describe(ClassBuilder<PricePanelDone>& b);

    Ref<GameObject> panel;  ///< the price panel
    Ref<GameObject> hint;   ///< on the panel: move the slider first

    void Done();
    /// The slider was moved: the panel no longer asks for it.
    void Moved();
};

}  // namespace sg
