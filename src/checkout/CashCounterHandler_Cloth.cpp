/*
 * Runs one sale at the counter from scanning to send-off. checked_picked counts scans until the
 * customer's items are all in; then cashpay or carpay opens a panel. For cash, handOver sets the
 * change due in d1, notes and coins add to givencash and refresh d2, and okcheck completes the
 * sale when the two agree; a card sale ends through paymentsuccess_card. Both ends meet in
 * completePayment, which counts the bill before clearing it and sends the customer off. The
 * customer is reached through currentcustomer, looked up afresh at each step.
 */
#include "checkout/CashCounterHandler_Cloth.h"

#include "checkout/CheckoutMath.h"
#include "checkout/SaleTicket.h"
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Renderables.h"
#include "platform/sys/Random.h"
#include "platform/ui/Widgets.h"

namespace sg {

// Set in awake, so a counter that wakes later takes the place of the one before; the gliding money
// reads its spots through it.
Ref<CashCounterHandler_Cloth> CashCounterHandler_Cloth::Inst;

namespace {

constexpr Color kMatch{0, 1, 0, 1};
constexpr Color kMismatch{1, 0, 0, 1};

// The customer being served may have gone (destroyed, or never set): every step on it is then
// skipped and the sale completes all the same.
CustomerAIManager_Cloth* customerOf(const Ref<GameObject>& figure) {
    GameObject* o = figure.get();
    return o ? o->getComponent<CustomerAIManager_Cloth>() : nullptr;
}

SaveCustomerMovement_Cloth* walkStateOf(const Ref<GameObject>& figure) {
    CustomerAIManager_Cloth* c = customerOf(figure);
    return c ? c->nodescript.get() : nullptr;
}

void setColor(const Ref<Text>& t, Color c) {
    if (Text* p = t.get()) p->color = c;
}

}  // namespace

// A required() marks the field named just before it. d1 and d2 are left out: handOver and
// colorchnagetext work them out from the change due and givencash.
void CashCounterHandler_Cloth::describe(ClassBuilder<CashCounterHandler_Cloth>& b) {
    using C = CashCounterHandler_Cloth;
    b.field("CashPaymentPanel", &C::CashPaymentPanel)
        .required()
        .field("CardPaymentPanel", &C::CardPaymentPanel)
        .required()
        .field("paymentsuccess_msg", &C::paymentsuccess_msg)
        .required()
        .field("CashPaymentPaneltxt", &C::CashPaymentPaneltxt)
        .required()
        .field("CardPaymentPaneltxt", &C::CardPaymentPaneltxt)
        .required()
        .field("Receivepayment_txt", &C::Receivepayment_txt)
        .required()
        .field("Changecash_txt", &C::Changecash_txt)
        .required()
        .field("Givencash_txt", &C::Givencash_txt)
        .required()
        .field("totalbill_", &C::totalbill_)
        .field("change", &C::change)
        .field("TotalCash_txt", &C::TotalCash_txt)
        .required()
        .field("products", &C::products)
        .required()
        .field("Positions_p", &C::Positions_p)
        .required()
        .field("product_Positions", &C::product_Positions)
        .required()
        .field("placeproducts_billcounter", &C::placeproducts_billcounter)
        .field("currentcustomer", &C::currentcustomer)
        .field("cashobj", &C::cashobj)
        .field("Coinsobj", &C::Coinsobj)
        .field("cashgiven", &C::cashgiven)
        .field("Inst_pos", &C::Inst_pos)
        .required()
        .field("bagIncashCounter", &C::bagIncashCounter)
        .required()
        .field("randompayment_method", &C::randompayment_method)
        .field("givencash", &C::givencash)
        .field("cashnumber", &C::cashnumber)
        .field("coinnumber", &C::coinnumber)
        .method("IntractWith_", &C::IntractWith_)
        .method("checked_picked", &C::checked_picked)
        .method("cashpay", &C::cashpay)
        .method("carpay", &C::carpay)
        .method("calculatedcashpayment", &C::calculatedcashpayment)
        .method("notes", &C::notes)
        .method("coins", &C::coins)
        .method("addcash_table", &C::addcash_table)
        .method("addcoin_table", &C::addcoin_table)
        .method("colorchnagetext", &C::colorchnagetext)
        .method("okcheck", &C::okcheck)
        .method("Reset", &C::Reset)
        .method("paymentsuccess", &C::paymentsuccess)
        .method("paymentsuccess_card", &C::paymentsuccess_card)
        .method("handOver", &C::handOver);
}

void CashCounterHandler_Cloth::awake() {
    Inst = Ref<CashCounterHandler_Cloth>(this);
}

void CashCounterHandler_Cloth::playOnCustomer(const std::string& state) const {
    GameObject* figure = currentcustomer.get();
    if (!figure) return;
    Animator* anim = figure->getComponent<Animator>();
    if (!anim) anim = figure->getComponentInChildren<Animator>();
    if (anim) anim->Play(state);
}

// ---- stepping behind the counter ------------------------------------------------------------

void CashCounterHandler_Cloth::IntractWith_() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm || !gm->Watchobjects) return;
    const bool finished = tutorialFinished();
    // Until the tutorial is finished the counter can be taken only at its TakeCounter step; after
    // that, whenever Watchobjects is set.
    if (!(finished || (!finished && gm->atStep(TutorialStep::TakeCounter)))) return;
    gm->CheckInCounter();
    if (GameObject* self = gameObject())
        if (Outline* outline = self->getComponent<Outline>()) outline->OutlineWidth = 0.0f;
    AudioManager::play(&AudioManager::picked_);
}

