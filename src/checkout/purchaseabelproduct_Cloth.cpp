/*
 * Bills a tapped item at the counter and then removes it in step with the bag's animation.
 * PickUp_Item does the billing once and starts desobj, which plays the bag and destroys the item
 * after its waits. The other way out, movement, queues waiedd, which destroys the item without
 * billing it.
 */
#include "checkout/purchaseabelproduct_Cloth.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CheckoutMath.h"
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {

namespace {

void playOnBag(const Ref<GameObject>& bag, const char* state) {
    if (GameObject* b = bag.get())
        if (Animator* anim = b->getComponent<Animator>()) anim->Play(state);
}

}  // namespace

void purchaseabelproduct_Cloth::describe(ClassBuilder<purchaseabelproduct_Cloth>& b) {
    using P = purchaseabelproduct_Cloth;
    b.field("itemprices", &P::itemprices)
        .required()
        .field("transform_", &P::transform_)
        .field("movepos", &P::movepos)
        .method("PickUp_Item", &P::PickUp_Item)
        .method("waiedd", &P::waiedd);
}

void purchaseabelproduct_Cloth::PickUp_Item() {
    const bool finished = tutorialFinished();
    const bool behindCounter = keys::counterTaken.get() == 1 && finished;
    // After the tutorial a tap counts only behind the counter; during it the counter key does not
    // matter.
    if (!behindCounter && finished) return;
    // An item goes into the bag once: a second tap while it is on its way bills nothing more.
    if (m_scanned) return;
    m_scanned = true;

    if (CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get()) {
        if (ProductPriceHandler_Cloth* price = itemprices.get())
            counter->totalbill_ += price->SetOwn_Price;
        setText(counter->TotalCash_txt, billText(counter->totalbill_));
        // Comes after the total is updated, and runs even for an item without a price record,
        // which adds nothing.
        counter->checked_picked();
    }
    if (GameObject* self = gameObject())
        if (Animator* anim = self->getComponent<Animator>()) {
            // Switched on before Play in case the animator was off until now.
            anim->setEnabled(true);
            anim->Play("scan");
        }
    startRoutine(desobj());
    AudioManager::play(&AudioManager::picked_);
    // Only scans made during the tutorial are counted here.
    if (!finished)
        if (GpManager_Cloth* gm = GpManager_Cloth::instance.get()) ++gm->totalProducts_buy;
}

Routine purchaseabelproduct_Cloth::desobj() {
    CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
    // Kept as a Ref across the waits, so playOnBag looks the bag up again each time; without a bag
    // the item still goes.
    Ref<GameObject> bag = counter ? counter->bagIncashCounter : Ref<GameObject>{};
    playOnBag(bag, "open");
    co_await WaitSeconds{kBagOpenSeconds};
    playOnBag(bag, "close");
    co_await WaitSeconds{kBagCloseSeconds};
    // Reached about 1 second after the tap: 0.8 with the bag open and 0.2 after it closes.
    World::current().destroy(gameObject());
}

void purchaseabelproduct_Cloth::movement(bool valuess, GameObject* saved) {
    transform_ = valuess;
    movepos = Ref<GameObject>(saved);
    // Queued whatever `valuess` is; the flag only decides whether update goes on queueing.
    invoke("waiedd", 1.0f);
}

// While armed, each frame makes another delayed removal; the first one made takes the item.
void purchaseabelproduct_Cloth::moveto(GameObject*) {
    invoke("waiedd", 1.0f);
}

void purchaseabelproduct_Cloth::waiedd() {
    // Disarms update, so it queues no more removals.
    transform_ = false;
    World::current().destroy(gameObject());
}

void purchaseabelproduct_Cloth::update() {
    if (transform_) moveto(gameObject());
}

}  // namespace sg
