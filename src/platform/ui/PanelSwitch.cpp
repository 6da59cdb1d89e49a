/*
 * Switches one target object on or off through three methods registered by name, so that they can
 * be bound as data. Each does nothing when the target reference yields no object.
 */
#include "platform/ui/PanelSwitch.h"

#include "platform/object/GameObject.h"

namespace sg {

void PanelSwitch::describe(ClassBuilder<PanelSwitch>& b) {
    b.field("target", &PanelSwitch::target)
        .method("Show", &PanelSwitch::Show)
        .method("Hide", &PanelSwitch::Hide)
        .method("Toggle", &PanelSwitch::Toggle);
}

void PanelSwitch::Show() {
    if (GameObject* t = target.get()) t->setActive(true);
}
void PanelSwitch::Hide() {
    if (GameObject* t = target.get()) t->setActive(false);
}
void PanelSwitch::Toggle() {
    if (GameObject* t = target.get()) t->setActive(!t->activeSelf());
}

}  // namespace sg