// ---- scanning --------------------------------------------------------------------------------

void CashCounterHandler_Cloth::checked_picked() {
    ++placeproducts_billcounter;
    SaveCustomerMovement_Cloth* walk = walkStateOf(currentcustomer);
    // Equality lets the step through once, on the scan that completes the items: with
    // pickupproducts at 3, the first and second calls return here and the third goes on. Without a
    // customer the scan is counted and nothing more happens.
    if (!walk || placeproducts_billcounter != walk->pickupproducts) return;
    playOnCustomer("Given cash");
    if (CustomerAIManager_Cloth* customer = customerOf(currentcustomer)) customer->OnBuyway();
    DebugLog("Current customer");
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        gm->UpdateObjective(Objective::TakePayment);
}

// ---- taking the payment ---------------------------------------------------------------------

void CashCounterHandler_Cloth::cashpay() {
    setActive(CashPaymentPanel, true);
    setActive(CashPaymentPaneltxt, true);
    playOnCustomer("Idle 1");
    calculatedcashpayment();
}

// Unlike cash, no amount is drawn: d1, d2 and the till play no part, and paymentsuccess_card ends
// the sale.
void CashCounterHandler_Cloth::carpay() {
    setActive(CardPaymentPanel, true);
    setActive(CardPaymentPaneltxt, true);
    playOnCustomer("Idle 1");
}

// Drawing from the bill up to 50 above it keeps the change due from going below zero: a bill of 30
// brings 30 to 80, so 0 to 50 back.
void CashCounterHandler_Cloth::calculatedcashpayment() {
    handOver(Random::global().range(totalbill_, totalbill_ + 50.0f));
}

void CashCounterHandler_Cloth::handOver(float amount) {
    setText(Receivepayment_txt, billText(amount));
    change = amount - totalbill_;
    setText(Changecash_txt, changeText(change));
    // Rounded to two decimals because okcheck compares exactly. A bill of 12.30 and 20 handed over
    // leave a float change just off 7.70; rounding makes it the same 7.7 that the till's sum
    // rounds to.
    d1 = roundHalfEven(static_cast<double>(change), 2);
}

// ---- the till ---------------------------------------------------------------------------------

void CashCounterHandler_Cloth::notes(float notevalues) {
    givencash += notevalues;
    setText(Givencash_txt, changeText(givencash));
    // Can't be left out: it also refreshes d2, and okcheck reads d2, not givencash.
    colorchnagetext();
}

void CashCounterHandler_Cloth::coins(float coinsvaluess) {
    givencash += coinsvaluess;
    setText(Givencash_txt, changeText(givencash));
    colorchnagetext();
}

void CashCounterHandler_Cloth::colorchnagetext() {
    d2 = roundHalfEven(static_cast<double>(givencash), 2);
    // Green only at the exact change: with 7.70 due, 7.50 laid down is red, 0.20 more turns it
    // green, and going over makes it red again.
    setColor(Givencash_txt, d1 == d2 ? kMatch : kMismatch);
}

void CashCounterHandler_Cloth::layMoney(const Ref<GameObject>& original) {
    GameObject* money = original.get();
    GameObject* spot = Inst_pos.get();
    if (!money || !spot) return;
    if (GameObject* copy = World::current().instantiate(*money, spot->position(), spot->rotation()))
        cashgiven.emplace_back(copy);
}

void CashCounterHandler_Cloth::addcash_table(int32_t cash) {
    if (cash >= 0 && static_cast<size_t>(cash) < cashobj.size())
        layMoney(cashobj[static_cast<size_t>(cash)]);
    // Alternates between note spots 0 and 1 after the copy is laid. Gliding money reads this index
    // each frame, so the new note heads for the spot chosen here, not the one before.
    cashnumber = cashnumber == 0 ? 1 : 0;
    AudioManager::play(&AudioManager::Cashgiven);
}

