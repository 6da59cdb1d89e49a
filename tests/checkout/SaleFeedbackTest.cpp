// What a sale gives back on the HUD of the gameplay scene: the amount floating from the counter
// to the cash chip with the bar's glow, and at a new level the card naming what it unlocks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "checkout/CounterWorld.h"

#include "core/LevelUpCard.h"
#include "core/SaleFeedback.h"
#include "store/ProductCatalog.h"

namespace sg {
namespace {

// Plays sales through the counter in a loaded scene and checks what the HUD shows for them. Each
// scene test loads first, sets the bill, takes the payment and then reads the feedback or the
// card. Flight checks advance by fractions of the feedback's own duration instead of fixed times.
// The level test prepares the stored progress so that one sale is enough, and compares the card
// with the lock overlays that sale really hid.
class SaleFeedbackTest : public test::CounterWorld {
protected:
    // Centre in pixels of a 1280 by 720 screen with y growing downwards: the start must lie below
    // 720 * 0.6 = 432, and rising towards the chip makes y smaller.
    static Vec2 centreOf(const GameObject& o) {
        const Rect r = UIRect::screenRect(o, {1280, 720});
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
};

TEST_F(SaleFeedbackTest, TheAmountFloatsFromTheCounterToTheCashChipAndTheBarGlows) {
    for (bool cash : {true, false}) {
        SCOPED_TRACE(cash ? "cash" : "card");
        load(1);
        SaleFeedback* feedback = SaleFeedback::instance.get();
        ASSERT_NE(feedback, nullptr);
        GameObject* amount = feedback->amount.get();
        GameObject* glow = feedback->glow->gameObject();
        ASSERT_FALSE(amount->activeSelf());
        ASSERT_FALSE(glow->activeSelf());

        counter->totalbill_ = 12.4f;
        if (cash)
            counter->paymentsuccess();
        else
            counter->paymentsuccess_card();
        EXPECT_TRUE(amount->activeSelf());
        EXPECT_TRUE(glow->activeSelf());
        EXPECT_EQ(feedback->amountText->text, "+ $12.40");
        const Vec2 start = centreOf(*amount);
        EXPECT_GT(start.y, 720 * 0.6f) << "it starts low, over the counter";
        const float glowAtStart = feedback->glow->color.a;

        // The cast drops a part frame, so this lands at or just before half the flight. The three
        // steps add up to 0.5, then 0.95, then 1.15 of the duration, and the last one's two extra
        // frames help cover what the casts dropped.
        frames(static_cast<int>(feedback->seconds * 0.5f / dt));
        const Vec2 half = centreOf(*amount);
        EXPECT_LT(half.y, start.y);
        EXPECT_LT(half.x, start.x);
        EXPECT_LT(feedback->glow->color.a, glowAtStart);

        frames(static_cast<int>(feedback->seconds * 0.45f / dt));
        // Close to its end it stands beside the cash chip, the chip's value still readable.
        const Vec2 chip = centreOf(*gm->Totalcash->gameObject());
        const Vec2 nearEnd = centreOf(*amount);
        EXPECT_LT(std::abs(nearEnd.x - chip.x), 160.0f);
        EXPECT_LT(std::abs(nearEnd.y - chip.y), 90.0f);
        EXPECT_GT(nearEnd.y, chip.y) << "below the chip, not over its value";

        frames(static_cast<int>(feedback->seconds * 0.2f / dt) + 2);
        EXPECT_FALSE(amount->activeSelf());
        EXPECT_FALSE(glow->activeSelf());
        EXPECT_FLOAT_EQ(feedback->progress(), 1.0f);
    }
}

TEST_F(SaleFeedbackTest, ASecondSaleStartsTheFlightAgainWithItsOwnAmount) {
    load(1);
    SaleFeedback* feedback = SaleFeedback::instance.get();
    ASSERT_NE(feedback, nullptr);
    counter->totalbill_ = 5.0f;
    counter->paymentsuccess_card();
    frames(static_cast<int>(feedback->seconds * 0.8f / dt));
    counter->totalbill_ = 7.25f;
    counter->paymentsuccess_card();
    EXPECT_EQ(feedback->amountText->text, "+ $7.25");
    // The second sale came at about 0.8 of the first flight, so a value this low means the flight
    // was restarted.
    EXPECT_LT(feedback->progress(), 0.05f);
    // By the end of this step about 0.8 + 0.5 = 1.3 durations have passed since the first sale but
    // only 0.5 since the second, so an end still due from the first flight would have hidden the
    // amount.
    frames(static_cast<int>(feedback->seconds * 0.5f / dt));
    EXPECT_TRUE(feedback->amount->activeSelf()) << "the first flight's end does not cut it short";
}

// At every level the card names exactly the products whose locks in the stock store that level
// lifts, and it stands over the rate-us question until it is closed.
TEST_F(SaleFeedbackTest, TheLevelCardNamesWhatTheLevelUnlocks) {
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Settings::SetInt("levelno", level - 1);
        Settings::SetInt("rateus", 0);
        load(1);
        // Taken before the sale because earlier levels have already lifted some locks; only an
        // overlay that goes from shown to hidden during this sale belongs to this level.
        std::vector<bool> lockedBefore;
        for (const Ref<GameObject>& lock : gm->Productslocks) lockedBefore.push_back(active(lock));
        LevelUpCard* card = LevelUpCard::instance.get();
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(active(card->panel));

        // Set just before the sale: from 0.9 a single sale, worth a tenth, completes the level.
        Settings::SetFloat("progrescash", 0.9f);
        counter->totalbill_ = 3.0f;
        counter->paymentsuccess_card();
        ASSERT_EQ(Settings::GetInt("levelno"), level);
        EXPECT_TRUE(active(card->panel));
        EXPECT_TRUE(active(gm->rateUs_Panel));
        EXPECT_EQ(card->title->text, "Level " + std::to_string(level) + "!");

        std::vector<int> lifted;
        for (size_t i = 0; i < gm->Productslocks.size(); ++i)
            if (lockedBefore[i] && !active(gm->Productslocks[i]))
                lifted.push_back(static_cast<int>(i) + 4);  // overlay i covers product 4 + i
        // Both lists must be in ascending order. At level 1 overlays 0 and 1 go, which gives
        // products 4 and 5.
        EXPECT_EQ(LevelUpCard::productsUnlockedAt(level), lifted);
        const std::string& says = card->unlocks->text;
        for (int p : lifted)
            EXPECT_NE(says.find(ProductCatalog::standard()[static_cast<size_t>(p)].name),
                      std::string::npos)
                << says;
        if (lifted.empty()) {
            EXPECT_EQ(says.find("New in the stock store"), std::string::npos);
        }

        // Closed, it leaves the rate-us question showing.
        Button* close = card->panel->find("Card/LevelUpClose")->getComponent<Button>();
        ASSERT_TRUE(close->click());
        EXPECT_FALSE(active(card->panel));
        EXPECT_TRUE(active(gm->rateUs_Panel));
    }
}

// A level that unlocks something lists it; one that does not points to the next that does, which
// can be more than one level away, as from 4 to 6. At 8 no such level is left to name.
TEST(LevelUpCardText, NamesTheProductsOrTheNextLevelThatBringsSome) {
    EXPECT_EQ(LevelUpCard::unlocksText(1),
              "New in the stock store: Sky Blue T-shirt and Red T-shirt.");
    EXPECT_EQ(LevelUpCard::unlocksText(2),
              "Keep selling: level 3 brings new products to the stock store.");
    EXPECT_EQ(LevelUpCard::unlocksText(4),
              "Keep selling: level 6 brings new products to the stock store.");
    EXPECT_EQ(LevelUpCard::unlocksText(8), "Every product of the stock store is yours to sell.");
}

}  // namespace
}  // namespace sg
