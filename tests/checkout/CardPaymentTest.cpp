// Card payment at the counter: the keypad's entry against the bill at one decimal.

#include <gtest/gtest.h>

#include <string>

#include "checkout/CounterWorld.h"

#include "checkout/cardpaymentHandler_Cloth.h"

namespace sg {
namespace {

// Exercises the card keypad inside the real gameplay scene. Each test calls load first, since that
// fetches the counter and zeroes "Totalcash"; openCard then writes the bill straight into the
// counter, opens the panel and returns its keypad. type presses the keys, and checkok either
// closes the sale or leaves the panel open. Results are read back from the panel, the "Totalcash"
// setting and the sound counts, which are compared with counts taken just before the action.
class CardPayment : public test::CounterWorld {
protected:
    cardpaymentHandler_Cloth& openCard(float bill) {
        counter->totalbill_ = bill;
        counter->carpay();
        auto* pad = counter->CardPaymentPanel->getComponent<cardpaymentHandler_Cloth>();
        EXPECT_NE(pad, nullptr);
        return *pad;
    }
    // Each character goes in as its own key press, so an empty string presses nothing.
    void type(cardpaymentHandler_Cloth& pad, const std::string& keys) {
        for (char k : keys) pad.inputnumber(std::string(1, k));
    }
};

TEST_F(CardPayment, TheEntryMustMatchTheBillAtOneDecimal) {
    struct Case {
        float bill;
        const char* entry;
        bool accepted;
    };
    // Both sides are rounded to one decimal before they are compared. A bill of 8.46 becomes 8.5,
    // so "8.5" and "8.46" pass and "8.4" fails. 2.25 is an exact tie and rounds to the even digit,
    // 2.2, which is why "2.3" is refused.
    const Case cases[] = {
        {8.5f, "8.5", true},
        {8.5f, "8.50", true},
        {8.5f, "8.4", false},
        {8.46f, "8.5", true},
        {8.46f, "8.46", true},
        {8.46f, "8.4", false},
        {2.25f, "2.2", true},
        {2.25f, "2.25", true},
        {2.25f, "2.3", false},
        {12.0f, "12", true},
        {12.0f, "1.2", false},
        {0.0f, "0", true},
        // Seven or more significant digits: an amount still, and a wrong one.
        {8.5f, "1234567", false},
        {8.5f, "12345.67", false},
        {8.5f, "8.5000001", true},
        {8.5f, "99999999999999999999999999999999999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bill " + std::to_string(c.bill) + ", entry " + c.entry);
        // Reloading for each case puts "Totalcash" back to 0, so the sums checked below come from
        // this sale alone.
        load(1);
        Customer customer = serve(2);
        cardpaymentHandler_Cloth& pad = openCard(c.bill);
        type(pad, c.entry);
        EXPECT_EQ(text(pad.displaytext), c.entry);
        // The audio manager outlives a scene load, so its play counts run on from case to case and
        // only the difference means anything.
        const int errors = plays(&AudioManager::errormsg);
        const int done = plays(&AudioManager::CarPaymentComplete);
        pad.checkok();
        if (c.accepted) {
            EXPECT_FALSE(active(counter->CardPaymentPanel));
            EXPECT_FALSE(active(counter->CardPaymentPaneltxt));
            EXPECT_TRUE(pad.currentinput.empty());
            EXPECT_EQ(text(pad.displaytext), "");
            EXPECT_FALSE(active(pad.notify_));
            // The bill is banked, not the entry: 8.46 paid with "8.5" adds 8.46.
            EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), c.bill);
            EXPECT_EQ(plays(&AudioManager::CarPaymentComplete), done + 1);
            // A card sale leaves the customer's carried count as it was.
            EXPECT_EQ(customer.walk->pickupproducts, 2);
            EXPECT_EQ(customer.anim->lastState(), "Walk");
            EXPECT_TRUE(active(customer.bag));
        } else {
            EXPECT_TRUE(active(counter->CardPaymentPanel));
            EXPECT_TRUE(active(pad.notify_));
            EXPECT_EQ(plays(&AudioManager::errormsg), errors + 1);
            EXPECT_EQ(pad.currentinput, c.entry);
            EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 0.0f);
        }
    }
}

// An unreadable entry is neither accepted nor wrong: the panel stays open, no message or sound
// comes, and the entry and bill are kept.
TEST_F(CardPayment, AnEntryThatIsNoNumberIsIgnored) {
    for (const char* entry : {"", "1.2.3", "..", "."}) {
        SCOPED_TRACE(std::string("entry \"") + entry + "\"");
        load(1);
        cardpaymentHandler_Cloth& pad = openCard(8.5f);
        type(pad, entry);
        const int errors = plays(&AudioManager::errormsg);
        pad.checkok();
        EXPECT_TRUE(active(counter->CardPaymentPanel));
        EXPECT_FALSE(active(pad.notify_));
        EXPECT_EQ(plays(&AudioManager::errormsg), errors);
        EXPECT_EQ(pad.currentinput, entry);
        EXPECT_FLOAT_EQ(counter->totalbill_, 8.5f);
    }
}

TEST_F(CardPayment, KeysExtendARejectedEntryUntilCleared) {
    load(1);
    cardpaymentHandler_Cloth& pad = openCard(8.5f);
    type(pad, "8.4");
    pad.checkok();
    type(pad, "5");
    EXPECT_EQ(pad.currentinput, "8.45");
    pad.checkok();  // 8.45 as a float lies just below 8.45: 8.4 at one decimal
    EXPECT_TRUE(active(counter->CardPaymentPanel));
    const int clears = plays(&AudioManager::Clear_);
    pad.clearinput();
    EXPECT_EQ(text(pad.displaytext), "");
    EXPECT_EQ(plays(&AudioManager::Clear_), clears + 1);
    type(pad, "8.5");
    pad.checkok();
    EXPECT_FALSE(active(counter->CardPaymentPanel));
    // The wrong-amount message goes again by itself.
    frames(2 * 60);
    EXPECT_FALSE(active(pad.notify_));
}

TEST_F(CardPayment, TheKeypadIsUsableAgainForTheNextCustomer) {
    load(1);
    cardpaymentHandler_Cloth& pad = openCard(3.0f);
    type(pad, "3");
    pad.checkok();
    EXPECT_FALSE(active(counter->CardPaymentPanel));
    openCard(4.0f);
    // Unlike active(), which reads the panel's own flag, this also requires its parents to be
    // active.
    EXPECT_TRUE(counter->CardPaymentPanel->activeInHierarchy());
    type(pad, "4");
    pad.checkok();
    // There is no load between the two sales, so the cash adds up: 3 + 4 = 7.
    EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 7.0f);
}

}  // namespace
}  // namespace sg
