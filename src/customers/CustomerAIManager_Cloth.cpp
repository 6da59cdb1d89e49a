#include "customers/CustomerAIManager_Cloth.h"

#include <algorithm>

#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/path/NavAgent.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/sys/Random.h"
#include "store/ProductKinds.h"
#include "store/ShelfHandler_Cloth.h"
#include "store/ShlefProductPick_Cloth.h"

namespace sg {

namespace {

GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

/// The counter item template for a kind and a stored variant (-1 when none belongs to them).
int counterTemplateFor(const std::string& kind, int variant) {
    std::optional<int> p = productNumber(kind, variant);
    return p ? *p : -1;
}

}  // namespace

void CustomerAIManager_Cloth::describe(ClassBuilder<CustomerAIManager_Cloth>& b) {
    using C = CustomerAIManager_Cloth;
    b.field("waypoints", &C::waypoints)
        .field("currentWaypointIndex", &C::currentWaypointIndex)
        .field("agent", &C::agent)
        .field("isMoving", &C::isMoving)
        .field("Buyways", &C::Buyways)
        .field("stop_", &C::stop_)
        .required()
        .field("pickProducts", &C::pickProducts)
        .field("nodescript", &C::nodescript)
        .required()
        .field("MovebackPath", &C::MovebackPath)
        .required()
        .field("AngryEmoji", &C::AngryEmoji)
        .required()
        .field("HandBag", &C::HandBag)
        .required()
        .field("currentsh", &C::currentsh)
        .field("productname", &C::productname)
        .field("heldBy", &C::heldBy)
        .saved("takenProduct", &C::takenProduct)
        .range(-1, 15)
        .method("EnterObject", &C::EnterObject)
        .method("Placeproduct", &C::Placeproduct)
        .method("OnBuyway", &C::OnBuyway)
        .method("MoveToNextWaypoint", &C::MoveToNextWaypoint)
        .method("ToggleMovement", &C::ToggleMovement)
        .method("waited", &C::waited);
}

PathFollower* CustomerAIManager_Cloth::follower() const {
    return gameObject() ? gameObject()->getComponent<PathFollower>() : nullptr;
}
Animator* CustomerAIManager_Cloth::animator() const {
    return gameObject() ? gameObject()->getComponent<Animator>() : nullptr;
}

void CustomerAIManager_Cloth::play(const std::string& state, int32_t layer) const {
    if (Animator* a = animator()) a->Play(state, layer);
}

void CustomerAIManager_Cloth::start() {
    invoke("waited", 0.3f);
}

void CustomerAIManager_Cloth::waited() {
    DebugLog(std::to_string(pickProducts));
}

// ---------------------------------------------------------------------------------------------
// What the figure walks into: shelf points, the exit and the customer in front

void CustomerAIManager_Cloth::onTriggerEnter(Collider& other) {
    GameObject* volume = other.gameObject();
    if (!volume) return;
    if (volume->compareTag("getshelf")) currentsh = volume;
    if (volume->compareTag("destroycustomer")) {
        GameObject* root = gameObject()->parent();
        GameObject* leaving = root ? root : gameObject();
        if (CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get())
            spawner->customerLeft(leaving);
        World::current().destroy(leaving);
    }
    if (volume->compareTag("stop") && mayHoldMe(*volume)) {
        if (PathFollower* walk = follower()) walk->pause();
        play("Idle");
        if (SaveCustomerMovement_Cloth* walkState = nodescript.get())
            walkState->stopcustomer = true;
        heldBy = volume->parent();
    }
}

// The stop volume behind a customer holds whoever walks up behind it, but not
// - a customer that stands still at the counter or a shelf already: leaving the volume would
//   send it on, at the counter with its items scanned and its payment held out;
// - the customer that this one's own volume holds: two who meet face to face (one back from a
//   shelf, one on its way there) would each wait for the other for ever and, being three,
//   keep anyone else from coming in.
bool CustomerAIManager_Cloth::mayHoldMe(const GameObject& volume) const {
    const SaveCustomerMovement_Cloth* walkState = nodescript.get();
    const PathFollower* walk = follower();
    if (walk && walk->isPaused() && walkState && !walkState->stopcustomer) return false;
    const GameObject* owner = volume.parent();
    const auto* other = owner ? owner->getComponent<CustomerAIManager_Cloth>() : nullptr;
    return !(other && other != this && other->heldBy.get() == gameObject());
}

void CustomerAIManager_Cloth::onTriggerExit(Collider& other) {
    GameObject* volume = other.gameObject();
    if (volume && volume->compareTag("stop")) startRoutine(wait_resume(gameObject()));
}

Routine CustomerAIManager_Cloth::wait_resume(Ref<GameObject> currentcus) {
    co_await WaitSeconds{1.0f};
    GameObject* figure = currentcus.get();
    if (!figure) co_return;
    // Only a customer that a stop volume holds walks on: one standing at the counter (or at a
    // shelf) whom someone's volume passes over stays where it is.
    SaveCustomerMovement_Cloth* held = nodescript.get();
    if (held && !held->stopcustomer) co_return;
    if (auto* walk = figure->getComponent<PathFollower>()) walk->resume();
    heldBy = nullptr;
    if (auto* anim = figure->getComponent<Animator>()) anim->Play("Walk");
    if (SaveCustomerMovement_Cloth* walkState = nodescript.get()) walkState->stopcustomer = false;
}

// ---------------------------------------------------------------------------------------------
// Taking items from the shelves of the shelf point

void CustomerAIManager_Cloth::EnterObject(const std::string& Anim) {
    GameObject* point = currentsh.get();
    auto* pick = point ? point->getComponent<ShlefProductPick_Cloth>() : nullptr;
    ShelfHandler_Cloth* shelf = nullptr;
    if (pick) {
        for (size_t i = 0; i < pick->shelfs.size() && !shelf; ++i) {
            ShelfHandler_Cloth* s = pick->shelfs[i].get();
            if (s && s->saveobjects >= 1) {
                shelf = s;
                if (i == 0) DebugLog("Entered");
            }
        }
    }
    if (!shelf) {
        play("Idle");
        play("Dispointment", 1);
        setActive(AngryEmoji, true);
        return;
    }
    int32_t wanted = shelf->saveobjects >= 3 ? Random::global().range(1, 3) : pickProducts + 1;
    // Someone who bought before asks for one more than last time, which may be more than the
    // shelf holds: take what stands there.
    int32_t n = std::min(wanted, shelf->saveobjects);
    pickProducts = n;
    SaveCustomerMovement_Cloth* walkState = nodescript.get();
    if (walkState) walkState->pickupproducts = n;
    takenProduct = counterTemplateFor(shelf->Shelfitem_name, shelf->currentbox_product);
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    for (int32_t i = 0; i < n; ++i) {
        shelf->saveobjects -= 1;
        const auto last = static_cast<size_t>(shelf->saveobjects);
        if (last < shelf->Storeitem_shelf.size()) {
            if (GameObject* item = shelf->Storeitem_shelf[last].get())
                World::current().destroy(item);
        }
        play(Anim);
        if (gm) gm->totalstore_products -= 1;
        keys::IntKey{shelf->PlayerPref_Name}.set(shelf->saveobjects);
        if (last < shelf->Storeitem_shelf.size())
            shelf->Storeitem_shelf.erase(shelf->Storeitem_shelf.begin() +
                                         static_cast<std::ptrdiff_t>(last));
    }
    productname = shelf->Shelfitem_name;
    if (walkState) walkState->productnames_save = shelf->Shelfitem_name;
    if (shelf->saveobjects == 0) setActive(shelf->PriceTag, false);
    if (gm) gm->stockChanged();  // the shelf and the customer are saved together
}

// ---------------------------------------------------------------------------------------------
// At the counter

void CustomerAIManager_Cloth::Placeproduct() {
    SaveCustomerMovement_Cloth* walkState = nodescript.get();
    const std::string kind = walkState ? walkState->productnames_save : std::string();
    DebugLog("PRODUCTNAME" + kind);
    int k = -1;
    if (std::optional<int> kindNo = kindIndex(kind))
        k = counterTemplateFor(kind, kVariantKeys[static_cast<size_t>(*kindNo)].get());
    // The shelf emptied while this customer walked here (its variant reads -1): the counter
    // shows what the customer actually took.
    if (k < 0 && takenProduct >= 0 && takenProduct < kProductCount) k = takenProduct;
    CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
    if (!counter || !walkState) return;
    GameObject* original = entry(counter->products, k);
    if (!original) return;
    for (int32_t i = 0; i < walkState->pickupproducts; ++i) {
        GameObject* spot = entry(counter->product_Positions, i);
        if (!spot) continue;
        World::current().instantiate(*original, spot->position(), spot->rotation());
    }
}

void CustomerAIManager_Cloth::OnBuyway() {
    int32_t method = Random::global().range(0, 3);
    if (CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get())
        counter->randompayment_method = method;
    setActive(Buyways.size() > static_cast<size_t>(method) ? Buyways[static_cast<size_t>(method)]
                                                           : Ref<GameObject>(),
              true);
}

// ---------------------------------------------------------------------------------------------
// Walking by navigation agent instead of the path

void CustomerAIManager_Cloth::MoveToNextWaypoint() {
    if (waypoints.empty()) return;
    NavAgent* nav = agent.get();
    GameObject* target = entry(waypoints, currentWaypointIndex);
    if (nav && target) nav->setDestination(target->position());
}

void CustomerAIManager_Cloth::ToggleMovement() {
    const bool wasMoving = isMoving;
    isMoving = !isMoving;
    if (NavAgent* nav = agent.get()) nav->setStopped(wasMoving);
    play(isMoving ? "Walk" : "Idle");
}

}  // namespace sg
