/*
 * Hands a tap on the offered payment to the counter, one flag choosing the cash or the card side,
 * and then takes the payment object out of view.
 */
#include "checkout/CashReceive_Cloth.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/object/GameObject.h"

namespace sg {

void CashReceive_Cloth::describe(ClassBuilder<CashReceive_Cloth>& b) {
    b.field("cardorcash", &CashReceive_Cloth::cardorcash)
        .method("PickUp_Item", &CashReceive_Cloth::PickUp_Item);
}

void CashReceive_Cloth::PickUp_Item() {
    CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
    if (cardorcash) {
        if (counter) counter->cashpay();
        AudioManager::play(&AudioManager::CardNumber_Enter);
    } else {
        if (counter) counter->carpay();
        AudioManager::play(&AudioManager::picked_);
    }
    // Done last and even without a counter; the object is deactivated, not destroyed.
    if (GameObject* self = gameObject()) self->setActive(false);
}

}  // namespace sg
