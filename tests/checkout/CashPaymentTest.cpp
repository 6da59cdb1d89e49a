// Cash at the counter: the amount handed over, the change due, giving change from the till,
// reset, and the completed sale.

#include <gtest/gtest.h>

#include <vector>

#include "checkout/CounterWorld.h"

#include "checkout/CashMovement_Cloth.h"
#include "checkout/CashReceive_Cloth.h"

namespace sg {
namespace {

// Plays cash sales on the counter of the loaded scene. atTill sets the bill, marks the single item
// as scanned, opens the cash panel and fixes the amount handed over; press then lays change, and
// okcheck closes the sale only if the sum given equals the change due. The running sale lives in
// the counter and the banked cash in Settings, so load has to come before atTill: it fetches the
// counter afresh and zeroes "Totalcash".
constexpr Color kGreen{0, 1, 0, 1};
// Shown for a sum that is short or too large, and again after a reset.
constexpr Color kRed{1, 0, 0, 1};

// Till buttons as the scene binds them: value and index into the note or coin templates.
struct Money {
    bool note;
    float value;
    // Notes and coins are numbered separately: k5 and k10c both have index 2, and `note` decides
    // which set is meant.
    int index;
};
constexpr Money k20{true, 20, 0}, k10{true, 10, 1}, k5{true, 5, 2}, k1{true, 1, 3};
constexpr Money k50c{false, 0.5f, 0}, k25c{false, 0.25f, 1}, k10c{false, 0.1f, 2},
    k5c{false, 0.05f, 3}, k1c{false, 0.01f, 4};

class CashPayment : public test::CounterWorld {
protected:
    // One button press makes two calls, one with the value and one with the template index. Both
    // are needed for the given sum and the laid objects in cashgiven to agree.
    void press(const Money& m) {
        if (m.note) {
            counter->notes(m.value);
            counter->addcash_table(m.index);
        } else {
            counter->coins(m.value);
            counter->addcoin_table(m.index);
        }
    }
    /// A customer carrying one item has had it scanned for `bill` and holds out cash.
    Customer atTill(float bill, float handed) {
        // One item carried and a scanned count of one leave nothing to scan. handOver follows
        // cashpay so that the amount named by the test is the one in force.
        Customer c = serve(1);
        counter->totalbill_ = bill;
        counter->placeproducts_billcounter = 1;
        counter->cashpay();
        counter->handOver(handed);
        return c;
    }
};

TEST_F(CashPayment, ChangeMustMatchToTheCentBeforeOkCompletes) {
    struct Case {
        const char* name;
        float bill, handed;
        const char* handedText;
        const char* changeText;
        std::vector<Money> given;
        const char* givenText;
        bool matches;
    };
    // The change is worked out from the unrounded amounts: 48.99 is displayed as 49.0, yet 48.99 -
    // 1.25 gives 47.74. 1.125 - 1 is exactly 0.125 in binary, a true tie, so it rounds to 0.12 and
    // 0.13 counts as too much.
    const Case cases[] = {
        {"exact change",
         8.5f,
         12.3f,
         "12.3 $",
         "3.80 $",
         {k1, k1, k1, k50c, k25c, k5c},
         "3.80 $",
         true},
        {"one cent short",
         8.5f,
         12.3f,
         "12.3 $",
         "3.80 $",
         {k1, k1, k1, k50c, k25c, k1c, k1c, k1c, k1c},
         "3.79 $",
         false},
        {"too much", 8.5f, 12.3f, "12.3 $", "3.80 $", {k5}, "5.00 $", false},
        {"big change",
         1.25f,
         48.99f,
         "49.0 $",
         "47.74 $",
         {k20, k20, k5, k1, k1, k50c, k10c, k10c, k1c, k1c, k1c, k1c},
         "47.74 $",
         true},
        // A change due of exactly half a cent rounds to the even cent.
        {"half cent, even below",
         1.0f,
         1.125f,
         "1.1 $",
         "0.12 $",
         {k10c, k1c, k1c},
         "0.12 $",
         true},
        {"half cent, odd above",
         1.0f,
         1.125f,
         "1.1 $",
         "0.12 $",
         {k10c, k1c, k1c, k1c},
         "0.13 $",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(1);
        atTill(c.bill, c.handed);
        EXPECT_TRUE(active(counter->CashPaymentPanel));
        EXPECT_TRUE(active(counter->CashPaymentPaneltxt));
        EXPECT_EQ(text(counter->Receivepayment_txt), c.handedText);
        EXPECT_EQ(text(counter->Changecash_txt), c.changeText);
        for (const Money& m : c.given) press(m);
        EXPECT_EQ(text(counter->Givencash_txt), c.givenText);
        EXPECT_EQ(color(counter->Givencash_txt), c.matches ? kGreen : kRed);
        // Each press lays one object, whatever its value.
        EXPECT_EQ(counter->cashgiven.size(), c.given.size());

        counter->okcheck();
        // A mismatch changes nothing: the panel stays open, the laid money stays and no cash is
        // banked. On a match the bill is banked, not the amount handed over.
        EXPECT_EQ(active(counter->CashPaymentPanel), !c.matches);
        EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), c.matches ? c.bill : 0.0f);
        EXPECT_EQ(counter->cashgiven.empty(), c.matches);
    }
}

TEST_F(CashPayment, ResetTakesBackWhatWasGiven) {
    load(1);
    atTill(8.5f, 12.3f);
    press(k5);
    press(k1);
    // Copied before the reset because Reset empties cashgiven; the copied references are what show
    // that the objects themselves are gone.
    std::vector<Ref<GameObject>> laid = counter->cashgiven;
    ASSERT_EQ(laid.size(), 2u);
    const int clears = plays(&AudioManager::Clear_);
    counter->Reset();
    // The references are tested only after a frame has run, when the destruction has taken effect.
    frames(1);
    for (const Ref<GameObject>& m : laid) EXPECT_FALSE(m) << "laid money is destroyed";
    EXPECT_TRUE(counter->cashgiven.empty());
    EXPECT_EQ(text(counter->Givencash_txt), "0.00 $");
    EXPECT_EQ(color(counter->Givencash_txt), kRed);
    EXPECT_EQ(plays(&AudioManager::Clear_), clears + 1);
    counter->okcheck();
    EXPECT_TRUE(active(counter->CashPaymentPanel)) << "0.00 given does not pay 3.80";
    // The full 3.80 is laid again, which matches only if the earlier 6.00 was really taken off the
    // sum.
    for (const Money& m : {k1, k1, k1, k50c, k25c, k5c}) press(m);
    counter->okcheck();
    EXPECT_FALSE(active(counter->CashPaymentPanel));
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 8.5f);
}

