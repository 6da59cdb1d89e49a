/*
 * Runs the open/closed sign at the store's door. start copies the hub's Shopopen onto the sign;
 * from then on a tap goes through IntractWith_, which changes the faces, checkvalues and Shopopen
 * together so that they agree. During the tutorial a tap counts at the OpenStore step alone and
 * can only open the store; afterwards it toggles between open and closed. Each accepted tap also
 * calls the customer spawner, which reads Shopopen itself.
 */
#include "core/ShopOpen_Close.h"
#include "core/RefOps.h"

#include "core/GpManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"

namespace sg {

namespace {

void setHint(GpManager_Cloth& gm, size_t index, bool on) {
    if (index < gm.Tutorialobj.size()) setActive(gm.Tutorialobj[index], on);
}

void callCustomers() {
    if (CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get())
        spawner->OnCustomers();
}

}  // namespace

void ShopOpen_Close::describe(ClassBuilder<ShopOpen_Close>& b) {
    b.field("OPentxt", &ShopOpen_Close::OPentxt)
        .required()
        .field("CloseText", &ShopOpen_Close::CloseText)
        .required()
        .field("PlayAnimations", &ShopOpen_Close::PlayAnimations)
        .required()
        .field("checkvalues", &ShopOpen_Close::checkvalues)
        .method("IntractWith_", &ShopOpen_Close::IntractWith_)
        .method("wait_call", &ShopOpen_Close::wait_call);
}

void ShopOpen_Close::showFaces(bool open) {
    setActive(CloseText, !open);
    setActive(OPentxt, open);
    checkvalues = open;
}

void ShopOpen_Close::flip() {
    if (Animator* anim = PlayAnimations.get()) anim->Play("shopopen_close");
}

// The hub's enable step has already decided whether the store opens; the sign shows it.
void ShopOpen_Close::start() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    showFaces(gm && gm->Shopopen);
    if (gm) gm->Shopopen = checkvalues;
}

void ShopOpen_Close::IntractWith_() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    const bool finished = tutorialFinished();
    if (gm->atStep(TutorialStep::OpenStore) && !finished) {
        // The tutorial opens the store here; the open state is stored when the tutorial ends.
        showFaces(true);
        flip();
        // Set before callCustomers, because OnCustomers reads Shopopen and starts no spawning
        // while it is false.
        gm->Shopopen = true;
        setHint(*gm, 3, false);
        setHint(*gm, 4, true);
        gm->UpdateObjective(Objective::TakeCounter);
        callCustomers();
        gm->goToStep(TutorialStep::TakeCounter);
        AudioManager::play(&AudioManager::CardNumber_Enter);
    } else if (finished) {
        flip();
        // checkvalues still holds the state before this tap: a sign showing closed (false) gives
        // open = true, so the open face goes on and "true" is stored.
        const bool open = !checkvalues;
        showFaces(open);
        gm->Shopopen = open;
        keys::storeOpen.set(open ? "true" : "false");
        AudioManager::play(&AudioManager::CardNumber_Enter);
        // Called on closing too: OnCustomers then finds Shopopen false and, with the tutorial
        // finished, does nothing.
        callCustomers();
    }
}

void ShopOpen_Close::wait_call() {
    IntractWith_();
}

}  // namespace sg
