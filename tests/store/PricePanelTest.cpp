// The price panel: filling it from a record, the slider's range, the player's moves, the
// shelves' labels, which product the tapped price tag opens, and prices kept for the run.

#include <gtest/gtest.h>

#include "core/Formats.h"
#include "platform/scene/Renderables.h"
#include "store/ItemPriceManager_Cloth.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/StoreFixture.h"

namespace sg::storetest {
namespace {

// Drives the store's price panel in the loaded scene the way a player would. open() loads the
// scene, finds the slider and shows the panel; UpdatePricess(n) then fills the panel from record
// n, and playerSetValue() moves the slider, which writes the price back to that record and on to
// the labels, the shelves and the tutorial. Tests that need known numbers change a record before
// filling, since filling is what sets the slider's range from the cost.
class PricePanel : public StoreScene {
protected:
    GpManager_Cloth& open() {
        load();
        slider = gm->NewPrice_Slider.get();
        // The HUD wires the panel's slider to report the player's moves to the hub.
        EXPECT_FALSE(slider->onValueChanged.calls().empty());
        gm->SetItemPrice_Panel->setActive(true);
        return *gm;
    }
    ProductPriceHandler_Cloth& record(int n) {
        return *gm->Itemprice_[static_cast<size_t>(n)].get();
    }
    std::string text(const Ref<Text>& t) const { return t ? t->text : "<none>"; }
    /// Stocks shelf `s` with one item of a box template.
    void stock(int s, const std::string& boxName) {
        // The box holds two items and only one is placed, so it is not emptied by the stocking.
        ProductBoxManager_Cloth& box = newBox(boxName, 2);
        carry(box, s);
        place(s, 1);
    }
    // Set by open() and owned by the scene. Loading another scene leaves it pointing at the old
    // slider, so call open() again or go through gm->NewPrice_Slider.
    Slider* slider = nullptr;
};

TEST_F(PricePanel, FillingShowsCostMarketPriceAndProfitWithoutChangingTheRecord) {
    open();
    record(5).costitem = 10.0f;
    record(5).SetOwn_Price = 11.0f;
    // With a cost of 10 the panel must show 12.0 as the market price, so a stored 99 would stand
    // out if it were used.
    record(5).marketprice = 99.0f;  // the panel works out its own
    record(5).ItemImage = "product_tshirt_red";
    // The tutorial stands at the price step before filling: if setting the slider's value reported
    // a move, the step would advance and the check below would catch it.
    gm->goToStep(TutorialStep::SetPrice);
    gm->UpdatePricess(5);
    EXPECT_EQ(text(gm->CostValue_txt), "$ 10.0");
    EXPECT_EQ(text(gm->MarketPrice_txt), "$ 12.0");
    EXPECT_EQ(text(gm->NewPrice_txt), "$ 11.0");
    EXPECT_EQ(text(gm->TotalProfit_txt), "$ 1.0");
    EXPECT_FLOAT_EQ(slider->minValue(), 10.0f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 14.0f);
    EXPECT_FLOAT_EQ(slider->value(), 11.0f);
    EXPECT_EQ(gm->IconItem->icon, record(5).ItemImage);
    EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice))
        << "setting the slider up is not a move of the player's";
    EXPECT_FLOAT_EQ(record(5).SetOwn_Price, 11.0f);
}

// One record's cost and stored price, with the text and slider value the panel should show for
// them.
struct Clamp {
    float cost, price;
    const char* shown;
    float sliderValue;
};

class PriceOutsideRange : public PricePanel, public ::testing::WithParamInterface<Clamp> {};

TEST_P(PriceOutsideRange, ShowsClampedUntilTheSliderMoves) {
    const Clamp& c = GetParam();
    open();
    record(9).costitem = c.cost;
    record(9).SetOwn_Price = c.price;
    gm->UpdatePricess(9);
    EXPECT_FLOAT_EQ(slider->value(), c.sliderValue);
    EXPECT_EQ(text(gm->NewPrice_txt), c.shown);
    // Only the display is clamped. The record keeps its out-of-range price until the player moves
    // the slider.
    EXPECT_FLOAT_EQ(record(9).SetOwn_Price, c.price);
}

// A cost of 10 gives a range of 10 to 14, so 20 shows as 14 and 4 shows as 10. A cost of 25 gives
// 25 to 35, so 30 passes unchanged.
INSTANTIATE_TEST_SUITE_P(Price, PriceOutsideRange,
                         ::testing::Values(Clamp{10.0f, 20.0f, "$ 14.0", 14.0f},
                                           Clamp{10.0f, 4.0f, "$ 10.0", 10.0f},
                                           Clamp{25.0f, 30.0f, "$ 30.0", 30.0f}),
                         [](const auto& tp) { return "case" + std::to_string(tp.index); });

