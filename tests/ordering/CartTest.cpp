// The stock store's cart and purchase in the real gameplay scene: which row changes the cart
// allows, in and after the tutorial, the order of the purchase decisions, the computer's tap,
// the box prices and the lock covers on the rows.

#include "ordering/OrderingWorld.h"

#include "ordering/ComputerShop_Cloth.h"
#include "scenes/OrderingHud.h"
#include "scenes/StoreTemplates.h"
#include "store/ProductCatalog.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

// Drives the stock store's cart in the loaded gameplay scene and compares its state before and
// after each action. Row controls change three things together: the row's own count, the shared
// order list and the running total. The purchase then reads that list and total, spends the cash
// stored in the settings and starts the countdown. Tests with a case table load the scene again
// for each case, so no cart, message or tutorial step carries over. The scene has to be loaded
// before any row, store or hub is used. The price test needs no scene and reads the catalog alone.
class Cart : public test::OrderingWorld {
protected:
    /// Puts `n` boxes of a row into the cart as the controls would have.
    void fill(int product, int n) {
        productStoreManager_Cloth& r = row(product);
        for (int i = 0; i < n; ++i) {
            // Count, order list and total have to agree, so each box adds to all three. Writing
            // them directly skips the limits, the sounds and the labels, which lets a case start
            // from 2 boxes even where the controls would have refused.
            r.numberofProducts += 1;
            store().totalPurchased_Produtcs.push_back(r.ProductPrefeb);
            store().totalchart_productsprice += r.costproduct;
        }
    }
};

enum class Op { AddToCart, Plus, Minus };

// Each case starts one row at a given count, runs one control on it, and checks that an allowed
// change moves count, list, total, label and sound together, while a refused one only shows a
// message.
TEST_F(Cart, RowChangesFollowTheLimitsOfTheTutorialAndOfAnOrderOnItsWay) {
    struct Case {
        Op op;
        bool tutorial;
        int before;
        bool orderComing;
        bool otherLine;  ///< another line already in the cart
        bool allowed;
    };
    // After the tutorial, add to cart works from 0 only, plus works up to 2 boxes, and minus needs
    // at least 1. In the tutorial the cap is 1 box, and a line of another product blocks adding.
    // An order on its way blocks all three controls.
    const Case cases[] = {
        {Op::AddToCart, false, 0, false, false, true},
        {Op::AddToCart, false, 1, false, false, false},
        {Op::AddToCart, false, 0, true, false, false},
        {Op::AddToCart, false, 0, false, true, true},
        {Op::Plus, false, 0, false, false, true},
        {Op::Plus, false, 1, false, false, true},
        {Op::Plus, false, 2, false, false, false},
        {Op::Plus, false, 1, true, false, false},
        {Op::Minus, false, 0, false, false, false},
        {Op::Minus, false, 1, false, false, true},
        {Op::Minus, false, 2, false, false, true},
        {Op::Minus, false, 1, true, false, false},
        {Op::AddToCart, true, 0, false, false, true},
        {Op::AddToCart, true, 1, false, false, false},
        {Op::Plus, true, 0, false, false, true},
        {Op::Plus, true, 1, false, false, false},
        {Op::Plus, true, 0, true, false, false},
        {Op::Minus, true, 1, false, false, true},
        {Op::Minus, true, 0, false, false, false},
        // One line only in the tutorial: its delivery brings one box.
        {Op::AddToCart, true, 0, false, true, false},
        {Op::Plus, true, 0, false, true, false},
    };
    // Indexed by the value of Op, so the names have to stay in the enum's order.
    const char* names[] = {"add to cart", "plus", "minus"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names[static_cast<int>(c.op)]) +
                     (c.tutorial ? " tutorial" : " after") + " from " + std::to_string(c.before) +
                     (c.orderComing ? " order coming" : "") + (c.otherLine ? " other line" : ""));
        load(c.tutorial ? 0 : 1, 1000.0f);
        const int shirt = 0, other = 1;
        fill(shirt, c.before);
        if (c.otherLine) fill(other, 1);
        store().ordercoming = c.orderComing;
        // Hidden first, so that finding it active afterwards proves this change switched it on.
        store().totutrail2->setActive(false);
        const float totalBefore = store().totalchart_productsprice;
        const Sounds soundsBefore = sounds();

        productStoreManager_Cloth& r = row(shirt);
        switch (c.op) {
            case Op::AddToCart:
                r.Addto_chart();
                break;
            case Op::Plus:
                r.AddProduct_();
                break;
            case Op::Minus:
                r.RemoveProduct_();
                break;
        }

        // The whole record is compared at the end, so a refused change must leave each counter as
        // it was, the error sound included.
        Sounds expected = soundsBefore;
        int after = c.before;
        float total = totalBefore;
        if (c.allowed) {
            // With shirts at 20, an allowed plus from 1 box expects 2 boxes and a total of 40; an
            // allowed minus from 1 expects 0 and 0.
            after += c.op == Op::Minus ? -1 : 1;
            total += (c.op == Op::Minus ? -1.0f : 1.0f) * r.costproduct;
            (c.op == Op::Minus ? expected.clear : expected.picked) += 1;
        }
        // A refused row change shows the same message object as a purchase that is short of cash.
        EXPECT_EQ(active(store().Errormsg2), !c.allowed);
        EXPECT_EQ(r.numberofProducts, after);
        EXPECT_EQ(inOrder(shirt), after);
        // The setup never wrote this label, so after a refusal it still reads "0" even with 1 or 2
        // boxes in the cart. That shows a refused change does not touch it.
        EXPECT_EQ(text(r.BuyProduct_Amounttxt), c.allowed ? std::to_string(after) : "0");
        EXPECT_FLOAT_EQ(store().totalchart_productsprice, total);
        if (c.allowed) {
            EXPECT_EQ(text(store().totalpurchase_txt), formatCartTotal(total));
        }
        EXPECT_EQ(sounds(), expected);
        EXPECT_EQ(active(store().totutrail2), c.tutorial && c.allowed);
    }
}

