#include "customers/AI_taskManager_Cloth.h"

namespace sg {

void AI_taskManager_Cloth::describe(ClassBuilder<AI_taskManager_Cloth>& b) {
    b.field("timeresume", &AI_taskManager_Cloth::timeresume)
        .field("Animationname", &AI_taskManager_Cloth::Animationname)
        .field("stopcustomer", &AI_taskManager_Cloth::stopcustomer)
        .field("stopcustomer_Animation", &AI_taskManager_Cloth::stopcustomer_Animation)
        .field("placeproduc", &AI_taskManager_Cloth::placeproduc)
        .field("offcollider", &AI_taskManager_Cloth::offcollider);
}

Routine AI_taskManager_Cloth::worktime(Ref<GameObject>) {
    co_return;
}
void AI_taskManager_Cloth::onTriggerEnter(Collider&) {}

}  // namespace sg
