#pragma once
// Serves the customer at the counter the moment it gets there, through the game's own steps:
// every item on the counter is scanned as a tap scans it, the customer's payment is taken as a
// tap takes it (opening the cash or card panel), and the counter completes the sale by cash or
// by card. The customer then walks out and the spawner is asked for the next one.

#include <string>

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CashReceive_Cloth.h"
#include "checkout/purchaseabelproduct_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "platform/object/World.h"

namespace sgbench {

class CustomerServer {
public:
    /// Call after each frame: serves a customer that has just stepped up to the counter.
    /// Returns true when one was served.
    bool serveArrived(sg::World& world) {
        sg::CashCounterHandler_Cloth* counter = sg::CashCounterHandler_Cloth::Inst.get();
        if (!counter) return false;
        sg::GameObject* figure = counter->currentcustomer.get();
        if (!figure || figure == m_lastServed.get()) return false;
        m_lastServed = sg::Ref<sg::GameObject>(figure);

        // The scan: an item already on its way into the bag bills nothing more.
        for (sg::GameObject* item : world.findAllWithTag("PurchaseFruit"))
            if (auto* buy = item->getComponent<sg::purchaseabelproduct_Cloth>()) buy->PickUp_Item();

        // The last item scanned makes the customer hold out its payment.
        auto* ai = figure->getComponent<sg::CustomerAIManager_Cloth>();
        const auto method = static_cast<size_t>(counter->randompayment_method);
        sg::GameObject* payment =
            ai && method < ai->Buyways.size() ? ai->Buyways[method].get() : nullptr;
        auto* receive = payment && payment->activeSelf()
                            ? payment->getComponent<sg::CashReceive_Cloth>()
                            : nullptr;
        if (!receive) {
            ++m_unserved;
            return false;
        }
        const bool cash = receive->cardorcash;
        receive->PickUp_Item();
        if (cash) {
            counter->paymentsuccess();
            ++m_cashSales;
        } else {
            counter->paymentsuccess_card();
            ++m_cardSales;
        }
        return true;
    }

    int served() const { return m_cashSales + m_cardSales; }
    int cashSales() const { return m_cashSales; }
    int cardSales() const { return m_cardSales; }
    /// Customers who stood at the counter without holding out a payment after the scan.
    int unserved() const { return m_unserved; }

private:
    sg::Ref<sg::GameObject> m_lastServed;
    int m_cashSales = 0;
    int m_cardSales = 0;
    int m_unserved = 0;
};

}  // namespace sgbench