// The number of boxes left would not tell which one went, so the remaining entry is matched to the
// first row's prefab and the total to that row's price.
TEST_F(Cart, MinusTakesOutABoxOfItsOwnLineOnly) {
    load(1, 1000.0f);
    row(0).Addto_chart();
    row(1).Addto_chart();
    row(1).RemoveProduct_();
    ASSERT_EQ(store().totalPurchased_Produtcs.size(), 1u);
    EXPECT_EQ(store().totalPurchased_Produtcs[0], row(0).ProductPrefeb);
    EXPECT_EQ(text(store().totalpurchase_txt), formatCartTotal(row(0).costproduct));
}

// An empty cart is reported before an order on its way, and that before short cash: 2 boxes cost
// 40, yet with 10 in cash and an order coming the busy message shows, not the refusal.
TEST_F(Cart, ThePurchaseChecksTheEmptyCartThenTheCashAndTheOrderOnItsWay) {
    enum class Msg { None, Empty, Refused, Busy };
    struct Case {
        const char* name;
        int shirts;  ///< boxes of shirts in the cart (20 each)
        float cash;
        bool orderComing;
        Msg message;
        bool errorSound;
    };
    const Case cases[] = {
        {"empty cart, even with an order coming", 0, 0.0f, true, Msg::Empty, true},
        {"cash short", 2, 39.5f, false, Msg::Refused, false},
        {"order coming with cash enough", 1, 500.0f, true, Msg::Busy, true},
        {"order coming and cash short", 2, 10.0f, true, Msg::Busy, true},
        {"exact cash", 2, 40.0f, false, Msg::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(1, c.cash);
        // The cash figures in the table rest on this price: two boxes cost 40, so 39.5 falls just
        // short and 40 is exactly enough.
        ASSERT_FLOAT_EQ(row(0).costproduct, 20.0f);
        // The boxes go in before the order is marked as coming, because the row refuses plus from
        // then on.
        for (int i = 0; i < c.shirts; ++i) row(0).AddProduct_();
        store().ordercoming = c.orderComing;
        const Sounds before = sounds();
        const std::string cashText = text(hub().Totalcash);

        store().BuyProduct();

        EXPECT_EQ(active(store().Errormsg1), c.message == Msg::Empty);
        EXPECT_EQ(active(store().Errormsg2), c.message == Msg::Refused);
        EXPECT_EQ(active(store().Errormsg), c.message == Msg::Busy);
        EXPECT_EQ(sounds().error - before.error, c.errorSound ? 1 : 0);
        // Any refusal leaves the cash alone, both in the settings and on the screen, and starts no
        // countdown.
        if (c.message != Msg::None) {
            EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), c.cash);
            EXPECT_EQ(text(hub().Totalcash), cashText);
            EXPECT_FALSE(active(store().NextDelivery_time));
            continue;
        }
        // Paid: the cash is spent, the rows and total are back at 0, the order list is kept.
        EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 0.0f);
        EXPECT_EQ(text(hub().Totalcash), "0.00");
        EXPECT_TRUE(store().ordercoming);
        EXPECT_EQ(inOrder(0), 2);
        EXPECT_EQ(row(0).numberofProducts, 0);
        EXPECT_EQ(text(row(0).BuyProduct_Amounttxt), "0");
        EXPECT_EQ(text(store().totalpurchase_txt), "0");
        EXPECT_TRUE(active(store().NextDelivery_time));
        EXPECT_FALSE(active(store().StorePanel));
        EXPECT_EQ(text(hub().Objecttxt_), hub().objectives[0]);
        EXPECT_EQ(sounds().picked - before.picked, 1);
        // Emptying the cart now keeps the paid order.
        store().clear();
        EXPECT_EQ(inOrder(0), 2);
    }
}