TEST_F(CashPayment, NoChangeDueCompletesWithoutMoney) {
    load(1);
    atTill(6.0f, 6.0f);
    EXPECT_EQ(text(counter->Changecash_txt), "0.00 $");
    // Nothing given equals nothing due, so the sale closes without a single press.
    counter->okcheck();
    EXPECT_FALSE(active(counter->CashPaymentPanel));
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 6.0f);
}

TEST_F(CashPayment, TheDrawnAmountLiesBetweenTheBillAndFiftyMore) {
    load(1);
    counter->totalbill_ = 7.5f;
    // One draw would say little about the range, so fifty are checked. `change` is the amount
    // handed over less the bill, and both ends of the range, 0 and 50, are allowed.
    for (int i = 0; i < 50; ++i) {
        counter->calculatedcashpayment();
        EXPECT_GE(counter->change, 0.0f);
        EXPECT_LE(counter->change, 50.0f);
    }
}

TEST_F(CashPayment, ACompletedSaleSendsTheCustomerOffEmptyHanded) {
    load(1);
    CustomerHandler_Coth& spawner = this->spawner();
    Customer c = atTill(8.5f, 12.3f);
    GameObject& other = world->createObject("NextInLine");
    // The line holds customer roots, while the counter's currentcustomer is the figure below the
    // root. The second entry shows that only the served customer is taken out.
    spawner.totalcustomers = {c.root, Ref<GameObject>(&other)};
    setActive(counter->bagIncashCounter, true);
    for (const Money& m : {k1, k1, k1, k50c, k25c, k5c}) press(m);
    const int done = plays(&AudioManager::PayMentComplete);
    counter->okcheck();

    // A cash sale clears the carried count; a card sale leaves it alone.
    EXPECT_EQ(c.walk->pickupproducts, 0);
    EXPECT_EQ(counter->placeproducts_billcounter, 0);
    EXPECT_TRUE(active(c.bag));
    EXPECT_EQ(c.anim->lastState(), "Walk");
    ASSERT_EQ(spawner.totalcustomers.size(), 1u);
    EXPECT_EQ(spawner.totalcustomers[0].get(), &other);
    EXPECT_EQ(text(counter->TotalCash_txt), "0.0 $");
    EXPECT_EQ(text(counter->Changecash_txt), "0.00 $");
    EXPECT_EQ(text(counter->Givencash_txt), "0.00 $");
    EXPECT_EQ(text(gm->Totalcash), "8.50");
    EXPECT_EQ(plays(&AudioManager::PayMentComplete), done + 1);
    EXPECT_FALSE(active(counter->bagIncashCounter));
    EXPECT_FALSE(active(counter->CashPaymentPaneltxt));
    // The two messages show, then go again by themselves.
    EXPECT_TRUE(active(counter->paymentsuccess_msg));
    EXPECT_TRUE(active(gm->Checkoutmsg));
    // At sixty frames a second this is three seconds, long enough for both messages to have gone.
    frames(3 * 60);
    EXPECT_FALSE(active(counter->paymentsuccess_msg));
    EXPECT_FALSE(active(gm->Checkoutmsg));
}

