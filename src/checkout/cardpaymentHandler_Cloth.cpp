/*
 * Gathers key texts into one string, mirrors it on the display and, on confirmation, compares the
 * parsed amount with the counter's bill. A match tells the counter and closes the panel; a
 * mismatch shows a message and keeps the entry for correction.
 */
#include "checkout/cardpaymentHandler_Cloth.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CheckoutMath.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "platform/log/Log.h"

namespace sg {

void cardpaymentHandler_Cloth::describe(ClassBuilder<cardpaymentHandler_Cloth>& b) {
    using K = cardpaymentHandler_Cloth;
    b.field("displaytext", &K::displaytext)
        .required()
        .field("currentinput", &K::currentinput)
        .field("notify_", &K::notify_)
        .required()
        .field("values", &K::values)
        .method("inputnumber", &K::inputnumber)
        .method("clearinput", &K::clearinput)
        .method("checkok", &K::checkok);
}

void cardpaymentHandler_Cloth::inputnumber(const std::string& number) {
    // Keys are appended unchecked; checkok decides whether the whole is a number.
    currentinput += number;
    setText(displaytext, currentinput);
    AudioManager::play(&AudioManager::CardNumber_Enter);
}

void cardpaymentHandler_Cloth::clearinput() {
    currentinput.clear();
    setText(displaytext, currentinput);
    AudioManager::play(&AudioManager::Clear_);
}

void cardpaymentHandler_Cloth::checkok() {
    std::optional<float> entry = parseKeypadAmount(currentinput);
    // An empty entry or "1.2.3" does nothing, and `values` keeps the last amount read.
    if (!entry) return;
    values = *entry;
    CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
    const float bill = counter ? counter->totalbill_ : 0.0f;
    // Both sides get the same rounding, so a bill summed to 8.500001 still equals a typed 8.5.
    d1 = roundHalfEven(static_cast<double>(bill), 1);
    d2 = roundHalfEven(static_cast<double>(values), 1);
    if (d1 == d2) {
        if (counter) counter->paymentsuccess_card();
        // Emptied because the panel is only deactivated and would otherwise reopen with the old
        // entry.
        currentinput.clear();
        setText(displaytext, currentinput);
        if (GameObject* self = gameObject()) self->setActive(false);
        DebugLog("Enter");
    } else {
        setActive(notify_, true);
        AudioManager::play(&AudioManager::errormsg);
    }
}

}  // namespace sg
