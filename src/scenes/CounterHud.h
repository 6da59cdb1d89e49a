#pragma once
// The counter's screen panels: the bill, the cash panel with its till, the card panel with its
// keypad, and the payment messages.

namespace sg {

class Scene;
class GpManager_Cloth;
class CashCounterHandler_Cloth;

/// Builds the panels and hands them to the counter (its panels, texts and messages).
void buildCounterHud(Scene& scene, GpManager_Cloth& hub, CashCounterHandler_Cloth& counter);

}  // namespace sg
