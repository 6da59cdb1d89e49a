/*
 * Brings customers into the store and keeps count of those still shopping. OnCustomers starts
 * SpawnObjectRoutine, which calls CustomersChecked every ten seconds while the store is open and
 * stocked and at most two customers are counted, and ends when that check fails. An ended loop
 * does not start again by itself, so OnCustomers has to be called once there is room or stock, as
 * customerLeft does. totalcustomers holds the roots of the counted customers; customerPaid and
 * customerLeft take them out by pointer, and countedCustomers drops entries whose object is gone.
 */
#include "customers/CustomerHandler_Coth.h"

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/sys/Random.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

Ref<CustomerHandler_Coth> CustomerHandler_Coth::Instanced;

namespace {

GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

/// A new customer where its template stands (the template's place is its way in).
GameObject* copyOf(const GameObject* original) {
    // Null in, null out: an index outside a template list, which entry turns into null, simply
    // brings no new customer.
    if (!original) return nullptr;
    return World::current().instantiate(*original, original->position(), original->rotation());
}

bool storeOpenAndStocked(const GpManager_Cloth* gm) {
    return gm && gm->totalstore_products > 0 && gm->Shopopen;
}

void showLeaveCounterButton(GpManager_Cloth& gm) {
    setActive(gm.LeaveCounter_button, true);
    if (GameObject* button = gm.LeaveCounter_button.get())
        if (auto* anim = button->getComponent<Animator>()) anim->setEnabled(true);
}

}  // namespace

void CustomerHandler_Coth::describe(ClassBuilder<CustomerHandler_Coth>& b) {
    using C = CustomerHandler_Coth;
    b.field("Customers_", &C::Customers_)
        .required()
        .field("ShirtCustomers", &C::ShirtCustomers)
        .required()
        .field("PentCustomers_", &C::PentCustomers_)
        .required()
        .field("ShoesCustomers_", &C::ShoesCustomers_)
        .required()
        .field("BagCustomers_", &C::BagCustomers_)
        .required()
        .field("totalcustomers", &C::totalcustomers)
        .field("BillCounter_pos", &C::BillCounter_pos)
        .required()
        .field("inscustomers", &C::inscustomers)
        .field("numberrewarded", &C::numberrewarded)
        .field("numberone", &C::numberone)
        .field("sppedycustomer", &C::sppedycustomer)
        .method("OnCustomers", &C::OnCustomers)
        .method("CustomersChecked", &C::CustomersChecked)
        .method("waited", &C::waited)
        .method("spwans", &C::spwans)
        .method("LunchMultipal_Customers", &C::LunchMultipal_Customers)
        .method("OnCustomersSpeed", &C::OnCustomersSpeed);
}

void CustomerHandler_Coth::awake() {
    Instanced = Ref<CustomerHandler_Coth>(this);
}

void CustomerHandler_Coth::start() {
    // After the tutorial the customers of the saved scene are back by now; count them shortly.
    if (tutorialFinished()) invoke("waited", 0.07f);
}

// The tutorial's customers are all served while the player stands at the counter: offer the
// way back out, once.
void CustomerHandler_Coth::update() {
    // numberrewarded is the once-only flag: without it the button would be switched on again at
    // each update while the list stays empty.
    if (tutorialFinished() || !totalcustomers.empty() || numberrewarded != 0 ||
        keys::counterTaken.get() != 1)
        return;
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        setActive(gm->LeaveCounter_button, true);
    numberrewarded = 1;
}

void CustomerHandler_Coth::waited() {
    inscustomers.clear();
    for (GameObject* root : World::current().findAllWithTag("mainparent")) {
        // One that had paid when the game stopped is on its way out: it counts no more.
        const auto* walk = root->getComponent<SaveCustomerMovement_Cloth>();
        if (!walk || !walk->paid()) inscustomers.emplace_back(root);
    }
    // With nobody back, spawning is tried at once. Otherwise no loop starts here; the next one
    // comes from a later OnCustomers, for example when a counted customer leaves.
    if (inscustomers.empty()) {
        OnCustomers();
    } else {
        for (const auto& root : inscustomers) totalcustomers.push_back(root);
    }
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        gm->UpdateObjective(gm->totalstore_products >= 1 ? Objective::ServeCustomers
                                                         : Objective::ShelvesEmpty);
}

void CustomerHandler_Coth::OnCustomers() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    if (storeOpenAndStocked(gm)) {
        startRoutine(SpawnObjectRoutine());
        return;
    }
    // The tutorial's six items are sold: the player may leave the counter now.
    if (!tutorialFinished() && gm->totalProducts_buy == 6 && gm->totalstore_products == 0) {
        showLeaveCounterButton(*gm);
        if (gm->Tutorialobj.size() > 5) setActive(gm->Tutorialobj[5], true);
        gm->goToStep(TutorialStep::GoToComputer);
        gm->UpdateObjective(Objective::GoToComputer);
    }
}

