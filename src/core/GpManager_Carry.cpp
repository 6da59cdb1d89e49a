// The hub's operations for carrying boxes: pick-up, the box buttons and highlights.

#include "core/GpManager_Cloth.h"

#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "input/ProductPickUp_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Renderables.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

namespace {
ProductBoxManager_Cloth* boxOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<ProductBoxManager_Cloth>() : nullptr;
}
Animator* animatorOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<Animator>() : nullptr;
}
}  // namespace

void GpManager_Cloth::pickedddd() {
    // The box in view may have gone (thrown away, or never seen): then nothing is picked up.
    // Nor is a thrown box on its way to removal (it would take the guide back a step, then go).
    GameObject* box = currentobject_picked.get();
    if (!box) return;
    ProductPickUp_Cloth* carry = pickedscript.get();
    if (carry && carry->isLeaving(box)) return;
    if (carry) carry->PickUpObject(box);
    CurrenPickBox = box;
    pickupbox = true;
    if (!tutorialFinished()) {
        if (Tutorialobj.size() > 1) {
            setActive(Tutorialobj[0], false);
            setActive(Tutorialobj[1], true);
        }
        UpdateObjective(Objective::FillShelf);
        goToStep(TutorialStep::FillShelf);
    }
    PickUpBox_check();
}

void GpManager_Cloth::pickbasket() {
    GameObject* shelf = currentshelf.get();
    if (ShelfHandler_Cloth* handler = shelf ? shelf->getComponent<ShelfHandler_Cloth>() : nullptr)
        handler->Backtobox();
}

void GpManager_Cloth::PickUpBox_check() {
    ProductBoxManager_Cloth* box = boxOf(CurrenPickBox);
    if (!box) return;
    setActive(CloseBox_, box->boxopen);
    setActive(OpenBox_, !box->boxopen);
}

void GpManager_Cloth::OPenBox() {
    ProductBoxManager_Cloth* box = boxOf(CurrenPickBox);
    if (!box) return;
    if (Animator* a = animatorOf(CurrenPickBox)) a->Play("box OpenAnim", 0);
    box->boxopen = true;
    // During the tutorial an opened box stays open.
    if (tutorialFinished()) setActive(CloseBox_, true);
    setActive(OpenBox_, false);
    AudioManager::play(&AudioManager::errormsg);
}

void GpManager_Cloth::CloseBox() {
    ProductBoxManager_Cloth* box = boxOf(CurrenPickBox);
    if (!box) return;
    if (Animator* a = animatorOf(CurrenPickBox)) a->Play("box OpenAnim close", 0);
    box->boxopen = false;
    setActive(CloseBox_, false);
    setActive(OpenBox_, true);
    AudioManager::play(&AudioManager::errormsg);
}

void GpManager_Cloth::offoutline() {
    for (const auto& s : ShelfManagers)
        if (ShelfHandler_Cloth* shelf = s.get())
            if (Outline* o = shelf->getComponent<Outline>()) o->OutlineWidth = 0;
    setActive(PickUpButton, false);
    setActive(placebutton, false);
    setActive(putbackbutton, false);
    setActive(OpenBox_, false);
    setActive(CloseBox_, false);
    Watchobjects = false;
}

}  // namespace sg
