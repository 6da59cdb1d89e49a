// A whole sale, headless, from the first scan to the customer leaving: the game's own work only.
// Timed are the calls a player's taps make: each counter item scanned, the customer's payment
// taken (the cash or card panel opening), the till's notes and coins or the keypad's keys, and
// the OK or Confirm that completes the payment and sends the customer off. The frames between
// them (the bag, the customers' walk, the delays) are not timed. Reports the median and mean
// sale, by cash and by card, and the allocations per sale.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "OpenStore.h"
#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CashReceive_Cloth.h"
#include "checkout/CheckoutMath.h"
#include "checkout/purchaseabelproduct_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Widgets.h"

namespace sg {
namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

size_t subtreeSize(const GameObject& o) {
    size_t n = 1;
    for (const auto& c : o.children()) n += subtreeSize(*c);
    return n;
}

Button* buttonOf(const Ref<GameObject>& panel, const std::string& name) {
    GameObject* p = panel.get();
    GameObject* o = p ? p->find(name) : nullptr;
    return o ? o->getComponent<Button>() : nullptr;
}

/// The till's buttons, largest first, with their values in cents.
struct Till {
    std::vector<std::pair<Button*, int>> money;
    Button* ok = nullptr;

    explicit Till(const CashCounterHandler_Cloth& counter) {
        const std::pair<const char*, int> names[] = {
            {"Note20", 2000}, {"Note10", 1000}, {"Note5", 500}, {"Note1", 100}, {"Coin0", 50},
            {"Coin1", 25},    {"Coin2", 10},    {"Coin3", 5},   {"Coin4", 1}};
        for (const auto& [name, cents] : names)
            money.emplace_back(buttonOf(counter.CashPaymentPanel, name), cents);
        ok = buttonOf(counter.CashPaymentPanel, "OkButton");
    }
    bool complete() const {
        if (!ok) return false;
        for (const auto& m : money)
            if (!m.first) return false;
        return true;
    }
    /// The presses that give `cents` of change, largest first.
    std::vector<Button*> presses(long cents) const {
        std::vector<Button*> out;
        for (const auto& [button, value] : money)
            for (; cents >= value; cents -= value) out.push_back(button);
        return out;
    }
};

/// The keypad's keys that type `amount` at one decimal ("8.5").
std::vector<Button*> keypadPresses(const CashCounterHandler_Cloth& counter, float amount) {
    std::string typed = billText(amount);
    typed = typed.substr(0, typed.find(' '));
    std::vector<Button*> out;
    for (char c : typed)
        out.push_back(buttonOf(counter.CardPaymentPanel,
                               c == '.' ? std::string("KeyPoint") : std::string("Key") + c));
    return out;
}

void BM_WholeSale(benchmark::State& state) {
    sgbench::OpenStore store;
    CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
    if (!store.spawner || !counter) {
        state.SkipWithError("no spawner or counter in the scene");
        return;
    }
    const Till till(*counter);
    Button* confirm = buttonOf(counter->CardPaymentPanel, "ConfirmKey");
    if (!till.complete() || !confirm) {
        state.SkipWithError("the till or the keypad is missing buttons");
        return;
    }
    store.open();

    std::vector<double> all, cash, card, scans, opens, keys, completions;
    unsigned long long allocations = 0;
    int failed = 0, items = 0, spawned = 0;
    double newCustomerObjects = 0;
    Ref<GameObject> lastServed;
    for (auto _ : state) {
        // Untimed: the next customer steps up and lays out its items, the last sale's gone.
        std::vector<purchaseabelproduct_Cloth*> laid;
        GameObject* figure = nullptr;
        const bool arrived = store.runUntil(120.0f, [&] {
            store.refillEmptyShelves();
            figure = counter->currentcustomer.get();
            if (!figure || figure == lastServed.get()) return false;
            auto* walk = figure->getComponent<CustomerAIManager_Cloth>()->nodescript.get();
            laid.clear();
            for (GameObject* o : store.world.findAllWithTag("PurchaseFruit"))
                if (auto* buy = o->getComponent<purchaseabelproduct_Cloth>()) laid.push_back(buy);
            return walk && static_cast<int>(laid.size()) == walk->pickupproducts;
        });
        if (!arrived) {
            GameObject* f = counter->currentcustomer.get();
            auto* w = f ? f->getComponent<CustomerAIManager_Cloth>()->nodescript.get() : nullptr;
            state.SkipWithError(
                ("no customer came to the counter after " + std::to_string(all.size()) +
                 " sales (at the counter: " + std::to_string(laid.size()) + " items, " +
                 std::to_string(w ? w->pickupproducts : -1) + " carried, " +
                 std::to_string(store.spawner->totalcustomers.size()) + " counted)")
                    .c_str());
            return;
        }
        lastServed = Ref<GameObject>(figure);
        items += static_cast<int>(laid.size());
        auto* ai = figure->getComponent<CustomerAIManager_Cloth>();
        const unsigned long long a0 = sgbench::allocations();

        // The scans; the last makes the customer hold out its payment.
        auto t0 = Clock::now();
        for (purchaseabelproduct_Cloth* buy : laid) buy->PickUp_Item();
        const double scan = microsSince(t0);

        const auto method = static_cast<size_t>(counter->randompayment_method);
        GameObject* payment = method < ai->Buyways.size() ? ai->Buyways[method].get() : nullptr;
        auto* receive =
            payment && payment->activeSelf() ? payment->getComponent<CashReceive_Cloth>() : nullptr;
        if (!receive) {
            state.SkipWithError("the customer held out no payment after the scan");
            return;
        }
        const bool byCash = receive->cardorcash;

        // The payment taken: the panel opens (for cash, the amount handed over is drawn).
        t0 = Clock::now();
        receive->PickUp_Item();
        const double open = microsSince(t0);

        // The player works out the change or reads the bill (not the game's work).
        const std::vector<Button*> presses = byCash ? till.presses(std::lround(counter->d1 * 100.0))
                                                    : keypadPresses(*counter, counter->totalbill_);
        Button* finish = byCash ? till.ok : confirm;

        // The entries, then the OK or Confirm: the payment completes, the customer is sent off
        // (and the spawner, asked for the next one, brings it in at once).
        t0 = Clock::now();
        for (Button* b : presses)
            if (b) b->click();
        const double keyed = microsSince(t0);
        const size_t counted = store.spawner->totalcustomers.size();
        t0 = Clock::now();
        finish->click();
        const double done = microsSince(t0);
        allocations += sgbench::allocations() - a0;
        // The served one leaves the count; one more means the next customer came in.
        if (store.spawner->totalcustomers.size() == counted) {
            ++spawned;
            if (GameObject* next = store.spawner->totalcustomers.back().get())
                newCustomerObjects = static_cast<double>(subtreeSize(*next));
        }

        if (counter->totalbill_ != 0.0f || ai->follower()->isPaused()) ++failed;
        const double sale = scan + open + keyed + done;
        state.SetIterationTime(sale * 1e-6);
        all.push_back(sale);
        (byCash ? cash : card).push_back(sale);
        scans.push_back(scan);
        opens.push_back(open);
        keys.push_back(keyed);
        completions.push_back(done);
    }
    const auto sales = static_cast<double>(all.size());
    state.counters["median_us"] = median(all);
    state.counters["mean_us"] = mean(all);
    state.counters["cash_median_us"] = median(cash);
    state.counters["card_median_us"] = median(card);
    state.counters["cash_sales"] = static_cast<double>(cash.size());
    state.counters["card_sales"] = static_cast<double>(card.size());
    state.counters["scan_median_us"] = median(scans);
    state.counters["open_median_us"] = median(opens);
    state.counters["keys_median_us"] = median(keys);
    state.counters["complete_median_us"] = median(completions);
    state.counters["next_came_in"] = spawned;
    state.counters["objects_per_new_customer"] = newCustomerObjects;
    state.counters["items_per_sale"] = items / sales;
    state.counters["allocs_per_sale"] = static_cast<double>(allocations) / sales;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_WholeSale)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(60);

}  // namespace
}  // namespace sg