TEST_F(PricePanel, ThePlayersMovesSetThePriceWithinCostAndFortyPercent) {
    open();
    record(0).costitem = 10.0f;
    record(0).SetOwn_Price = 11.0f;
    gm->UpdatePricess(0);
    struct Move {
        float to, price;
        const char* profit;
    };
    // For the range 10 to 14, 13.5 is kept, 50 stops at 14 and -3 stops at 10. Profit is the
    // clamped price less the cost, so the last move leaves 0.0 and not a loss.
    for (const Move& m :
         {Move{13.5f, 13.5f, "$ 3.5"}, Move{50.0f, 14.0f, "$ 4.0"}, Move{-3.0f, 10.0f, "$ 0.0"}}) {
        SCOPED_TRACE(m.to);
        slider->playerSetValue(m.to);
        EXPECT_FLOAT_EQ(record(0).SetOwn_Price, m.price);
        EXPECT_EQ(text(gm->NewPrice_txt), "$ " + formatFixed(m.price, 1));
        EXPECT_EQ(text(gm->TotalProfit_txt), m.profit);
    }
}

TEST_F(PricePanel, AMoveRewritesTheLabelsOfEveryShelfHoldingThatProduct) {
    open();
    stock(0, "ShirtBox0");
    stock(1, "PantBox0");
    // Taken before the move, so the pants label is compared with its own earlier text whatever the
    // catalogue price is.
    const std::string pantLabel = shelf(1).SellPrice_->text;
    // Fixes the range at 10 to 14, so that 13.5 is not clamped. Shelf 0 holds product 0, the one
    // being edited, and shelf 1 holds product 1.
    record(0).costitem = 10.0f;
    gm->UpdatePricess(0);
    slider->playerSetValue(13.5f);
    EXPECT_EQ(shelf(0).SellPrice_->text, "13.5 $");
    EXPECT_EQ(shelf(1).SellPrice_->text, pantLabel);
}

TEST_F(PricePanel, TheFirstMoveAtStepTwoOpensTheStoreStep) {
    open();
    gm->goToStep(TutorialStep::SetPrice);
    gm->Tutorialobj[2]->setActive(true);
    gm->UpdatePricess(0);
    slider->playerSetValue(slider->minValue());
    EXPECT_TRUE(gm->atStep(TutorialStep::OpenStore));
    EXPECT_FALSE(gm->Tutorialobj[2]->activeSelf());
    EXPECT_TRUE(gm->Tutorialobj[3]->activeSelf());
    EXPECT_EQ(objective(), objectiveText(4));
    // Puts another objective up, so that a second move which ran the step change again would show
    // by overwriting it.
    gm->UpdateObjective(Objective::FillShelf);
    slider->playerSetValue(slider->maxValue());
    EXPECT_TRUE(gm->atStep(TutorialStep::OpenStore));
    EXPECT_EQ(objective(), objectiveText(1));
}

// Done closes the panel, except at the tutorial's price step before the slider has moved: the
// step needs the move, so the panel stays and says so (and the line asked for the tag again).
TEST_F(PricePanel, DoneAtTheTutorialsPriceStepAsksForAMoveFirst) {
    // guideplayer is 0 during the tutorial and 1 after it; step 2 is the price step. Only both
    // together make Done ask for a move, so the other rows change one of the two each.
    const struct {
        const char* what;
        int guideplayer;
        int step;
        bool asks;
    } cases[] = {
        {"the price step", 0, 2, true},
        {"a later step", 0, 3, false},
        {"after the tutorial", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored before open(), so that the scene already starts with this tutorial state.
        Settings::SetInt("guideplayer", c.guideplayer);
        open();
        gm->guiditeration = c.step;
        gm->UpdatePricess(0);
        Button* done = world->findByName("PriceDone")->getComponent<Button>();
        GameObject* hint = world->findByName("PriceHint");
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(done->click());
        EXPECT_EQ(gm->SetItemPrice_Panel->activeSelf(), c.asks);
        // Asks whether the hint is really visible, parents included.
        EXPECT_EQ(hint->activeInHierarchy(), c.asks);
        if (!c.asks) continue;
        EXPECT_EQ(hint->getComponent<Text>()->text, "Move the slider to set your price");
        EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));
        slider->playerSetValue(slider->maxValue());
        EXPECT_TRUE(gm->atStep(TutorialStep::OpenStore));
        // Looks at the hint's own flag while the panel is still open, so it is the move that puts
        // the hint out and not a closed parent.
        EXPECT_FALSE(hint->activeSelf());
        ASSERT_TRUE(done->click());
        EXPECT_FALSE(gm->SetItemPrice_Panel->activeSelf());
    }
}

