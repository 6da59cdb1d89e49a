#pragma once
// On every customer root: the customer's walk state that the counter shares and the scene save
// keeps, and the start of the walk (also from the saved waypoint of a restored customer).

#include <string>

#include "platform/object/Component.h"

namespace sg {

class PathFollower;

class SaveCustomerMovement_Cloth : public Behaviour<SaveCustomerMovement_Cloth> {
public:
    SG_COMPONENT(SaveCustomerMovement_Cloth);
    static void describe(ClassBuilder<SaveCustomerMovement_Cloth>& b);

    int32_t currentnode = 0;     ///< waypoints passed while not held up (saved)
    int32_t pickupproducts = 0;  ///< items carried to the counter (saved)
    Ref<PathFollower> currentcustomer_path;
    Ref<GameObject> cuurentcustomer;  ///< the customer figure
    std::string productnames_save;    ///< kind of the items carried (saved)
    bool stopcustomer = false;        ///< held up by a stop volume
    /// The ticket of this customer's sale, given as it pays (saved; empty before). Its sale is
    /// in the stored cash when the settings have counted the ticket (SaleTicket).
    std::string saleTicket;

    /// Whether this customer has paid: its sale is in the stored cash.
    bool paid() const;

    /// Starts the walk: the figure and its path follower go on, from `currentnode` if set.
    void wait();
    /// One waypoint passed (bound to the path follower's waypoint-reached notification).
    void changemovement();

    void start() override;

private:
    /// A customer brought back by a restart while paying: one whose sale is in the stored
    /// cash leaves as a paid customer does, one whose sale is not pays at the counter again.
    void settleSale();
};

}  // namespace sg
