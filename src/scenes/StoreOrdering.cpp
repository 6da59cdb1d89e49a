// The computer's side of the store: the online store window, the delivery countdown and the
// delivery point at the door.

#include "platform/object/World.h"
#include "scenes/SceneParts.h"

namespace sg {

void buildOrderingContent(Scene&, GpManager_Cloth&, GameObject&) {}

}  // namespace sg
