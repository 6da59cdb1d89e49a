// Shelves in the real gameplay scene: placing and putting back, refusals, the tutorial's shelf
// step, stored keys and the restore at start, the price tag and the customers' call.

#include <gtest/gtest.h>

#include <set>

#include "core/Formats.h"
#include "customers/CustomerHandler_Coth.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Renderables.h"
#include "store/ItemPriceManager_Cloth.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/ShlefProductPick_Cloth.h"
#include "store/StoreFixture.h"
#include "support/LogCapture.h"

namespace sg::storetest {
namespace {

using Shelves = StoreScene;

// Exercises the shelves with the scene's own hub, boxes and settings. The usual path is load(), a
// box from newBox() or starterBox(), carry() to hold it before a shelf, then place() or
// Backtobox(). Each move shows in several places that must agree: the shelf's saveobjects and item
// list, the box's totalvege_left, the hub's totalstore_products, the price tag and, after the
// tutorial, the stored keys. Settings and finishTutorial() come before load(), because the shelves
// read them when the scene starts.
bool tagShown(ShelfHandler_Cloth& s) {
    return s.PriceTag && s.PriceTag->activeSelf();
}

TEST_F(Shelves, SceneSetsUpFourShelvesWithTheirKeysTagsAndCustomerList) {
    load();
    const char* kinds[] = {"Shirt", "Pant", "Shoes", "Bag"};
    const char* variantKeys[] = {"Shirtnumber", "Pantnumber", "Shoesnumber", "Bagnumber"};
    // Collects two keys from each of the four shelves. If two shelves shared one, each would
    // overwrite the other's stored stock and the set would hold fewer than eight.
    std::set<std::string> keys;
    auto* pick = world->findObjectOfType<ShlefProductPick_Cloth>();
    ASSERT_NE(pick, nullptr);
    for (int i = 0; i < 4; ++i) {
        ShelfHandler_Cloth& s = shelf(i);
        EXPECT_EQ(s.Shelfitem_name, kinds[i]);
        EXPECT_EQ(s.shelfno, i);
        EXPECT_EQ(s.Productnumber, variantKeys[i]);
        // The shelf needs room for more than the starter box's six items, but no more than it has
        // positions, since item n stands at position n.
        EXPECT_GT(s.totalsave_cap, 6);
        EXPECT_LE(static_cast<size_t>(s.totalsave_cap), s.Vege_Positions.size());
        ASSERT_TRUE(s.PriceTag);
        EXPECT_EQ(s.PriceTag->tag(), "setitemprice");
        EXPECT_EQ(s.PriceTag->parent(), s.gameObject());
        EXPECT_NE(s.PriceTag->getComponent<ItemPriceManager_Cloth>(), nullptr);
        EXPECT_TRUE(s.SellPrice_);
        EXPECT_EQ(pick->shelfs[static_cast<size_t>(i)].get(), &s);
        keys.insert(s.PlayerPref_Name);
        keys.insert(s.Product_Name);
        EXPECT_FALSE(tagShown(s));
    }
    EXPECT_EQ(keys.size(), 8u) << "count and kind keys must differ between shelves";
}

TEST_F(Shelves, TheStarterBoxFillsShelfOneAndTheSixthItemEndsTheShelfStep) {
    load();
    ProductBoxManager_Cloth& box = starterBox();
    ASSERT_EQ(box.StoreItems.size(), 6u);
    gm->goToStep(TutorialStep::FillShelf);
    carry(box, 0);
    // Five of the six items first, to show that the step does not end early.
    place(0, 5);
    EXPECT_EQ(gm->totalstore_products, 5);
    EXPECT_TRUE(gm->atStep(TutorialStep::FillShelf));
    EXPECT_NE(objective(), objectiveText(2));
    place(0, 1);
    EXPECT_EQ(gm->totalstore_products, 6);
    EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));
    EXPECT_EQ(objective(), objectiveText(2));
    // totalvege_left is the index of the box's last item and not a count: 5 for a box of six, -1
    // for an empty one.
    EXPECT_EQ(box.totalvege_left, -1);
    EXPECT_TRUE(box.StoreItems.empty());
    ShelfHandler_Cloth& s = shelf(0);
    EXPECT_EQ(s.saveobjects, 6);
    ASSERT_EQ(s.Storeitem_shelf.size(), 6u);
    EXPECT_TRUE(tagShown(s));
    // During the tutorial only the variant is stored.
    EXPECT_EQ(Settings::GetInt("Shirtnumber", 99), 0);
    EXPECT_FALSE(Settings::HasKey(s.PlayerPref_Name));
    EXPECT_FALSE(Settings::HasKey(s.Product_Name));
    // After the flight every item stands at its own slot, in the shelf's layer.
    seconds(1.1f);
    for (size_t n = 0; n < 6; ++n) {
        GameObject* item = s.Storeitem_shelf[n].get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parent(), s.gameObject());
        EXPECT_EQ(item->layer(), Layers::Default);
        EXPECT_LT(distance(item->position(), s.Vege_Positions[n]->position()), 0.01f) << n;
    }
}

