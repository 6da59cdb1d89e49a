#pragma once
// A control helper: shows, hides or toggles one object (a panel), for buttons that only open
// or close something.

#include "platform/object/Component.h"

namespace sg {

class GameObject;

class PanelSwitch : public Behaviour<PanelSwitch> {
public:
    SG_COMPONENT(PanelSwitch);
    static void describe(ClassBuilder<PanelSwitch>& b);

    Ref<GameObject> target;

    void Show();
    void Hide();
    void Toggle();
};

}  // namespace sg