void CashCounterHandler_Cloth::addcoin_table(int32_t coin) {
    if (coin >= 0 && static_cast<size_t>(coin) < Coinsobj.size())
        layMoney(Coinsobj[static_cast<size_t>(coin)]);
    // Coins alternate between spots 2 and 3 in the same way; a coin number outside Coinsobj lays
    // nothing but still moves the spot on.
    coinnumber = coinnumber == 2 ? 3 : 2;
    AudioManager::play(&AudioManager::CoinsGiven);
}

void CashCounterHandler_Cloth::clearGivenMoney() {
    World& world = World::current();
    for (const Ref<GameObject>& money : cashgiven) world.destroy(money.get());
    cashgiven.clear();
}

void CashCounterHandler_Cloth::okcheck() {
    if (d1 == d2) paymentsuccess();
}

// Starts the count over for the same sale: the bill, the change due and d1 stay as they are.
void CashCounterHandler_Cloth::Reset() {
    givencash = 0.0f;
    d2 = 0.0;
    setText(Givencash_txt, changeText(0.0f));
    setColor(Givencash_txt, kMismatch);
    clearGivenMoney();
    AudioManager::play(&AudioManager::Clear_);
}

// ---- completing the sale ----------------------------------------------------------------------

void CashCounterHandler_Cloth::sendCustomerOff(bool emptyHanded) {
    if (emptyHanded)
        if (SaveCustomerMovement_Cloth* walk = walkStateOf(currentcustomer))
            walk->pickupproducts = 0;
    if (CustomerAIManager_Cloth* customer = customerOf(currentcustomer)) {
        if (PathFollower* walk = customer->follower()) walk->resume();
        setActive(customer->HandBag, true);
    }
    playOnCustomer("Walk");
    // After the tutorial the objective line goes back from "take the payment" to the standing
    // one (the tutorial moves it on by its own steps).
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (gm && tutorialFinished())
        gm->UpdateObjective(gm->totalstore_products >= 1 ? Objective::ServeCustomers
                                                         : Objective::ShelvesEmpty);
    // The customer who paid is on the way out: it stops counting, and the next one may come.
    if (CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get()) {
        spawner->customerPaid(currentcustomer.get());
        spawner->OnCustomers();
    }
}

void CashCounterHandler_Cloth::countSale(GpManager_Cloth* gm) {
    // Without a manager the sale isn't counted, yet completePayment still finishes it for the
    // customer.
    if (!gm) return;
    // The customer holds the sale's ticket in the scene save before the sale's values commit
    // with it (the disk writer keeps that order): a game stopped between the two brings the
    // customer back knowing whether its sale is in the stored cash (SaleTicket).
    std::string ticket;
    if (SaveCustomerMovement_Cloth* walk = walkStateOf(currentcustomer)) {
        ticket = SaleTicket::next();
        walk->saleTicket = ticket;
        if (tutorialFinished()) gm->autosave();
    }
    // Stays open until the function returns, so the ticket's count and the cash go in as one
    // batch. Opening it after the autosave keeps the scene save ahead of them.
    Settings::Batch sale;
    if (!ticket.empty()) SaleTicket::count(ticket);
    gm->updatecash(totalbill_);
}

void CashCounterHandler_Cloth::paymentsuccess() {
    clearGivenMoney();
    givencash = 0.0f;
    d2 = 0.0;
    setText(Givencash_txt, changeText(0.0f));
    change = 0.0f;
    setText(Changecash_txt, changeText(0.0f));
    completePayment(true);
}

void CashCounterHandler_Cloth::paymentsuccess_card() {
    completePayment(false);
}

void CashCounterHandler_Cloth::completePayment(bool byCash) {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    // Has to come first: it reads totalbill_, which is zeroed below, and gives the ticket to the
    // customer before that customer is sent off.
    countSale(gm);
    setActive(byCash ? CashPaymentPanel : CardPaymentPanel, false);
    setActive(byCash ? CashPaymentPaneltxt : CardPaymentPaneltxt, false);
    setActive(paymentsuccess_msg, true);
    totalbill_ = 0.0f;
    setText(TotalCash_txt, billText(0.0f));
    placeproducts_billcounter = 0;
    // The bill and the scan count are back at zero before this asks the spawner for the next
    // customer.
    sendCustomerOff(byCash);
    AudioManager::play(byCash ? &AudioManager::PayMentComplete : &AudioManager::CarPaymentComplete);
    if (gm) setActive(gm->Checkoutmsg, true);
    setActive(bagIncashCounter, false);
}

}  // namespace sg