TEST_F(PricePanel, AMoveAfterTheTutorialLeavesTheStepAlone) {
    finishTutorial();
    open();
    // The step is forced to the price step, so only the finished tutorial can keep the move from
    // advancing it.
    gm->goToStep(TutorialStep::SetPrice);
    gm->UpdatePricess(0);
    slider->playerSetValue(slider->minValue());
    EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));
}

// A price the player sets lives as long as the run: restarting the store, or going home and
// playing again, keeps it; a new run (the game closed and opened) starts from the catalogue.
TEST_F(PricePanel, APriceSetStaysForTheWholeRun) {
    finishTutorial();
    open();
    const float catalogue = record(0).SetOwn_Price;
    gm->UpdatePricess(0);
    // 5.2 has to lie within product 0's range, or the slider would clamp it. It must also differ
    // from the catalogue price, or a kept price and a reset one would look the same.
    ASSERT_TRUE(slider->playerSetValue(5.2f));
    ASSERT_NE(catalogue, 5.2f);
    for (const std::vector<std::string>& way :
         {std::vector<std::string>{"GamePlay_Manager"}, {"MainMenu", "GamePlay_Manager"}}) {
        SCOPED_TRACE(way.front());
        for (const std::string& scene : way) {
            world->loadScene(scene);
            frames(6);
        }
        // Each scene load builds a new hub, so the fixture's pointer has to be fetched again
        // before record() or shelf() is used.
        gm = GpManager_Cloth::instance.get();
        ASSERT_NE(gm, nullptr);
        EXPECT_FLOAT_EQ(record(0).SetOwn_Price, 5.2f);
        stock(0, "ShirtBox0");
        EXPECT_EQ(shelf(0).SellPrice_->text, "5.2 $");
        gm->UpdatePricess(0);
        // Goes through the new hub, because the fixture's slider still belongs to the first scene.
        EXPECT_FLOAT_EQ(gm->NewPrice_Slider->value(), 5.2f);
    }
    // The game closed and opened again.
    physics.reset();
    // The physics world was built on this World, so it goes first and is made again afterwards.
    // The new World then needs its system and its scenes registered before open() can load one.
    world.reset();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    world->addSystem(physics.get());
    registerGameScenes(*world, GameConfig{});
    open();
    EXPECT_FLOAT_EQ(record(0).SetOwn_Price, catalogue);
}

TEST_F(PricePanel, TheTagInViewOpensTheProductItsShelfHolds) {
    open();
    ShelfHandler_Cloth& bags = shelf(3);
    auto* tag = bags.PriceTag->getComponent<ItemPriceManager_Cloth>();
    gm->CurrentPrice_box = bags.PriceTag;
    gm->SetItemPrice_Panel->setActive(false);
    struct Case {
        int storedVariant;
        int product;  ///< -1: the panel is not filled
    };
    // The bag shelf is kind 3, so stored variant 1 means product 13 and variant 0 means product 3.
    // Variant -1 names no product: the panel still opens, but its labels are left as they were.
    for (Case c : {Case{1, 13}, Case{0, 3}, Case{-1, -1}}) {
        SCOPED_TRACE(c.storedVariant);
        Settings::SetInt("Bagnumber", c.storedVariant);
        // A marker text, so that any filling of the panel shows.
        gm->CostValue_txt->text = "untouched";
        tag->intract_ = false;
        tag->IntractWith_();
        EXPECT_EQ(text(gm->CostValue_txt), "untouched") << "a tag not in view does nothing";
        tag->intract_ = true;
        tag->IntractWith_();
        EXPECT_TRUE(gm->SetItemPrice_Panel->activeSelf());
        if (c.product < 0) {
            EXPECT_EQ(text(gm->CostValue_txt), "untouched");
            continue;
        }
        EXPECT_EQ(text(gm->CostValue_txt), "$ " + formatFixed(record(c.product).costitem, 1));
        // The slider now edits that product: from its cost up to 40 % above.
        EXPECT_FLOAT_EQ(slider->maxValue(), record(c.product).costitem * 1.4f);
        // 1.2 times the cost is inside the range and is not clamped, so the record must receive
        // exactly this value.
        slider->playerSetValue(record(c.product).costitem * 1.2f);
        EXPECT_FLOAT_EQ(record(c.product).SetOwn_Price, record(c.product).costitem * 1.2f);
    }
}

}  // namespace
}  // namespace sg::storetest
