/*
 * Keeps a shared list of enabled panels that anyOpen searches. onEnable adds a panel and onDisable
 * takes it out.
 */
#include "core/ModalPanel.h"

#include <algorithm>

#include "platform/object/GameObject.h"

namespace sg {

void ModalPanel::describe(ClassBuilder<ModalPanel>&) {}

std::vector<Ref<ModalPanel>>& ModalPanel::open() {
    static std::vector<Ref<ModalPanel>> panels;
    return panels;
}

bool ModalPanel::anyOpen() {
    auto& panels = open();
    // References to destroyed panels go first, so the search below can dereference each entry
    // without a null check.
    std::erase_if(panels, [](const Ref<ModalPanel>& p) { return !p; });
    return std::any_of(panels.begin(), panels.end(), [](const Ref<ModalPanel>& p) {
        const GameObject* o = p->gameObject();
        return o && o->activeInHierarchy();
    });
}

void ModalPanel::onEnable() {
    open().emplace_back(this);
}

void ModalPanel::onDisable() {
    std::erase_if(open(), [this](const Ref<ModalPanel>& p) { return !p || p.get() == this; });
}

}  // namespace sg
