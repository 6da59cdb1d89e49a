#pragma once
// Small null-safe steps on weak references that the game's components share: a reference whose
// object is gone (or was never set) is skipped.

#include <string>

#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace sg {

inline void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}

inline void setText(const Ref<Text>& t, std::string s) {
    if (Text* p = t.get()) p->text = std::move(s);
}

/// The tutorial is over once "guideplayer" is stored as 1.
inline bool tutorialFinished() {
    return keys::tutorialDone.get() != 0;
}

}  // namespace sg