TEST_F(CashPayment, AfterASaleTheObjectiveLineGoesBackToTheStandingOne) {
    struct Case {
        int guideplayer;
        int32_t onShelves;
        int objective;  ///< shown after the sale
    };
    // After the tutorial the line depends on stock: entry 11 with products on the shelves, entry
    // 10 with none. With guideplayer 0 it is entry 7, the one also shown when the last item has
    // been scanned.
    for (Case c : {Case{1, 3, 11}, Case{1, 0, 10}, Case{0, 3, 7}}) {
        SCOPED_TRACE(c.guideplayer * 10 + c.onShelves);
        load(c.guideplayer);
        Customer cust = atTill(8.5f, 12.3f);
        spawner().totalcustomers = {cust.root};
        gm->totalstore_products = c.onShelves;
        gm->UpdateObjective(Objective::TakePayment);
        for (const Money& m : {k1, k1, k1, k50c, k25c, k5c}) press(m);
        counter->okcheck();
        EXPECT_EQ(text(gm->Objecttxt_), gm->objectives.at(static_cast<size_t>(c.objective)));
    }
}

TEST_F(CashPayment, NotesAndCoinsGlideToAlternateSpots) {
    load(1);
    atTill(1.0f, 30.0f);
    auto pos = [&](size_t spot) { return counter->Positions_p[spot]->position(); };
    press(k10);
    frames(30);  // more than 0.3 s
    press(k5);
    frames(30);
    press(k50c);
    frames(30);
    press(k25c);
    frames(30);
    ASSERT_EQ(counter->cashgiven.size(), 4u);
    // cashgiven keeps the order of the presses. Notes take spot 1 and then 0, coins spot 3 and
    // then 2, each kind alternating on its own.
    EXPECT_LT(distance(counter->cashgiven[0]->position(), pos(1)), 1e-4f);
    EXPECT_LT(distance(counter->cashgiven[1]->position(), pos(0)), 1e-4f);
    EXPECT_LT(distance(counter->cashgiven[2]->position(), pos(3)), 1e-4f);
    EXPECT_LT(distance(counter->cashgiven[3]->position(), pos(2)), 1e-4f);
    // transform_ is empty once a piece has finished its glide.
    for (const auto& m : counter->cashgiven)
        EXPECT_FALSE(m->getComponent<CashMovement_Cloth>()->transform_);
}

