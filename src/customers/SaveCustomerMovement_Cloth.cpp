#include "customers/SaveCustomerMovement_Cloth.h"

#include "core/RefOps.h"
#include "platform/log/Log.h"
#include "platform/path/PathFollower.h"

namespace sg {

void SaveCustomerMovement_Cloth::describe(ClassBuilder<SaveCustomerMovement_Cloth>& b) {
    b.saved("currentnode", &SaveCustomerMovement_Cloth::currentnode)
        .range(0, 1000)  // waypoints passed
        .saved("pickupproducts", &SaveCustomerMovement_Cloth::pickupproducts)
        .range(0, 24)  // at most a full shelf
        .field("currentcustomer_path", &SaveCustomerMovement_Cloth::currentcustomer_path)
        .field("cuurentcustomer", &SaveCustomerMovement_Cloth::cuurentcustomer)
        .saved("productnames_save", &SaveCustomerMovement_Cloth::productnames_save)
        .field("stopcustomer", &SaveCustomerMovement_Cloth::stopcustomer)
        .method("wait", &SaveCustomerMovement_Cloth::wait)
        .method("changemovement", &SaveCustomerMovement_Cloth::changemovement);
}

void SaveCustomerMovement_Cloth::start() {
    invoke("wait", 0.07f);
}

void SaveCustomerMovement_Cloth::wait() {
    PathFollower* walk = currentcustomer_path.get();
    if (currentnode >= 1 && walk) walk->setStartWaypoint(currentnode);
    setActive(cuurentcustomer, true);
    if (walk) walk->setEnabled(true);
    DebugLog(std::to_string(currentnode));
    DebugLog(std::to_string(pickupproducts));
}

void SaveCustomerMovement_Cloth::changemovement() {
    if (!stopcustomer) currentnode += 1;
}

}  // namespace sg