TEST_F(Shelves, AnEmptiedBoxOrAFullShelfIsRefusedWithObjectiveTwo) {
    load();
    ProductBoxManager_Cloth& box = starterBox();
    gm->goToStep(TutorialStep::FillShelf);
    // Three places for a box of six: the fourth try meets a full shelf while the box still holds
    // items, with last index 2.
    shelf(0).totalsave_cap = 3;
    carry(box, 0);
    place(0, 3);
    EXPECT_TRUE(gm->atStep(TutorialStep::FillShelf));
    place(0, 1);  // full shelf
    EXPECT_EQ(shelf(0).saveobjects, 3);
    EXPECT_EQ(box.totalvege_left, 2);
    EXPECT_EQ(objective(), objectiveText(2));
    EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));

    // Step 1 again (box picked up once more): trying the emptied box ends the step too.
    shelf(0).totalsave_cap = 24;
    // With room again, the remaining three items go over and the box is empty, so the next refusal
    // can only come from the box.
    place(0, 3);
    // The refusal above already moved the tutorial on, so step and objective are set back for the
    // second ending to be seen.
    gm->goToStep(TutorialStep::FillShelf);
    gm->UpdateObjective(Objective::FillShelf);
    place(0, 1);
    EXPECT_EQ(box.totalvege_left, -1);
    EXPECT_EQ(objective(), objectiveText(2));
    EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));
}

// One way a placement can be refused. open and carried are the two switches that are checked
// before the shelf looks at the box's variant.
struct Refusal {
    const char* what;
    const char* boxName;  ///< template of the carried box
    int viewedShelf;
    bool open;
    bool carried;
    bool takesVariant;  ///< the empty shelf still takes over the box's variant
};

class RefusedPlacements : public StoreScene, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPlacements, PlaceNothingAndLeaveTheObjectiveAlone) {
    const Refusal& r = GetParam();
    load();
    ProductBoxManager_Cloth& box = newBox(r.boxName, 4);
    carry(box, r.viewedShelf, r.open);
    // Set after carry(), so that the row's value is the one in force.
    gm->pickupbox = r.carried;
    gm->UpdateObjective(Objective::FillShelf);
    // A marker that differs from the variants of the boxes used here, so it shows whether the
    // shelf took over the box's variant.
    shelf(0).currentbox_product = 3;
    shelf(0).PlaceFruit();
    EXPECT_EQ(shelf(0).saveobjects, 0) << r.what;
    // Four items give a last index of 3, so the box has lost nothing.
    EXPECT_EQ(box.totalvege_left, 3) << r.what;
    EXPECT_EQ(gm->totalstore_products, 0) << r.what;
    EXPECT_EQ(objective(), objectiveText(1)) << r.what;
    EXPECT_EQ(shelf(0).currentbox_product, r.takesVariant ? box.ProductNumber : 3) << r.what;
}