TEST_F(CashPayment, AGlideLastsAMomentAtSevenUnitsASecond) {
    load(1);
    atTill(1.0f, 30.0f);
    // The next note goes to spot 1: put the drawer 2 and then 3 units away from it.
    const Vec3 target = counter->Positions_p[1]->position();
    // A glide covers at most 7 * 0.3 = 2.1 units, so a note starting 2 units away arrives.
    counter->Inst_pos->setPosition(target + Vec3{2.0f, 0, 0});
    press(k1);
    frames(40);
    EXPECT_LT(distance(counter->cashgiven[0]->position(), target), 1e-4f);

    counter->Positions_p[0]->setPosition(target);  // the one after goes to spot 0
    counter->Inst_pos->setPosition(target + Vec3{3.0f, 0, 0});
    press(k1);
    frames(40);
    // From 3 units away the glide ends 3 - 2.1 = 0.9 short, even though 40 frames would leave time
    // for more. The tolerance is a little over one frame's travel, 7 / 60 = 0.117.
    EXPECT_NEAR(distance(counter->cashgiven[1]->position(), target), 0.9f, 0.13f);
}

TEST_F(CashPayment, TappingThePaymentOpensItsPanel) {
    for (bool cash : {true, false}) {
        SCOPED_TRACE(cash ? "cash" : "card");
        load(1);
        Customer c = serve(1);
        GameObject& held = *c.ai->Buyways[0].get();
        // serve creates the payment objects inactive, so this one is switched on first; otherwise
        // finding it inactive after the pick-up would prove nothing.
        held.setActive(true);
        auto& pay = held.addComponent<CashReceive_Cloth>();
        // This flag alone decides which panel opens and which sound plays: true gives cash with
        // CardNumber_Enter, false gives card with picked_.
        pay.cardorcash = cash;
        const int enter = plays(&AudioManager::CardNumber_Enter);
        const int picked = plays(&AudioManager::picked_);
        pay.PickUp_Item();
        EXPECT_FALSE(held.activeSelf());
        EXPECT_EQ(active(counter->CashPaymentPanel), cash);
        EXPECT_EQ(active(counter->CardPaymentPanel), !cash);
        EXPECT_EQ(c.anim->lastState(), "Idle 1");
        EXPECT_EQ(plays(&AudioManager::CardNumber_Enter), enter + (cash ? 1 : 0));
        EXPECT_EQ(plays(&AudioManager::picked_), picked + (cash ? 0 : 1));
    }
}

// A sale has to go through without a customer, whether the reference died with its object or was
// never set. Both kinds of payment are tried.
TEST_F(CashPayment, ASaleCompletesWhenTheCustomerHasGone) {
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "customer destroyed" : "no customer set");
        load(1);
        counter->totalbill_ = 4.0f;
        counter->handOver(4.0f);
        if (destroyed) {
            Customer c = serve(2);
            world->destroy(c.root.get());
            // The reference to the destroyed figure reads as empty once this frame has run, which
            // the assertion below confirms before the sale goes on.
            frames(1);
            ASSERT_FALSE(counter->currentcustomer);
        } else {
            counter->currentcustomer = Ref<GameObject>{};
        }
        counter->checked_picked();
        counter->cashpay();
        counter->handOver(4.0f);
        counter->okcheck();
        EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 4.0f);
        EXPECT_FALSE(active(counter->CashPaymentPanel));
        counter->totalbill_ = 2.0f;
        counter->carpay();
        // The card sale is completed directly, without the keypad, and adds to the same cash: 4 +
        // 2 = 6.
        counter->paymentsuccess_card();
        EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 6.0f);
        EXPECT_FALSE(active(counter->CardPaymentPanel));
    }
}

}  // namespace
}  // namespace sg
