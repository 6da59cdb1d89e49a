// The counter in the gameplay scene: stepping behind it and away, in and after the tutorial;
// scanning the items a customer puts on it into the bill and the bag; level progress per sale.

#include <gtest/gtest.h>

#include <string>

#include "checkout/CounterWorld.h"

#include "checkout/purchaseabelproduct_Cloth.h"
#include "input/InputManager.h"
#include "platform/object/World.h"
#include "platform/scene/Camera.h"
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {
namespace {

// Covers the counter apart from payment itself: stepping behind it and leaving, scanning items
// into the bill, and the level progress that paid sales bring. Tests call load first, because it
// fills gm and counter, then act through the counter, the manager or an item made by lay. The two
// sides share state through Settings, so the order matters: "levelno" and "rateus" are set before
// load, "checkInCounter" after it.
class Counter : public test::CounterWorld {
protected:
    // Three things must change together: the counter player is on, the walking player is off, and
    // touch input uses the counter's camera. A half-made switch counts as not being there.
    bool behindCounter() const {
        return active(gm->CashCouner_Player) && !active(gm->fpsplayer) &&
               gm->input_touch->_maincamera.get() == gm->cashcountercamera.get();
    }
    /// A copy of product `p`'s counter item on item spot `i`, as a customer lays it.
    purchaseabelproduct_Cloth& lay(int p, size_t i) {
        // Neither index is checked here, so `i` must be an existing item spot and `p` one of the
        // 16 products. The returned reference is good only until the item is destroyed in the bag.
        GameObject* spot = counter->product_Positions[i].get();
        GameObject* item = world->instantiate(*counter->products[static_cast<size_t>(p)].get(),
                                              spot->position(), spot->rotation());
        return *item->getComponent<purchaseabelproduct_Cloth>();
    }
};

TEST_F(Counter, DuringTheTutorialTheCounterIsTakenOnlyAtStepFour) {
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        load(0);
        gm->guiditeration = step;
        // Held true for every step, so that the tutorial step alone decides the outcome.
        gm->Watchobjects = true;
        gm->Tutorialobj[4]->setActive(true);
        counter->IntractWith_();
        EXPECT_EQ(behindCounter(), step == 4);
        // Taking the counter moves the tutorial from step 4 to 5 and hides that step's object; at
        // other steps both stay as they were.
        EXPECT_EQ(gm->guiditeration, step == 4 ? 5 : step);
        EXPECT_EQ(active(gm->Tutorialobj[4]), step != 4);
        EXPECT_FALSE(active(gm->LeaveCounter_button));
        EXPECT_EQ(Settings::GetInt("checkInCounter"), 0);
    }
}

TEST_F(Counter, AfterTheTutorialTheCounterIsTakenWhileLookedAt) {
    for (bool looking : {false, true}) {
        SCOPED_TRACE(looking ? "looking at it" : "looking away");
        load(1);
        gm->goToStep(TutorialStep::SetPrice);
        gm->Watchobjects = looking;
        const int picks = plays(&AudioManager::picked_);
        counter->IntractWith_();
        EXPECT_EQ(behindCounter(), looking);
        EXPECT_EQ(active(gm->LeaveCounter_button), looking);
        EXPECT_EQ(Settings::GetInt("checkInCounter"), looking ? 1 : 0);
        EXPECT_EQ(plays(&AudioManager::picked_), picks + (looking ? 1 : 0));
        // The walking player, though switched off, is also moved to the counter position.
        EXPECT_EQ(gm->fpsplayer->position(),
                  looking ? gm->fpscashcounter_position->position() : gm->fpsplayer->position());
    }
}

TEST_F(Counter, LeavingTheCounter) {
    for (int guide : {0, 1}) {
        SCOPED_TRACE(guide ? "after the tutorial" : "in the tutorial");
        load(guide);
        CustomerHandler_Coth& sp = spawner();
        // Called directly, so the player is behind the counter in both rounds whatever the
        // tutorial step or gaze.
        gm->CheckInCounter();
        GameObject& waiting = world->createObject("Waiting");
        sp.totalcustomers = {Ref<GameObject>(&waiting)};
        const int errors = plays(&AudioManager::errormsg);
        gm->LeaveCounter();
        EXPECT_TRUE(active(gm->fpsplayer));
        EXPECT_TRUE(active(gm->fpsControlls));
        EXPECT_FALSE(active(gm->CashCouner_Player));
        EXPECT_FALSE(active(gm->LeaveCounter_button));
        EXPECT_EQ(gm->input_touch->_maincamera.get(), gm->MainPlayer_Camera.get());
        // With a customer still in line the error sound plays, but leaving goes through all the
        // same.
        EXPECT_EQ(plays(&AudioManager::errormsg), errors + 1);
        EXPECT_EQ(Settings::GetInt("checkInCounter"), 0);
        // In the tutorial the waiting customers are forgotten; after it they still wait.
        EXPECT_EQ(sp.totalcustomers.size(), guide ? 1u : 0u);
    }
}

TEST_F(Counter, TheCounterHoldsAnItemForEveryProductAndSpotsForMoney) {
    load(1);
    ASSERT_EQ(counter->products.size(), 16u);
    for (size_t p = 0; p < 16; ++p) {
        SCOPED_TRACE("product " + std::to_string(p));
        ASSERT_TRUE(counter->products[p]);
        EXPECT_FALSE(counter->products[p]->activeInHierarchy()) << "templates never run";
        EXPECT_EQ(counter->products[p]->tag(), "PurchaseFruit");
        auto* buy = counter->products[p]->getComponent<purchaseabelproduct_Cloth>();
        ASSERT_NE(buy, nullptr);
        // Template and manager share the same price object at the same index, so a price changed
        // in the manager is the one the scan charges.
        EXPECT_EQ(buy->itemprices.get(), gm->Itemprice_[p].get());
    }
    EXPECT_GE(counter->product_Positions.size(), 6u);
    for (const auto& spot : counter->product_Positions) {
        EXPECT_NEAR(spot->position().y, 1.08f, 1e-4f);
        EXPECT_LT(spot->position().x, 4.2f) << "on the customer's side";
    }
    // Two spots serve notes and two serve coins.
    EXPECT_EQ(counter->Positions_p.size(), 4u);
    EXPECT_FALSE(active(counter->bagIncashCounter));
}

TEST_F(Counter, ScanningAddsThePriceAndDropsTheItemIntoTheBag) {
    load(1);
    // After the tutorial a scan counts only while this is 1, and load(1) does not take the
    // counter.
    Settings::SetInt("checkInCounter", 1);
    Customer c = serve(2);
    setActive(counter->bagIncashCounter, true);
    gm->Itemprice_[5]->SetOwn_Price = 12.5f;
    // Starting from 3 shows that scans add to the bill: 3 + 12.5 = 15.5, then 28 after the second
    // item.
    counter->totalbill_ = 3.0f;
    purchaseabelproduct_Cloth& first = lay(5, 0);
    // The item is destroyed later in the test, so its end is watched through a Ref, which then
    // reads as empty, and not through `first`.
    Ref<GameObject> firstItem(first.gameObject());
    purchaseabelproduct_Cloth& second = lay(5, 1);
    frames(1);

    first.PickUp_Item();
    EXPECT_EQ(text(counter->TotalCash_txt), "15.5 $");
    EXPECT_EQ(counter->placeproducts_billcounter, 1);
    frames(10);
    first.PickUp_Item();  // tapped again on its way into the bag
    // The second tap on the same item changes neither the bill nor the count. A double count would
    // reach 2 and make the customer offer payment too early.
    EXPECT_EQ(text(counter->TotalCash_txt), "15.5 $");
    EXPECT_EQ(counter->placeproducts_billcounter, 1);
    EXPECT_NE(c.anim->lastState(), "Given cash");
    Animator* bag = counter->bagIncashCounter->getComponent<Animator>();
    EXPECT_EQ(bag->lastState(), "open");
    EXPECT_TRUE(firstItem->getComponent<Animator>()->enabled());
    EXPECT_EQ(gm->totalProducts_buy, 0) << "counted only in the tutorial";

    frames(35);  // 0.75 s in all: still open
    EXPECT_EQ(bag->lastState(), "open");
    // Frame 51 since the scan, or 0.85 s: the bag has closed but the item still exists.
    frames(6);  // past 0.8 s
    EXPECT_EQ(bag->lastState(), "close");
    EXPECT_TRUE(firstItem);
    // Frame 64, about 1.07 s, is past 0.8 + 0.2 s, so the item is gone.
    frames(13);  // past 0.2 s more
    EXPECT_FALSE(firstItem);

    second.PickUp_Item();  // the last item: the customer offers payment
    EXPECT_FLOAT_EQ(counter->totalbill_, 28.0f);
    EXPECT_EQ(c.anim->lastState(), "Given cash");
    EXPECT_EQ(text(gm->Objecttxt_), gm->objectives[7]);
}

TEST_F(Counter, WhereScanningWorks) {
    struct Case {
        int guide, checkInCounter;
        bool scans;
    };
    // "checkInCounter" matters only after the tutorial; with guideplayer 0 the scan works at
    // either value.
    for (const Case& c :
         {Case{1, 0, false}, Case{1, 1, true}, Case{0, 0, true}, Case{0, 1, true}}) {
        SCOPED_TRACE("guideplayer " + std::to_string(c.guide) + ", checkInCounter " +
                     std::to_string(c.checkInCounter));
        load(c.guide);
        Settings::SetInt("checkInCounter", c.checkInCounter);
        // Three items are carried, so the single scan is never the last one and payment does not
        // come into play.
        serve(3);
        purchaseabelproduct_Cloth& item = lay(0, 0);
        const float price = gm->Itemprice_[0]->SetOwn_Price;
        item.PickUp_Item();
        EXPECT_FLOAT_EQ(counter->totalbill_, c.scans ? price : 0.0f);
        EXPECT_EQ(counter->placeproducts_billcounter, c.scans ? 1 : 0);
        EXPECT_EQ(gm->totalProducts_buy, c.scans && c.guide == 0 ? 1 : 0);
    }
}

TEST_F(Counter, TenPaidSalesMakeALevel) {
    load(0);
    for (int sale = 1; sale <= 10; ++sale) {
        SCOPED_TRACE("sale " + std::to_string(sale));
        counter->totalbill_ = 1.0f;
        // The sale is completed directly, skipping keypad and scanning; only its effect on
        // progress is of interest.
        counter->paymentsuccess_card();
        if (sale == 3) {
            EXPECT_TRUE(active(gm->bouns_given)) << "the tutorial's third sale";
        }
        if (sale == 9) {
            // Each sale fills a tenth of the bar. The tenth one raises the level and sets the bar
            // back to exactly 0.
            EXPECT_FLOAT_EQ(gm->FillProgress_bar->fillAmount(), 0.9f);
            EXPECT_EQ(Settings::GetInt("levelno"), 0);
        }
    }
    EXPECT_EQ(Settings::GetInt("levelno"), 1);
    EXPECT_EQ(text(gm->levelno), "1");
    EXPECT_EQ(Settings::GetFloat("progrescash"), 0.0f);
    EXPECT_EQ(gm->FillProgress_bar->fillAmount(), 0.0f);
    EXPECT_TRUE(active(gm->rateUs_Panel));
    // Level 1 lifts the first two overlays and leaves the third in place.
    EXPECT_FALSE(active(gm->Productslocks[0]));
    EXPECT_FALSE(active(gm->Productslocks[1]));
    EXPECT_TRUE(active(gm->Productslocks[2]));
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 10.0f);
}

