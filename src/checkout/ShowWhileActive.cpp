/*
 * Copies one object's active state onto another at each late update.
 */
#include "checkout/ShowWhileActive.h"

#include "platform/object/GameObject.h"

namespace sg {

void ShowWhileActive::describe(ClassBuilder<ShowWhileActive>& b) {
    b.field("watched", &ShowWhileActive::watched)
        .required()
        .field("target", &ShowWhileActive::target)
        .required();
}

void ShowWhileActive::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    GameObject* w = watched.get();
    // A watched object that is gone counts as inactive, so the target is hidden.
    const bool show = w && w->activeInHierarchy();
    if (t->activeSelf() != show) t->setActive(show);
}

}  // namespace sg