TEST_F(Cart, PayingTheTutorialOrderEndsTheGuidedPartAndShowsTheWaitPanel) {
    load(0, 33.0f);
    // During the tutorial the computer opens only at its own step, so the step is set before the
    // tap.
    hub().goToStep(TutorialStep::GoToComputer);
    world->findWithTag("laptop")->getComponent<ComputerShop_Cloth>()->IntractWith_();
    row(0).Addto_chart();
    store().BuyProduct();
    EXPECT_FALSE(active(store().totutrail2));
    EXPECT_TRUE(active(store().waitpanel));
    EXPECT_EQ(text(hub().Objecttxt_), hub().objectives[9]);
    // Opening the store in the tutorial disables these two controls; paying has to give them back.
    EXPECT_TRUE(store().pricebar->interactable);
    EXPECT_TRUE(store().closebutton->interactable);
    // 33 less one box of shirts at 20.
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 13.0f);
    // The countdown's start ran the end of the tutorial; the arrival is still to come.
    EXPECT_EQ(Settings::GetString("shopopen"), "true");
    EXPECT_FALSE(active(hub().mainparent_tutorail));
    EXPECT_TRUE(active(hub().sceneSaveManager));
    EXPECT_EQ(hub().ShelfManagers[3]->gameObject()->tag(), "Shelf4");
    // Still 0 although the shop already counts as open: the flag turns 1 when the box arrives.
    EXPECT_EQ(Settings::GetInt("guideplayer"), 0);
}

