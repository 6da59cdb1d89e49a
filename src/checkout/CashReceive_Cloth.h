#pragma once
// The payment a customer holds out at the counter: a tap takes it and opens the counter's cash
// panel (`cardorcash` true) or card panel (false).

#include "platform/object/Component.h"

namespace sg {

class CashReceive_Cloth : public Behaviour<CashReceive_Cloth> {
public:
    SG_COMPONENT(CashReceive_Cloth);
    static void describe(ClassBuilder<CashReceive_Cloth>& b);

    bool cardorcash = true;  ///< true: cash, false: card

    void PickUp_Item();
};

}  // namespace sg
