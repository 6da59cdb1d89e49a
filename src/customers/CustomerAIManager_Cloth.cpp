#include "customers/CustomerAIManager_Cloth.h"

#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/path/NavAgent.h"
#include "platform/path/PathFollower.h"

namespace sg {

void CustomerAIManager_Cloth::describe(ClassBuilder<CustomerAIManager_Cloth>& b) {
    b.field("waypoints", &CustomerAIManager_Cloth::waypoints)
        .field("agent", &CustomerAIManager_Cloth::agent)
        .field("Buyways", &CustomerAIManager_Cloth::Buyways)
        .field("stop_", &CustomerAIManager_Cloth::stop_)
        .field("pickProducts", &CustomerAIManager_Cloth::pickProducts)
        .field("nodescript", &CustomerAIManager_Cloth::nodescript)
        .field("MovebackPath", &CustomerAIManager_Cloth::MovebackPath)
        .field("AngryEmoji", &CustomerAIManager_Cloth::AngryEmoji)
        .field("HandBag", &CustomerAIManager_Cloth::HandBag)
        .field("currentsh", &CustomerAIManager_Cloth::currentsh)
        .field("productname", &CustomerAIManager_Cloth::productname)
        .field("takenProduct", &CustomerAIManager_Cloth::takenProduct);
}

PathFollower* CustomerAIManager_Cloth::follower() const {
    return gameObject() ? gameObject()->getComponent<PathFollower>() : nullptr;
}
Animator* CustomerAIManager_Cloth::animator() const {
    return gameObject() ? gameObject()->getComponent<Animator>() : nullptr;
}

void CustomerAIManager_Cloth::start() {}
void CustomerAIManager_Cloth::onTriggerEnter(Collider&) {}
void CustomerAIManager_Cloth::onTriggerExit(Collider&) {}
void CustomerAIManager_Cloth::EnterObject(std::string) {}
void CustomerAIManager_Cloth::Placeproduct() {}
void CustomerAIManager_Cloth::OnBuyway() {}
Routine CustomerAIManager_Cloth::wait_resume(Ref<GameObject>) {
    co_return;
}
void CustomerAIManager_Cloth::MoveToNextWaypoint() {}
void CustomerAIManager_Cloth::ToggleMovement() {}
void CustomerAIManager_Cloth::waited() {}

}  // namespace sg
