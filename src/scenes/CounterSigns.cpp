#include "scenes/CounterSigns.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/cardpaymentHandler_Cloth.h"
#include "frontend/RightWrongSign.h"
#include "scenes/SceneKit.h"

namespace sg {

namespace {

/// A fixed sign in front of the first text of a message panel.
void signMessage(const Ref<GameObject>& message, RightWrongSign::State state) {
    GameObject* m = message.get();
    Text* t = m ? m->getComponentInChildren<Text>() : nullptr;
    if (!t) return;
    auto& sign = t->gameObject()->addComponent<RightWrongSign>();
    sign.text = t;
    sign.state = state;
}

}  // namespace

void addCounterSigns(CashCounterHandler_Cloth& counter) {
    // The change given: a badge left of the amount, from its green or red.
    if (Text* given = counter.Givencash_txt.get()) {
        GameObject* row = given->gameObject()->parent();
        if (row) {
            // A disc in the state's colour with the sign in white on it.
            GameObject& disc =
                panel(*row, "SignDisc", anchor::Right, {-156, 0}, {34, 34}, palette::kRed, 17);
            Text& badge =
                label(disc, "Sign", "", anchor::Center, {0, 1}, {34, 34}, 24, palette::kText);
            disc.setActive(false);
            auto& sign = given->gameObject()->addComponent<RightWrongSign>();
            sign.text = given;
            sign.badge = &badge;
            sign.disc = &disc;
        }
    }
    signMessage(counter.paymentsuccess_msg, RightWrongSign::Right);
    if (GameObject* pad = counter.CardPaymentPanel.get())
        if (auto* keypad = pad->getComponent<cardpaymentHandler_Cloth>())
            signMessage(keypad->notify_, RightWrongSign::Wrong);
}

}  // namespace sg
