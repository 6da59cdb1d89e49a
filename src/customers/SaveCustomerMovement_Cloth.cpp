/*
 * Carries a customer's walk and sale over a restart. On start the sale is settled first, because
 * that may zero the carried items, and the walk begins 0.07 seconds later from the count that
 * `changemovement` has been raising. The ticket alone decides how a restored customer goes on.
 */
#include "customers/SaveCustomerMovement_Cloth.h"

#include "checkout/SaleTicket.h"
#include "core/RefOps.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "platform/log/Log.h"
#include "platform/path/PathFollower.h"

namespace sg {

void SaveCustomerMovement_Cloth::describe(ClassBuilder<SaveCustomerMovement_Cloth>& b) {
    // `start` invokes "wait" by its name, so that string and the entry here must stay the same.
    b.saved("currentnode", &SaveCustomerMovement_Cloth::currentnode)
        .range(0, 1000)  // waypoints passed
        .saved("pickupproducts", &SaveCustomerMovement_Cloth::pickupproducts)
        .range(0, 24)  // at most a full shelf
        .field("currentcustomer_path", &SaveCustomerMovement_Cloth::currentcustomer_path)
        .required()
        .field("cuurentcustomer", &SaveCustomerMovement_Cloth::cuurentcustomer)
        .required()
        .saved("productnames_save", &SaveCustomerMovement_Cloth::productnames_save)
        .field("stopcustomer", &SaveCustomerMovement_Cloth::stopcustomer)
        .saved("saleTicket", &SaveCustomerMovement_Cloth::saleTicket)
        .method("wait", &SaveCustomerMovement_Cloth::wait)
        .method("changemovement", &SaveCustomerMovement_Cloth::changemovement);
}

void SaveCustomerMovement_Cloth::start() {
    settleSale();
    invoke("wait", 0.07f);
}

bool SaveCustomerMovement_Cloth::paid() const {
    return SaleTicket::counted(saleTicket);
}

void SaveCustomerMovement_Cloth::settleSale() {
    // No ticket means no payment was under way, so the items carried stay as restored.
    if (saleTicket.empty()) return;
    if (!paid()) {
        // Stopped before the sale reached the settings: the ticket is given again at the sale.
        log::info("customer: its sale " + saleTicket + " was not counted; it pays at the counter");
        // With the ticket gone `paid` is false again, while `pickupproducts` keeps its count for
        // the counter.
        saleTicket.clear();
        return;
    }
    log::info("customer: its sale " + saleTicket + " is counted; it leaves with its bag");
    // A customer saved with 3 items and a counted ticket goes on with 0, so they are not sold
    // twice.
    pickupproducts = 0;
    GameObject* figure = cuurentcustomer.get();
    if (auto* customer = figure ? figure->getComponent<CustomerAIManager_Cloth>() : nullptr)
        setActive(customer->HandBag, true);
}

void SaveCustomerMovement_Cloth::wait() {
    PathFollower* walk = currentcustomer_path.get();
    // Set before the follower is enabled, so that the walk begins there; at 0 the follower keeps
    // its own start.
    if (currentnode >= 1 && walk) walk->setStartWaypoint(currentnode);
    setActive(cuurentcustomer, true);
    if (walk) walk->setEnabled(true);
    DebugLog(std::to_string(currentnode));
    DebugLog(std::to_string(pickupproducts));
}

void SaveCustomerMovement_Cloth::changemovement() {
    // A waypoint reported during a stop is not counted: at 4 the saved value stays 4.
    if (!stopcustomer) currentnode += 1;
}

}  // namespace sg
