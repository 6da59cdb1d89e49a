#pragma once
// The tick and cross signs of the counter's panels (frontend/RightWrongSign): the change given
// at the till, the keypad's wrong amount and the payment received.

namespace sg {

class CashCounterHandler_Cloth;

/// Adds the signs to the panels the counter's handler holds (built by buildCounterHud).
void addCounterSigns(CashCounterHandler_Cloth& counter);

}  // namespace sg
