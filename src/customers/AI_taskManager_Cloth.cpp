/*
 * Reacts when a customer figure walks into a task point, according to the flags set on that point.
 * onTriggerEnter does the immediate part: it holds a loaded customer, starts a pick, or moves the
 * figure to the counter and puts its items there. Picking takes time, so worktime pauses the walk,
 * waits timeresume seconds and then sends the customer on or back. The two meet in the customer's
 * pickProducts, which EnterObject sets on a successful pick and worktime reads after the wait.
 */
#include "customers/AI_taskManager_Cloth.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/physics/Collider.h"

namespace sg {

void AI_taskManager_Cloth::describe(ClassBuilder<AI_taskManager_Cloth>& b) {
    b.field("timeresume", &AI_taskManager_Cloth::timeresume)
        .field("Animationname", &AI_taskManager_Cloth::Animationname)
        .field("stopcustomer", &AI_taskManager_Cloth::stopcustomer)
        .field("stopcustomer_Animation", &AI_taskManager_Cloth::stopcustomer_Animation)
        .field("placeproduc", &AI_taskManager_Cloth::placeproduc)
        .field("offcollider", &AI_taskManager_Cloth::offcollider);
}

void AI_taskManager_Cloth::onTriggerEnter(Collider& other) {
    GameObject* figure = other.gameObject();
    if (!figure || !figure->compareTag("customer")) return;
    auto* customer = figure->getComponent<CustomerAIManager_Cloth>();
    SaveCustomerMovement_Cloth* walkState = customer ? customer->nodescript.get() : nullptr;
    if (!walkState) return;
    // Read once, before the tasks: a pick below changes pickupproducts, but the counter step still
    // tests this old value, so a customer arriving with 0 cannot pick and place in the same entry.
    const int32_t carried = walkState->pickupproducts;
    PathFollower* walk = customer->follower();
    Animator* anim = customer->animator();
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();

    // Hold whoever brings items.
    if (stopcustomer && carried >= 1) {
        if (walk) walk->pause();
        if (anim) anim->Play("Idle 1");
    }

    // Pick from the shelves, or be disappointed by an empty store.
    if (stopcustomer_Animation && carried == 0 && gm) {
        // This is the stock of the whole store, while EnterObject looks at the shelves of one
        // shelf point. It can therefore still find nothing and leave pickProducts unchanged.
        if (gm->totalstore_products >= 1) {
            startRoutine(worktime(figure));
            customer->EnterObject(Animationname);
        } else if (gm->totalstore_products == 0) {
            if (anim) {
                anim->Play("Idle");
                anim->Play("Dispointment", 1);
            }
            setActive(customer->AngryEmoji, true);
            startRoutine(worktime(figure));
        }
    }

    // Up to the counter with the items.
    if (placeproduc && carried >= 1) {
        DebugLog("pick" + std::to_string(carried));
        customer->Placeproduct();
        setActive(customer->HandBag, false);
        CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
        if (counter) counter->currentcustomer = figure;
        // The figure takes its direction from this task point but its position from the spawner's
        // BillCounter_pos; without that spot it stays where it is.
        figure->setRotation(gameObject()->rotation());
        if (gm) gm->UpdateObjective(Objective::ScanItems);
        if (CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get())
            if (GameObject* spot = spawner->BillCounter_pos.get())
                figure->setPosition(spot->position());
        AudioManager::play(&AudioManager::picked_);
        if (counter) setActive(counter->bagIncashCounter, true);
    }

    // No longer queueing: let the customer behind walk on.
    if (offcollider) setActive(customer->stop_, false);
}

Routine AI_taskManager_Cloth::worktime(Ref<GameObject> currentobj) {
    // Looks the customer up afresh on each call, since the figure may be destroyed during the
    // wait. The captured reference stays valid because currentobj is a by-value parameter, kept in
    // the coroutine frame.
    auto customerOf = [&currentobj]() -> CustomerAIManager_Cloth* {
        GameObject* figure = currentobj.get();
        return figure ? figure->getComponent<CustomerAIManager_Cloth>() : nullptr;
    };
    if (CustomerAIManager_Cloth* customer = customerOf()) {
        if (PathFollower* walk = customer->follower()) {
            walk->pause();
            walk->setSpeed(3.0f);
        }
    }
    co_await WaitSeconds{timeresume};
    CustomerAIManager_Cloth* customer = customerOf();
    if (!customer) co_return;
    PathFollower* walk = customer->follower();
    // Tests the outcome of the pick: with 2 items taken the customer walks on along its path, with
    // 0 it turns back.
    if (customer->pickProducts != 0) {
        if (walk) walk->resume();
    } else {
        // Nothing to buy: back out by the turn-back path, no longer holding anyone up.
        WaypointPath* back = customer->MovebackPath.get();
        if (walk && back) {
            walk->setPath(back);
            walk->resetToStart();
            walk->play();
        } else if (walk) {
            walk->resume();  // no way back laid out: at least do not stand here for ever
        }
        setActive(customer->stop_, false);
    }
    if (Animator* anim = customer->animator()) anim->Play("Walk");
}

}  // namespace sg