TEST_F(Counter, NoBonusAfterTheTutorialAndNoRatingAskedTwice) {
    // Set before load and left in place by it, this marks the rating as already asked, so reaching
    // level 1 does not open the panel again.
    Settings::SetInt("rateus", 1);
    load(1);
    for (int sale = 1; sale <= 13; ++sale) {
        counter->totalbill_ = 1.0f;
        counter->paymentsuccess_card();
    }
    EXPECT_FALSE(active(gm->bouns_given));
    EXPECT_FALSE(active(gm->rateUs_Panel));
    EXPECT_EQ(Settings::GetInt("levelno"), 1);
    // Ten of the thirteen sales go into the level, and the other three leave 0.3.
    EXPECT_FLOAT_EQ(Settings::GetFloat("progrescash"), 0.3f);
}

TEST_F(Counter, LockOverlaysByLevel) {
    for (int level : {0, 1, 2, 3, 4, 5, 6, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Settings::SetInt("levelno", level);
        load(1);
        // Overlays go in steps at levels 1, 3 and 6, and the levels between change nothing: level
        // 4 hides 0 to 5 and still shows 6 to 11.
        const size_t hidden = level >= 6 ? 12 : level >= 3 ? 6 : level >= 1 ? 2 : 0;
        ASSERT_GE(gm->Productslocks.size(), 12u);
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(active(gm->Productslocks[i]), i >= hidden) << i;
    }
}

}  // namespace
}  // namespace sg
