/*
 * Answers a tap on an armed price tag by showing the hub's price panel, calling its SaveShelf_ and
 * playing a sound.
 */
#include "store/ItemPriceManager_Cloth.h"

#include "core/GpManager_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/object/GameObject.h"

namespace sg {

void ItemPriceManager_Cloth::describe(ClassBuilder<ItemPriceManager_Cloth>& b) {
    b.field("intract_", &ItemPriceManager_Cloth::intract_)
        .method("IntractWith_", &ItemPriceManager_Cloth::IntractWith_);
}

void ItemPriceManager_Cloth::IntractWith_() {
    if (!intract_) return;
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    // A missing panel skips only the opening; SaveShelf_ and the sound still run.
    if (GameObject* panel = gm->SetItemPrice_Panel.get()) panel->setActive(true);
    gm->SaveShelf_();
    AudioManager::play(&AudioManager::picked_);
}

}  // namespace sg