TEST_F(Cart, TheComputerOpensAtItsTutorialStepOrOnceTheTutorialIsOver) {
    struct Case {
        int guide;
        int step;
        bool opens;
        int stepAfter;
    };
    // In the tutorial only step 6 opens the computer and moves on to 7; the steps on either side
    // do nothing. Afterwards it opens at any step and leaves the step number alone.
    for (Case c : {Case{0, 0, false, 0}, Case{0, 5, false, 5}, Case{0, 7, false, 7},
                   Case{0, 6, true, 7}, Case{1, 0, true, 0}, Case{1, 6, true, 6}}) {
        SCOPED_TRACE("guide " + std::to_string(c.guide) + " step " + std::to_string(c.step));
        load(c.guide, 0.0f);
        hub().guiditeration = c.step;
        // The step number is set directly here, so the hint is switched on by hand; otherwise
        // finding it hidden after the tap would prove nothing.
        if (c.guide == 0) hub().Tutorialobj[5]->setActive(true);
        const Sounds before = sounds();
        world->findWithTag("laptop")->getComponent<ComputerShop_Cloth>()->IntractWith_();
        EXPECT_EQ(active(store().storepanel), c.opens);
        EXPECT_EQ(hub().guiditeration, c.stepAfter);
        EXPECT_EQ(sounds().picked - before.picked, c.opens ? 1 : 0);
        bool tutorialStore = c.opens && c.guide == 0;
        EXPECT_EQ(active(store().totutrail1), tutorialStore);
        EXPECT_EQ(store().pricebar->interactable, !tutorialStore);
        EXPECT_EQ(store().closebutton->interactable, !tutorialStore);
        if (c.guide == 0) {
            EXPECT_EQ(active(hub().Tutorialobj[5]), !c.opens);
        }
        // The tutorial's lock buttons stay until the store opens after the tutorial.
        for (const auto& lock : store().LockButtons_products)
            EXPECT_EQ(active(lock), !(c.opens && c.guide == 1));
    }
}

TEST_F(Cart, TheTotalIsWrittenInItsShortestPlainForm) {
    EXPECT_EQ(formatCartTotal(12.5f), "12.5");
    EXPECT_EQ(formatCartTotal(40.0f), "40");
    EXPECT_EQ(formatCartTotal(0.0f), "0");
    // Negative zero would normally print as "-0".
    EXPECT_EQ(formatCartTotal(-0.0f), "0");
    // Neither number is exact in binary, and that rounding error must not reach the label.
    EXPECT_EQ(formatCartTotal(0.1f + 0.2f), "0.3");
    EXPECT_EQ(formatCartTotal(1234.75f), "1234.75");
}

TEST(StockPrices, ABoxCostsLessThanItsItemsSellForAndTheTutorialCanPayForItsShirts) {
    const ProductCatalog::Products& products = ProductCatalog::standard();
    for (size_t p = 0; p < products.size(); ++p) {
        SCOPED_TRACE(products[p].name);
        EXPECT_GT(products[p].boxPrice, 0.0f);
        // A full box sold at catalog price has to bring in strictly more than it cost.
        EXPECT_LT(products[p].boxPrice, static_cast<float>(kBoxSlots) * products[p].price);
        // Whole dollars keep the cart's running sum exact, so an emptied cart is exactly 0.
        EXPECT_EQ(products[p].boxPrice, static_cast<float>(static_cast<int>(products[p].boxPrice)));
    }
    // The tutorial sells its six starter shirts at no less than their cost.
    EXPECT_LE(products[0].boxPrice, static_cast<float>(kStarterItems) * products[0].cost);
}

TEST_F(Cart, LockCoversSitOnTheRowsTheyKeepClosed) {
    // Set before the scene loads, so that it starts up at level 4.
    Settings::SetInt("levelno", 4);
    load(1, 0.0f);
    ASSERT_EQ(hub().Productslocks.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE("overlay " + std::to_string(i));
        // Overlay numbers are not product numbers; lockedProduct turns one into the other, and the
        // cover must hang under that product's row.
        GameObject* rowObject = row(lockedProduct(static_cast<int>(i))).gameObject();
        EXPECT_EQ(hub().Productslocks[i]->parent(), rowObject);
        // Overlays 0 to 5 are lifted and 6 to 11 still cover their rows.
        EXPECT_EQ(active(hub().Productslocks[i]), i >= 6);  // level 4 lifts groups 1 and 3
    }
    // The tutorial's lock buttons pair by index with their product table, so both have to keep the
    // same order.
    for (size_t k = 0; k < store().LockButtons_products.size(); ++k)
        EXPECT_EQ(store().LockButtons_products[k]->parent(),
                  row(kTutorialLockedProducts[k]).gameObject());
}

}  // namespace
}  // namespace sg