Routine CustomerHandler_Coth::SpawnObjectRoutine() {
    for (;;) {
        // With two counted, a third is added; if nobody leaves, the check ten seconds later finds
        // three and the loop ends. Each OnCustomers call may start a loop of its own, so several
        // can run together, and checking right before the spawn keeps them from going past three.
        if (countedCustomers() <= 2 && storeOpenAndStocked(GpManager_Cloth::instance.get())) {
            (void)Random::global().range(0, 5);
            CustomersChecked();
            co_await WaitSeconds{10.0f};
        } else {
            DebugLog("Enn");
            co_return;
        }
    }
}

void CustomerHandler_Coth::CustomersChecked() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    // Shelf i in gm->ShelfManagers belongs to list i here, so both must keep the same order, and
    // ShelfManagers must have at least four entries.
    const std::vector<Ref<GameObject>>* kindLists[4] = {&ShirtCustomers, &PentCustomers_,
                                                        &ShoesCustomers_, &BagCustomers_};
    int stocked[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const ShelfHandler_Cloth* shelf = gm->ShelfManagers[static_cast<size_t>(i)].get();
        // Collects the stocked shelf numbers in rising order. Shelves 0, 2 and 3 stocked give
        // count = 3, so lists 0 and 2 alternate below and list 3 waits until one of those shelves
        // is empty.
        if (shelf && shelf->saveobjects >= 1) stocked[count++] = i;
    }
    GameObject* original = nullptr;
    if (count == 0) {
        return;
    } else if (count == 4) {
        original = entry(Customers_, Random::global().range(0, 5));
    } else if (count == 1) {
        original = entry(*kindLists[stocked[0]], Random::global().range(0, 6));
    } else {
        // Two or three kinds on offer: the two lowest-numbered stocked shelves take turns.
        int r = Random::global().range(0, 6);
        if (numberone == 0) {
            original = entry(*kindLists[stocked[0]], r);
            numberone = 1;
        } else {
            original = entry(*kindLists[stocked[1]], r);
            numberone = 0;
        }
    }
    if (GameObject* customer = copyOf(original)) totalcustomers.emplace_back(customer);
}

size_t CustomerHandler_Coth::countedCustomers() {
    std::erase_if(totalcustomers, [](const Ref<GameObject>& c) { return !c; });
    return totalcustomers.size();
}

namespace {
/// Takes `root` out of the counted customers; whether it was counted.
bool uncount(std::vector<Ref<GameObject>>& counted, const GameObject* root) {
    // Emptied references also compare equal to null, so a null root would match them and be
    // reported as a counted customer.
    if (!root) return false;
    return std::erase_if(counted, [root](const Ref<GameObject>& c) { return c.get() == root; }) > 0;
}
}  // namespace

void CustomerHandler_Coth::customerLeft(const GameObject* root) {
    // customerPaid has already taken out a customer that paid, so this is true just for one still
    // counted, and only then is spawning tried again. The exit trigger destroys the root after
    // this call, so the pointer can still match.
    const bool walkedOut = uncount(totalcustomers, root);
    countedCustomers();
    if (walkedOut) OnCustomers();
}

void CustomerHandler_Coth::customerPaid(const GameObject* customer) {
    // The counter knows the figure; the spawner counts roots.
    const GameObject* root = customer && customer->parent() ? customer->parent() : customer;
    // The parent need not be a counted root, for instance when the figure itself was counted; the
    // second try looks for the figure.
    if (!uncount(totalcustomers, root)) uncount(totalcustomers, customer);
}

void CustomerHandler_Coth::spwans() {
    startRoutine(SpawnObjectRoutine());
}

void CustomerHandler_Coth::LunchMultipal_Customers() {
    invokeRepeating("OnCustomers", 2.0f, 3.0f);
}

void CustomerHandler_Coth::OnCustomersSpeed() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    if (storeOpenAndStocked(gm)) {
        GameObject* fast = copyOf(entry(Customers_, Random::global().range(0, 5)));
        sppedycustomer = fast;
        if (!fast) return;
        // The path follower is looked for on the root's first child, not on the root. The speed of
        // 6 lasts until the worktime of a picking point sets it to 3.
        if (GameObject* figure = fast->child(0))
            if (auto* walk = figure->getComponent<PathFollower>()) walk->setSpeed(6.0f);
        if (GameObject* counted = copyOf(fast)) totalcustomers.emplace_back(counted);
        return;
    }
    if (!tutorialFinished()) {
        setActive(gm->LeaveCounter_button, true);
        keys::tutorialDone.set(1);
    }
}

}  // namespace sg
