// The customers of the store: the spawner, its templates, their paths and the points on them.

#include "customers/CustomerHandler_Coth.h"
#include "platform/object/World.h"
#include "scenes/SceneParts.h"

namespace sg {

void buildCustomerContent(Scene& s, GpManager_Cloth&, const GameConfig&) {
    s.createObject("CustomerSpawner").addComponent<CustomerHandler_Coth>();
}

}  // namespace sg
