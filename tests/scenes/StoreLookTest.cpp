// The store's look as the scenes build it: the decoration stands in nobody's way, a box's shadow
// stays on the floor under it wherever the box goes, and the menu's street shows the player's
// own store (its stock, prices and name).

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <cmath>
#include <string>

#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Renderables.h"
#include "scenes/Decor.h"
#include "scenes/StoreShowcase.h"
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {
namespace {

class StoreLook : public test::GameplayWorld {
protected:
    void load() {
        world->loadScene("GamePlay_Manager");
        frames(2);
    }
    GameObject& object(const std::string& name) {
        GameObject* o = world->findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(StoreLook, TheDecorationHasNoColliders) {
    load();
    GameObject& room = object("Room");
    int decor = 0;
    for (const auto& child : room.children()) {
        const std::string& n = child->name();
        const bool isDecor = n.rfind("Poster", 0) == 0 || n.rfind("Rail", 0) == 0 ||
                             n.rfind("Plant", 0) == 0 || n == "Mannequin" || n == "StoreSign" ||
                             n == "Lamp";
        if (!isDecor) continue;
        ++decor;
        EXPECT_EQ(child->getComponentInChildren<Collider>(), nullptr) << n;
    }
    EXPECT_GE(decor, 12);  // 4 posters and the sign, 2 rails, the mannequin, 2 plants, 6 lamps
}

TEST_F(StoreLook, ABoxsShadowStaysOnTheFloorUnderItAndFadesAsItRises) {
    load();
    GameObject* box = world->findWithTag("canPickUp");
    ASSERT_NE(box, nullptr);
    GameObject* shadow = box->find("Shadow");
    ASSERT_NE(shadow, nullptr);
    auto* floor = shadow->getComponent<FloorShadow>();
    auto* mesh = shadow->getComponent<MeshRenderer>();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(mesh, nullptr);
    const float atRest = mesh->color.a;
    EXPECT_NEAR(shadow->position().y, floor->floorY, 1e-4f);
    EXPECT_GT(atRest, 0.1f);

    struct Case {
        float height;   ///< of the box above its rest height
        float heading;  ///< degrees
        bool dimmer;    ///< than at rest
        bool gone;
    };
    for (const Case& c : {Case{0.6f, 40.0f, true, false}, Case{5.0f, -70.0f, true, true},
                          Case{0.0f, 10.0f, false, false}}) {
        SCOPED_TRACE(c.height);
        box->setPosition({1.5f, floor->restHeight + c.height, 2.0f});
        box->setRotation(Quat::axisAngle(Vec3::up(), c.heading) * Quat::axisAngle({1, 0, 0}, 20));
        world->tick(dt);
        // Physics may let the box fall a little in the frame; the shadow follows where it is.
        const Vec3 at = box->position();
        EXPECT_NEAR(shadow->position().x, at.x, 1e-4f);
        EXPECT_NEAR(shadow->position().z, at.z, 1e-4f);
        EXPECT_NEAR(shadow->position().y, floor->floorY, 1e-4f);
        // Flat on the floor, turned with the box's heading.
        const Vec3 up = shadow->rotation().rotate(Vec3::up());
        EXPECT_NEAR(up.y, 1.0f, 1e-4f);
        const Vec3 ahead = shadow->rotation().rotate(Vec3::forward());
        const Vec3 boxAhead = box->rotation().rotate(Vec3::forward());
        EXPECT_NEAR(std::atan2(ahead.x, ahead.z), std::atan2(boxAhead.x, boxAhead.z), 1e-3f);
        if (c.gone)
            EXPECT_EQ(mesh->color.a, 0.0f);
        else if (c.dimmer)
            EXPECT_LT(mesh->color.a, atRest);
        else
            EXPECT_NEAR(mesh->color.a, atRest, 0.02f);
    }
}

class MenuStore : public StoreLook {
protected:
    StoreShowcase& menu() {
        world->loadScene("MainMenu");
        frames(2);
        auto* show = world->findObjectOfType<StoreShowcase>();
        EXPECT_NE(show, nullptr);
        return *show;
    }
    static std::string text(const Ref<WorldText>& t) { return t ? t->text : "(none)"; }
};

TEST_F(MenuStore, TheStreetShowsTheStockPricesAndNameThePlayerLeft) {
    Settings::SetInt("guideplayer", 1);
    Settings::SetInt("ShirtShelf_Count", 20);
    Settings::SetString("ShirtShelf_Kind", "Shirt");
    Settings::SetInt("Shirtnumber", 2);  // red T-shirts, product 5
    Settings::SetInt("BagShelf_Count", 7);
    Settings::SetString("BagShelf_Kind", "Bag");
    Settings::SetInt("Bagnumber", 0);
    // A kind stored under another shelf's key is not this shelf's: left empty, as the game
    // itself leaves it.
    Settings::SetInt("PantShelf_Count", 5);
    Settings::SetString("PantShelf_Kind", "Shoes");
    Settings::SetInt("Storename", 1);
    Settings::SetString("NameStore", "Corner Threads");
    Settings::SetString("shopopen", "true");
    StoreShowcase& show = menu();
    EXPECT_EQ(show.goodsShown(), 27);
    ASSERT_EQ(show.shelves.size(), 4u);
    EXPECT_NE(show.shelves[0]->find("Slot19/Goods"), nullptr);
    EXPECT_EQ(show.shelves[0]->find("Slot20/Goods"), nullptr);
    EXPECT_EQ(show.shelves[1]->find("Slot0/Goods"), nullptr);
    // The prices of the run's records, on the tags of the stocked shelves only.
    ASSERT_GE(show.priceRecords.size(), 6u);
    show.priceRecords[5]->SetOwn_Price = 6.5f;
    show.start();
    EXPECT_EQ(text(show.prices[0]), "6.5 $");  // as the store's own tag shows it
    EXPECT_TRUE(show.priceTags[0]->activeSelf());
    EXPECT_TRUE(show.priceTags[3]->activeSelf());
    EXPECT_FALSE(show.priceTags[1]->activeSelf());
    EXPECT_FALSE(show.priceTags[2]->activeSelf());
    // Both boards, over the door outside and inside, carry the name; the sign shows open.
    ASSERT_EQ(show.nameBoards.size(), 2u);
    for (const Ref<WorldText>& board : show.nameBoards) EXPECT_EQ(text(board), "Corner Threads");
    EXPECT_TRUE(show.openFace->activeSelf());
    EXPECT_FALSE(show.closedFace->activeSelf());
}

TEST_F(MenuStore, BeforeTheStoreIsNamedAndStockedTheStreetShowsItsOwnName) {
    Settings::SetInt("ShirtShelf_Count", 6);  // the first day: nothing is restored yet
    Settings::SetString("ShirtShelf_Kind", "Shirt");
    StoreShowcase& show = menu();
    EXPECT_EQ(show.goodsShown(), 0);
    ASSERT_EQ(show.nameBoards.size(), 2u);
    EXPECT_EQ(text(show.nameBoards[1]), "THREAD & TILL");
    EXPECT_TRUE(show.closedFace->activeSelf());
    for (const Ref<GameObject>& tag : show.priceTags) EXPECT_FALSE(tag->activeSelf());
}

}  // namespace
}  // namespace sg