// A closed box or no box stops the placement before the variant is copied. A shelf out of view or
// a box of another kind is refused only after that, so the empty shelf already carries the box's
// variant.
INSTANTIATE_TEST_SUITE_P(
    Shelf, RefusedPlacements,
    ::testing::Values(Refusal{"closed box", "ShirtBox2", 0, false, true, false},
                      Refusal{"no box carried", "ShirtBox2", 0, true, false, false},
                      Refusal{"shelf not in view", "ShirtBox2", 1, true, true, true},
                      Refusal{"box of another kind", "PantBox0", 0, true, true, true}),
    [](const auto& tp) {
        std::string n = tp.param.what;
        // gtest does not accept spaces in the name of a parameterised test.
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Shelves, AStockedShelfRefusesAnotherVariant) {
    load();
    ProductBoxManager_Cloth& first = newBox("ShirtBox0", 3);
    carry(first, 0);
    place(0, 2);
    ProductBoxManager_Cloth& other = newBox("ShirtBox1", 3);
    carry(other, 0);
    place(0, 1);
    EXPECT_EQ(shelf(0).saveobjects, 2);
    EXPECT_EQ(other.totalvege_left, 2);
    // Unlike an empty shelf, a stocked one keeps its own variant when it refuses. Its price and
    // its stored product depend on that number.
    EXPECT_EQ(shelf(0).currentbox_product, 0);
}

// A shelf that cannot take the carried box's items says why, by P and by a tap, and does not
// offer Place while it is in view: another colour while one stands there, or another product.
TEST_F(Shelves, AShelfThatCannotTakeTheBoxSaysWhyAndOffersNoPlace) {
    const struct {
        const char* what;
        const char* onShelf;  ///< box whose items stand on the shirt shelf first, if any
        const char* carried;
        const char* says;  ///< "" when the items may go
    } cases[] = {
        {"another colour", "ShirtBox0", "ShirtBox1",
         "This shelf holds White T-shirts: sell or put them back first"},
        {"another product", nullptr, "PantBox0",
         "This is the shirt shelf: Blue Jeans go on the pants shelf"},
        {"the same colour", "ShirtBox0", "ShirtBox0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finishTutorial();
        load();
        if (c.onShelf) {
            ProductBoxManager_Cloth& first = newBox(c.onShelf, 3);
            carry(first, 0);
            place(0, 2);
        }
        // Read and not assumed to be 0 or 2, since a shelf may come back with items stored in an
        // earlier round.
        const int before = shelf(0).saveobjects;
        ProductBoxManager_Cloth& box = newBox(c.carried, 3);
        carry(box, 0);
        // In view, carrying it.
        GameObject* player = gm->fpsplayer.get();
        // Here the view comes from the player really standing before the shelf and looking at a
        // point one unit above its base. The frames let the game find the shelf and set the Place
        // button.
        player->setPosition({-3.6f, 0, -1.5f});
        auto* walker = player->getComponent<FirstPersonController>();
        walker->lookAt(shelf(0).gameObject()->position() + Vec3{0, 1.0f, 0});
        frames(2);
        ASSERT_EQ(gm->currentshelf.get(), shelf(0).gameObject());
        EXPECT_EQ(gm->placebutton->activeSelf(), std::string(c.says).empty());
        // The key P, then a tap on the shelf.
        GameObject* notice = world->findByName("NoticePanel");
        ASSERT_NE(notice, nullptr);
        Text* said = notice->getComponentInChildren<Text>();
        // Both ways of placing must give the same answer, so the notice is hidden before each and
        // has to be raised again by that way alone.
        for (bool byKey : {true, false}) {
            SCOPED_TRACE(byKey ? "P" : "tap");
            notice->setActive(false);
            if (byKey) {
                Input::state().tapKey(Key::P);
                frames(1);
                // Ends the tap, so that the key does not count again in a later frame.
                Input::state().beginFrame();
            } else {
                shelf(0).PlaceFruit();
            }
            const bool refused = !std::string(c.says).empty();
            EXPECT_EQ(notice->activeSelf(), refused);
            if (refused) {
                EXPECT_EQ(said->text, c.says);
                EXPECT_EQ(shelf(0).saveobjects, before);
                EXPECT_EQ(box.totalvege_left, 2);
            }
        }
        if (std::string(c.says).empty()) {
            // One item went by the key and one by the tap.
            EXPECT_EQ(shelf(0).saveobjects, before + 2);
        }
    }
}

// How many items the receiving box holds, and whether it has room for one more.
struct PutBack {
    int boxItems;
    bool takes;
};

class PutBackLimit : public StoreScene, public ::testing::WithParamInterface<PutBack> {};

TEST_P(PutBackLimit, ABoxTakesItemsBackOnlyUpToItsSixthSlot) {
    const PutBack& p = GetParam();
    load();
    ProductBoxManager_Cloth& source = newBox("ShirtBox3", 4);
    carry(source, 0);
    place(0, 4);
    // Any open box of the shelf's kind takes items back, whatever its variant.
    ProductBoxManager_Cloth& box = newBox("ShirtBox1", p.boxItems);
    carry(box, 0);
    // The shelf gives back its last item first, so this is the one that must arrive in the box.
    GameObject* last = shelf(0).Storeitem_shelf.back().get();
    shelf(0).Backtobox();
    EXPECT_EQ(shelf(0).saveobjects, p.takes ? 3 : 4);
    // The last index grows by one only when the item is taken: a box of five goes from 4 to 5, an
    // empty one from -1 to 0, and a full one stays at 5.
    EXPECT_EQ(box.totalvege_left, p.boxItems - (p.takes ? 0 : 1));
    EXPECT_EQ(gm->totalstore_products, p.takes ? 3 : 4);
    if (!p.takes) return;
    ASSERT_EQ(box.StoreItems.size(), static_cast<size_t>(p.boxItems + 1));
    EXPECT_EQ(box.StoreItems.back().get(), last);
    EXPECT_EQ(last->parent(), box.gameObject());
    // Items in a box are in the hold layer and items on a shelf in the default one, so the layer
    // has to change with the parent.
    EXPECT_EQ(last->layer(), Layers::HoldLayer);
    seconds(1.1f);
    // The new item's slot is the old item count: with five items in the box it flies to index 5,
    // the sixth slot.
    GameObject* slot = box.positions_box[static_cast<size_t>(p.boxItems)].get();
    EXPECT_LT(distance(last->position(), slot->position()), 0.01f);
}

// Six and five lie on either side of the limit; zero shows that an emptied box can be filled
// again.
INSTANTIATE_TEST_SUITE_P(Shelf, PutBackLimit,
                         ::testing::Values(PutBack{6, false}, PutBack{5, true}, PutBack{0, true}),
                         [](const auto& tp) {
                             return "box_of_" + std::to_string(tp.param.boxItems);
                         });

TEST_F(Shelves, ThePriceTagStandsExactlyWhileItemsDo) {
    load();
    ProductBoxManager_Cloth& box = newBox("ShirtBox0", 2);
    carry(box, 0);
    EXPECT_FALSE(tagShown(shelf(0)));
    place(0, 1);
    EXPECT_TRUE(tagShown(shelf(0)));
    // Variant 0 of the shirt kind is product 0, so the label must show that record's price.
    EXPECT_EQ(shelf(0).SellPrice_->text, formatFixed(gm->Itemprice_[0]->SetOwn_Price, 1) + " $");
    shelf(0).Backtobox();
    EXPECT_EQ(shelf(0).saveobjects, 0);
    EXPECT_FALSE(tagShown(shelf(0)));
    // The tag has to come back after the shelf has once been emptied, not only on the first
    // filling.
    place(0, 1);
    EXPECT_TRUE(tagShown(shelf(0)));
}

TEST_F(Shelves, AfterTheTutorialEveryChangeIsStored) {
    finishTutorial();
    load();
    ShelfHandler_Cloth& s = shelf(1);
    ProductBoxManager_Cloth& box = newBox("PantBox2", 3);
    carry(box, 1);
    place(1, 2);
    EXPECT_EQ(Settings::GetInt(s.PlayerPref_Name), 2);
    EXPECT_EQ(Settings::GetString(s.Product_Name), "Pant");
    EXPECT_EQ(Settings::GetInt("Pantnumber"), 2);
    s.Backtobox();
    s.Backtobox();
    EXPECT_EQ(Settings::GetInt(s.PlayerPref_Name), 0);
    // The last item back leaves kind and variant until a put-back fails on the empty shelf.
    EXPECT_EQ(Settings::GetString(s.Product_Name), "Pant");
    // The shelf is empty, so this put-back fails, and it is the failure that clears the kind to ""
    // and the variant to -1.
    s.Backtobox();
    EXPECT_EQ(Settings::GetString(s.Product_Name), "");
    EXPECT_EQ(Settings::GetInt("Pantnumber"), -1);
}

TEST_F(Shelves, AFailedPutBackOnAStockedShelfKeepsItsKeys) {
    finishTutorial();
    load();
    ProductBoxManager_Cloth& box = newBox("BagBox1", 6);
    carry(box, 3);
    place(3, 1);  // the box keeps five: one more back would be a sixth
    // A box of six has no free slot, so the put-back fails although the shelf has an item.
    // Clearing the keys here would lose that item at the next start, so they are cleared only when
    // the shelf is empty.
    ProductBoxManager_Cloth& full = newBox("BagBox0", 6);
    carry(full, 3);
    shelf(3).Backtobox();
    EXPECT_EQ(Settings::GetInt(shelf(3).PlayerPref_Name), 1);
    EXPECT_EQ(Settings::GetString(shelf(3).Product_Name), "Bag");
    EXPECT_EQ(Settings::GetInt("Bagnumber"), 1);
}

TEST_F(Shelves, StartRebuildsStoredItemsOnlyAfterTheTutorial) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "after the tutorial" : "during the tutorial");
        Settings::SetInt("guideplayer", done ? 1 : 0);
        Settings::SetInt("PantShelf_Count", 3);
        Settings::SetString("PantShelf_Kind", "Pant");
        Settings::SetInt("Pantnumber", 2);
        Settings::SetInt("ShoesShelf_Count", 0);
        Settings::SetString("ShoesShelf_Kind", "Shoes");
        Settings::SetInt("Shoesnumber", 1);
        load();
        ShelfHandler_Cloth& pants = shelf(1);
        // The settings above use the key names as plain text. If the scene named them otherwise,
        // the restore would be tested against nothing.
        ASSERT_EQ(pants.PlayerPref_Name, "PantShelf_Count");
        if (!done) {
            EXPECT_EQ(pants.saveobjects, 0);
            EXPECT_TRUE(pants.Storeitem_shelf.empty());
            EXPECT_EQ(gm->totalstore_products, 0);
            // During the tutorial the start neither rebuilds nor cleans up, so even the keys of an
            // empty shelf stay.
            EXPECT_EQ(Settings::GetString("ShoesShelf_Kind"), "Shoes");
            continue;
        }
        EXPECT_EQ(pants.saveobjects, 3);
        ASSERT_EQ(pants.Storeitem_shelf.size(), 3u);
        for (size_t n = 0; n < 3; ++n) {
            GameObject* item = pants.Storeitem_shelf[n].get();
            ASSERT_NE(item, nullptr);
            // Kind Pant with variant 2 is product 8, which decides both the item template and the
            // price on the label.
            EXPECT_EQ(item->name(), "PantItem2");  // product 8
            EXPECT_EQ(item->parent(), pants.gameObject());
            // Restored items stand at their slots at once. No time is given for a flight, and the
            // tolerance is tighter than after one.
            EXPECT_LT(distance(item->position(), pants.Vege_Positions[n]->position()), 1e-4f);
        }
        EXPECT_TRUE(tagShown(pants));
        EXPECT_EQ(pants.SellPrice_->text, formatFixed(gm->Itemprice_[8]->SetOwn_Price, 1) + " $");
        EXPECT_EQ(gm->totalstore_products, 3);
        // A shelf stored empty comes back empty with its kind and variant cleared.
        EXPECT_EQ(shelf(2).saveobjects, 0);
        EXPECT_FALSE(tagShown(shelf(2)));
        EXPECT_EQ(Settings::GetString("ShoesShelf_Kind"), "");
        EXPECT_EQ(Settings::GetInt("Shoesnumber"), -1);
        EXPECT_FALSE(tagShown(shelf(0)));
    }
}

