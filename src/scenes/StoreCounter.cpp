// The counter's side of the store: item templates and spots, the bag, money and payment panels.

#include "checkout/CashCounterHandler_Cloth.h"
#include "platform/object/World.h"
#include "scenes/SceneParts.h"

namespace sg {

void buildCounterContent(Scene&, GpManager_Cloth&, GameObject&, CashCounterHandler_Cloth&) {}

}  // namespace sg
