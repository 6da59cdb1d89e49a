/*
 * Runs the stock store from opening its panel to paying for the cart and starting the delivery
 * countdown. Payment turns the cart into an order: ordercoming blocks a second purchase and keeps
 * the box list alive until the delivery handler has used it. After the tutorial the order is also
 * written to PendingOrder, and start picks it up again when the scene is loaded. The cart total
 * and the rows are reset together, so the next order starts from nothing.
 */
#include "ordering/StoreHandler_Cloth.h"

#include <charconv>

#include "core/Formats.h"
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "ordering/PendingOrder.h"
#include "ordering/ProductArriveHandler_Cloth.h"
#include "ordering/productStoreManager_Cloth.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/save/SceneSaveManager.h"
#include "platform/ui/Widgets.h"

namespace sg {

Ref<StoreHandler_Cloth> StoreHandler_Cloth::Instance;

// Gives the shortest text that reads back as the same float, so 12.5 shows as "12.5" without
// padding zeros.
std::string formatCartTotal(float value) {
    if (value == 0.0f) return "0";  // also for -0
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void StoreHandler_Cloth::describe(ClassBuilder<StoreHandler_Cloth>& b) {
    using S = StoreHandler_Cloth;
    b.field("totalpurchase_txt", &S::totalpurchase_txt)
        .required()
        .field("StorePanels", &S::StorePanels)
        .required()
        .field("LockButtons_products", &S::LockButtons_products)
        .required()
        .field("totalPurchased_Produtcs", &S::totalPurchased_Produtcs)
        .field("totalchart_productsprice", &S::totalchart_productsprice)
        .field("NextDelivery_time", &S::NextDelivery_time)
        .required()
        .field("StorePanel", &S::StorePanel)
        .required()
        .field("InstPos", &S::InstPos)
        .required()
        .field("Errormsg", &S::Errormsg)
        .required()
        .field("Errormsg1", &S::Errormsg1)
        .required()
        .field("Errormsg2", &S::Errormsg2)
        .required()
        .field("products_sell_prefebs", &S::products_sell_prefebs)
        .required()
        .field("totalproducts_scripts", &S::totalproducts_scripts)
        .required()
        .field("storepanel", &S::storepanel)
        .required()
        .field("totutrail1", &S::totutrail1)
        .required()
        .field("totutrail2", &S::totutrail2)
        .required()
        .field("waitpanel", &S::waitpanel)
        .required()
        .field("pricebar", &S::pricebar)
        .required()
        .field("closebutton", &S::closebutton)
        .required()
        .field("ordercoming", &S::ordercoming);
    b.method("storeopen", &S::storeopen)
        .method("SelectStore_panels", &S::SelectStore_panels)
        .method("BuyProduct", &S::BuyProduct)
        .method("clear", &S::clear)
        .method("checkpurchased", &S::checkpurchased);
}

void StoreHandler_Cloth::awake() {
    Instance = Ref<StoreHandler_Cloth>(this);
}

// Resuming waits for start rather than awake, where this object only publishes Instance.
void StoreHandler_Cloth::start() {
    resumeKeptOrder();
}

namespace {

void setInteractable(const Ref<Button>& b, bool on) {
    if (Button* p = b.get()) p->interactable = on;
}

}  // namespace

void StoreHandler_Cloth::showTotal() {
    setText(totalpurchase_txt, formatCartTotal(totalchart_productsprice));
}

void StoreHandler_Cloth::storeopen() {
    setActive(storepanel, true);
    if (tutorialFinished()) {
        // Only the first two lock buttons are hidden, and a shorter list is accepted.
        for (size_t i = 0; i < 2 && i < LockButtons_products.size(); ++i)
            setActive(LockButtons_products[i], false);
        return;
    }
    setActive(totutrail1, true);
    // In the tutorial the player can't use these two buttons until BuyProduct enables them again
    // after payment.
    setInteractable(pricebar, false);
    setInteractable(closebutton, false);
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        if (gm->Tutorialobj.size() > 5) setActive(gm->Tutorialobj[5], false);
}

void StoreHandler_Cloth::SelectStore_panels(int32_t panelno) {
    // Hiding all panels first leaves at most one visible; an index out of range leaves none.
    for (const auto& p : StorePanels) setActive(p, false);
    if (panelno >= 0 && static_cast<size_t>(panelno) < StorePanels.size())
        setActive(StorePanels[static_cast<size_t>(panelno)], true);
}

void StoreHandler_Cloth::resetRows() {
    for (const auto& row : totalproducts_scripts)
        if (productStoreManager_Cloth* r = row.get()) r->clearproduc();
}

void StoreHandler_Cloth::BuyProduct() {
    if (totalchart_productsprice == 0.0f) {
        setActive(Errormsg1, true);
        AudioManager::play(&AudioManager::errormsg);
        return;
    }
    float cash = keys::cash.get();
    // A total equal to the cash is accepted. If an order is already under way, its message wins
    // even when the cash is also too low.
    if (!(totalchart_productsprice <= cash && !ordercoming)) {
        if (ordercoming) {
            setActive(Errormsg, true);
            AudioManager::play(&AudioManager::errormsg);
        } else {
            setActive(Errormsg2, true);
        }
        return;
    }
    log::info("Complete Buy Product");
    // The payment and the kept order reach the settings file together: a game stopped in
    // between would otherwise have taken the money for boxes that never come.
    Settings::Batch paid;
    // Activating the panel starts the countdown through the delivery handler's onEnable.
    setActive(NextDelivery_time, true);
    setActive(StorePanel, false);
    // Cash of 50 and a total of 12.5 leave 37.5. This must be computed before the total is set to
    // zero below.
    float left = cash - totalchart_productsprice;
    keys::cash.set(left);
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (gm) setText(gm->Totalcash, formatFixed(left, 2));
    resetRows();
    if (tutorialFinished()) {
        if (gm) gm->UpdateObjective(Objective::OrderPaid);
    } else {
        setActive(totutrail2, false);
        setActive(waitpanel, true);
        if (gm) gm->UpdateObjective(Objective::WaitForDelivery);
        setInteractable(pricebar, true);
        setInteractable(closebutton, true);
    }
    AudioManager::play(&AudioManager::picked_);
    // From here clear() leaves the box list alone, since Instobj still has to create those boxes.
    ordercoming = true;
    totalchart_productsprice = 0.0f;
    showTotal();
    resetRows();
    // Has to run before the function returns, while the batch is still open, so that the order is
    // written along with the reduced cash.
    keepPaidOrder();
}

void StoreHandler_Cloth::keepPaidOrder() const {
    // The tutorial's order is not kept: leaving the scene then starts a new game anyway.
    if (!tutorialFinished()) return;
    std::vector<std::string> names;
    // Stores template names, one per box, so a template bought twice is listed twice;
    // resumeKeptOrder turns the names back into templates.
    for (const auto& box : totalPurchased_Produtcs)
        if (GameObject* t = box.get()) names.push_back(t->name());
    // Used only when the panel has no delivery handler to ask.
    float seconds = 10.0f;
    if (GameObject* o = NextDelivery_time.get())
        if (auto* arrive = o->getComponent<ProductArriveHandler_Cloth>())
            seconds = arrive->timeRemaining;
    PendingOrder::keep(names, seconds);
}

// Returns true only when a kept order has been put back on its way. An order already running is
// left untouched.
bool StoreHandler_Cloth::resumeKeptOrder() {
    if (!tutorialFinished() || ordercoming) return false;
    std::optional<KeptOrder> kept = PendingOrder::load();
    if (!kept) return false;
    // Delivered already: the game stopped between saving the scene with the boxes and letting
    // the order go, and the boxes came back with the scene.
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        if (SceneSaveManager* facility = gm->saveFacility();
            facility && !kept->ticket.empty() &&
            facility->note(PendingOrder::kDeliveredNote) == kept->ticket) {
            log::info("kept order " + kept->ticket + ": its boxes came back with the scene");
            PendingOrder::forget();
            return false;
        }
    // Each kept name is looked up among the rows' templates. Names without a match are logged and
    // dropped, and the remaining boxes still arrive.
    std::vector<Ref<GameObject>> order;
    for (const std::string& name : kept->boxes) {
        Ref<GameObject> found;
        for (const auto& row : totalproducts_scripts)
            if (productStoreManager_Cloth* r = row.get())
                if (GameObject* t = r->ProductPrefeb.get(); t && t->name() == name)
                    found = r->ProductPrefeb;
        if (found)
            order.push_back(found);
        else
            log::warn("kept order: no box template \"" + name + "\"");
    }
    // With no template found there is nothing to deliver, so the record goes and the store can
    // take new orders.
    if (order.empty()) {
        PendingOrder::forget();
        return false;
    }
    totalPurchased_Produtcs = std::move(order);
    ordercoming = true;
    if (GameObject* o = NextDelivery_time.get()) {
        // The time is set before activation, because onEnable starts the countdown without setting
        // its length. With 8 seconds kept and 3 spent away it starts at 5; at 0 the handler
        // delivers on its next update.
        if (auto* arrive = o->getComponent<ProductArriveHandler_Cloth>())
            arrive->timeRemaining = PendingOrder::secondsLeftNow(*kept);
        o->setActive(true);
    }
    return true;
}

void StoreHandler_Cloth::clear() {
    totalchart_productsprice = 0.0f;
    showTotal();
    // Instobj sets ordercoming to false before calling clear, which is how a delivered list gets
    // emptied. During a countdown only the total and the rows are reset.
    if (!ordercoming) totalPurchased_Produtcs.clear();
    resetRows();
}

void StoreHandler_Cloth::checkpurchased() {
    // Warns as soon as the cart costs more than the cash; an equal amount passes, as it does in
    // BuyProduct.
    if (totalchart_productsprice > keys::cash.get()) setActive(Errormsg, true);
}

// The given row is left out by address, so its own count never affects the answer; empty
// references are skipped.
bool StoreHandler_Cloth::otherLineInCart(const productStoreManager_Cloth& row) const {
    for (const auto& r : totalproducts_scripts)
        if (const productStoreManager_Cloth* p = r.get(); p && p != &row && p->numberofProducts > 0)
            return true;
    return false;
}

}  // namespace sg