TEST_F(Shelves, AStoredCountBeyondTheShelfKeepsWhatFits) {
    finishTutorial();
    Settings::SetInt("ShirtShelf_Count", 40);
    Settings::SetString("ShirtShelf_Kind", "Shirt");
    Settings::SetInt("Shirtnumber", 3);
    load();
    EXPECT_EQ(shelf(0).saveobjects, shelf(0).totalsave_cap);
    EXPECT_EQ(shelf(0).Storeitem_shelf.size(), static_cast<size_t>(shelf(0).totalsave_cap));
    // The store's total must count the items that stand there and not the 40 that were stored, or
    // it would not match the shelf.
    EXPECT_EQ(gm->totalstore_products, shelf(0).totalsave_cap);
    EXPECT_EQ(shelf(0).Storeitem_shelf.back()->name(), "ShirtItem3");
}

// A stored kind that names no product of the shelf cannot be rebuilt: customers would take
// items that are not there. The shelf comes back empty, its keys cleared, and the log says why.
TEST_F(Shelves, AStoredKindThatNamesNoProductComesBackEmpty) {
    // The last row names a real product, but one of another shelf, so looking the kind up is not
    // enough: it must also be this shelf's own. The variant 7 lies beyond the 0 to 3 that exist.
    const struct {
        const char* what;
        const char* kind;
        int variant;
    } cases[] = {
        {"an unknown kind", "Hat", 0},
        {"no kind", "", 1},
        {"an unknown variant", "Shirt", 7},
        {"another shelf's kind", "Pant", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finishTutorial();
        // Written again in each round, because the load before has cleared these keys.
        Settings::SetInt("ShirtShelf_Count", 5);
        Settings::SetString("ShirtShelf_Kind", c.kind);
        Settings::SetInt("Shirtnumber", c.variant);
        // The warning is written while the scene starts, so capture must be on before load(). The
        // result is kept in a variable, so capture is off again before the checks run.
        test::captureLog(true);
        load();
        const bool warned = test::logged("names no product");
        test::captureLog(false);
        EXPECT_TRUE(warned);
        EXPECT_EQ(shelf(0).saveobjects, 0);
        EXPECT_TRUE(shelf(0).Storeitem_shelf.empty());
        EXPECT_EQ(gm->totalstore_products, 0);
        EXPECT_FALSE(tagShown(shelf(0)));
        EXPECT_EQ(Settings::GetInt("ShirtShelf_Count"), 0);
        EXPECT_EQ(Settings::GetString("ShirtShelf_Kind"), "");
        EXPECT_EQ(Settings::GetInt("Shirtnumber"), -1);
    }
}

TEST_F(Shelves, KeyPPlacesOnTheShelfInView) {
    load();
    ProductBoxManager_Cloth& box = newBox("ShirtBox0", 3);
    carry(box, 0);
    Input::state().tapKey(Key::P);
    frames(1);
    Input::state().beginFrame();
    EXPECT_EQ(shelf(0).saveobjects, 1);
    // A second frame without a new tap must place nothing: one press moves one item.
    frames(1);
    EXPECT_EQ(shelf(0).saveobjects, 1);
}

/// The scene's spawner with plain shirt customers (a bare root each), so that every call the
/// shelves make while the shirt shelf is stocked and the store open brings one customer in.
CustomerHandler_Coth& shirtSpawner(World& world) {
    GameObject& plain = world.templates().createObject("PlainCustomer");
    plain.setTag("mainparent");
    CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get();
    EXPECT_NE(spawner, nullptr);
    // All six entries are the same template, so whichever the spawner picks, a plain customer
    // comes.
    spawner->ShirtCustomers.assign(6, Ref<GameObject>(&plain));
    return *spawner;
}

TEST_F(Shelves, TheFirstItemsInAnOpenStoreCallCustomersEightSecondsLater) {
    finishTutorial();
    load();
    CustomerHandler_Coth& spawner = shirtSpawner(*world);
    // The store must be open before the first item is placed, since a placement in a closed store
    // makes no call.
    gm->Shopopen = true;
    ProductBoxManager_Cloth& box = newBox("ShirtBox0", 6);
    carry(box, 0);
    place(0, 2);  // one call per filling, not per item
    // values is 1 once the shelf has made its call, which keeps the second item from making
    // another.
    EXPECT_EQ(shelf(0).values, 1);
    // 7.8 seconds and then 0.4 more put the check on both sides of the eighth second. The nine
    // seconds after that would show a second call if one had been made.
    seconds(7.8f);
    EXPECT_EQ(spawner.totalcustomers.size(), 0u);
    seconds(0.4f);
    EXPECT_EQ(spawner.totalcustomers.size(), 1u);
    seconds(9.0f);
    EXPECT_EQ(spawner.totalcustomers.size(), 1u);

    // Emptied again before the 8 seconds pass: a refused put-back calls the customers off.
    shelf(0).Backtobox();
    shelf(0).Backtobox();
    EXPECT_EQ(gm->totalstore_products, 0);
    place(0, 1);
    EXPECT_EQ(shelf(0).values, 1);
    // This put-back succeeds and empties the shelf; it takes the refused one after it to set
    // values back to 0.
    shelf(0).Backtobox();
    shelf(0).Backtobox();  // refused: the shelf is empty
    EXPECT_EQ(shelf(0).values, 0);
    // Longer than the eight seconds, so a call still waiting would bring a second customer in.
    seconds(9.0f);
    EXPECT_EQ(spawner.totalcustomers.size(), 1u);
}

TEST_F(Shelves, AClosedStoreCallsNoCustomers) {
    finishTutorial();
    load();
    CustomerHandler_Coth& spawner = shirtSpawner(*world);
    ProductBoxManager_Cloth& box = newBox("ShirtBox0", 3);
    carry(box, 0);
    place(0, 1);
    // The shelf has not used up its call while the store is closed, and waiting past the eight
    // seconds brings nobody.
    EXPECT_EQ(shelf(0).values, 0);
    seconds(9.0f);
    EXPECT_EQ(spawner.totalcustomers.size(), 0u);
}

}  // namespace
}  // namespace sg::storetest
