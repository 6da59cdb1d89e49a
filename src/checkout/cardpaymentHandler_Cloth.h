#pragma once
// The keypad of the counter's card panel: the player types the bill and confirms; an entry that
// matches the bill at one decimal completes the card payment.

#include <string>

#include "platform/object/Component.h"

namespace sg {

class Text;

class cardpaymentHandler_Cloth : public Behaviour<cardpaymentHandler_Cloth> {
public:
    SG_COMPONENT(cardpaymentHandler_Cloth);
    static void describe(ClassBuilder<cardpaymentHandler_Cloth>& b);

    Ref<Text> displaytext;     ///< the entry as typed
    std::string currentinput;  ///< the texts of the keys pressed, in order
    Ref<GameObject> notify_;   ///< the wrong-amount message
    float values = 0.0f;       ///< the entry read at the last confirmation
    double d1 = 0.0;           ///< the bill at one decimal, at the last confirmation
    double d2 = 0.0;           ///< the entry at one decimal, at the last confirmation

    /// A key: `number` is its text, a digit or the decimal point.
    void inputnumber(const std::string& number);
    void clearinput();
    void checkok();
};

}  // namespace sg
