#pragma once
// The customer spawner of the gameplay scene: one per scene, reached through `Instanced`.
// It creates customers from the templates while the store is open and the shelves hold items
// (at most three counted at a time, one every 10 seconds per running spawn routine), picks up
// the customers restored with the scene, and shows the leave-counter button once the
// tutorial's customers are served. A customer stops counting when it leaves, paid or not.

#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class CustomerHandler_Coth : public Behaviour<CustomerHandler_Coth> {
public:
    SG_COMPONENT(CustomerHandler_Coth);
    static void describe(ClassBuilder<CustomerHandler_Coth>& b);

    /// The spawner of the current scene (set when it is created).
    static Ref<CustomerHandler_Coth> Instanced;

    std::vector<Ref<GameObject>> Customers_;       ///< mixed customers (entries 0 to 4)
    std::vector<Ref<GameObject>> ShirtCustomers;   ///< for the shirt shelf (entries 0 to 5)
    std::vector<Ref<GameObject>> PentCustomers_;   ///< for the pant shelf
    std::vector<Ref<GameObject>> ShoesCustomers_;  ///< for the shoes shelf
    std::vector<Ref<GameObject>> BagCustomers_;    ///< for the bag shelf
    std::vector<Ref<GameObject>> totalcustomers;   ///< counted customer roots (may read empty)
    Ref<GameObject> BillCounter_pos;               ///< where the customer being served stands
    std::vector<Ref<GameObject>> inscustomers;     ///< restored customers found at start
    int32_t numberrewarded = 0;
    int32_t numberone = 0;
    Ref<GameObject> sppedycustomer;

    /// The spawn request: starts spawning while the store is open and the shelves hold items.
    void OnCustomers();
    Routine SpawnObjectRoutine();
    void CustomersChecked();
    void waited();
    void spwans();
    void LunchMultipal_Customers();
    void OnCustomersSpeed();

    /// A customer leaves the store (`root`, its root object): it stops counting. One that was
    /// still counted left without paying (a payment uncounts its customer at once), so the
    /// spawner is asked for the next customer as after a sale.
    void customerLeft(const GameObject* root);
    /// A paying customer is on its way out: it stops counting (its figure or root).
    void customerPaid(const GameObject* customer);
    /// The customers counted as in the store, without those that have gone meanwhile.
    size_t countedCustomers();

    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace sg
