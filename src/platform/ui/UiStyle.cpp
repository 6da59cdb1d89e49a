/*
 * Keeps one changeable style and one reference to the focused widget, both shared by the whole
 * program.
 */
#include "platform/ui/UiStyle.h"

#include "platform/object/GameObject.h"

namespace sg::ui {

namespace {
Ref<GameObject> g_focus;
}  // namespace

Style& style() {
    static Style s;
    return s;
}

void setFocus(GameObject* widget) {
    g_focus = Ref<GameObject>(widget);
}

GameObject* focused() {
    return g_focus.get();
}

}  // namespace sg::ui
