// The walking player in the real store stays on the floor: carrying a box through the doorway,
// walking into shelves, the counter, boxes and customers, and coming down from wherever it was
// put.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GpManager_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "input/ProductPickUp_Cloth.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Camera.h"

namespace sg {
namespace {

constexpr float kOnTheFloor = 0.03f;

class Walking : public test::GameplayWorld {
protected:
    void load() {
        Settings::SetInt("guideplayer", 1);
        world->loadScene("GamePlay_Manager");
        frames(6);
        gm = GpManager_Cloth::instance.get();
        ASSERT_NE(gm, nullptr);
        player = gm->fpsplayer.get();
        walker = player->getComponent<FirstPersonController>();
        carry = gm->pickedscript.get();
    }
    /// Holds W for `seconds` with the player turned to `yaw`, looking `pitch` down.
    void walk(float seconds, float yaw, float pitch) {
        walker->setLook(yaw, pitch);
        Input::state().setKey(Key::W, true);
        for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
            Input::state().beginFrame();
            world->tick(dt);
        }
        Input::state().setKey(Key::W, false);
        Input::state().beginFrame();
        world->tick(dt);
    }
    GameObject* copyOf(const std::string& name, Vec3 at) {
        for (const auto& r : world->templates().roots())
            if (r->name() == name) return world->instantiate(*r, at, Quat::identity());
        return nullptr;
    }
    /// A box of shirts taken into the hands where the player stands.
    GameObject& takeBox() {
        GameObject* box = copyOf("ShirtBox0", player->position() + Vec3{0, 0.3f, -1.0f});
        EXPECT_NE(box, nullptr);
        frames(3);
        carry->PickUpObject(box);
        gm->CurrenPickBox = box;
        gm->pickupbox = true;
        return *box;
    }
    float height() const { return player->position().y; }
    /// A customer standing still at `at`, holding out its payment (the solid part of it).
    void standingCustomer(Vec3 at) {
        CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get();
        ASSERT_TRUE(spawner && !spawner->Customers_.empty());
        GameObject* root = world->instantiate(*spawner->Customers_[0].get(), at, Quat::identity());
        frames(2);
        GameObject* figure = root->child(0);
        figure->getComponent<PathFollower>()->pause();
        figure->setPosition(at);
        auto* ai = figure->getComponent<CustomerAIManager_Cloth>();
        ASSERT_FALSE(ai->Buyways.empty());
        ai->Buyways[0]->setActive(true);
        frames(1);
    }

    GpManager_Cloth* gm = nullptr;
    GameObject* player = nullptr;
    FirstPersonController* walker = nullptr;
    ProductPickUp_Cloth* carry = nullptr;
};

// The comfort settings of the walking view: without them the head stays where the scene put it
// while walking; with the bob it rises and falls within the bob's height with the steps and
// settles back when the player stops; the field of view goes to the head's camera only.
TEST_F(Walking, TheHeadBobsOnlyWhenAskedAndTheFieldOfViewIsTheHeads) {
    struct Reset {
        ~Reset() { FirstPersonController::comfort() = {}; }
    } reset;
    load();
    GameObject* head = walker->head.get();
    ASSERT_NE(head, nullptr);
    const Vec3 rest = head->localPosition();
    walk(0.5f, 180, 0);
    EXPECT_EQ(head->localPosition(), rest);

    FirstPersonController::comfort() = {80.0f, 0.04f};
    float highest = 0, lowest = 1;
    walker->setLook(0, 0);
    Input::state().setKey(Key::W, true);
    for (int f = 0; f < 40; ++f) {
        Input::state().beginFrame();
        world->tick(dt);
        const float lift = head->localPosition().y - rest.y;
        highest = std::max(highest, lift);
        lowest = std::min(lowest, lift);
        EXPECT_EQ(head->localPosition().x, rest.x);
    }
    Input::state().setKey(Key::W, false);
    EXPECT_GT(highest, 0.03f);
    EXPECT_LE(highest, 0.04f + 1e-5f);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LT(lowest, 0.01f) << "down again between steps";
    frames(60);
    EXPECT_EQ(head->localPosition(), rest) << "standing, at rest";
    EXPECT_EQ(head->getComponent<Camera>()->fieldOfView, 80.0f);
    EXPECT_EQ(world->findByName("CashCounterPlayer")->getComponent<Camera>()->fieldOfView, 55.0f);
}

// Carried through the doorway and back, the box lifted the player a little more each time it
// was looked down at (the player walked on it), and nothing brought the player down again.
TEST_F(Walking, CarryingABoxThroughTheDoorwayKeepsThePlayerOnTheFloor) {
    load();
    player->setPosition({0.8f, 0, 6.0f});  // beside the door sign
    takeBox();
    for (int pass = 0; pass < 8; ++pass) {
        for (float pitch : {14.0f, 45.0f, 70.0f}) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", looking down " +
                         std::to_string(static_cast<int>(pitch)));
            walk(2.5f, 0.0f, pitch);  // out of the door onto the pavement
            EXPECT_GT(player->position().z, 9.0f);
            EXPECT_NEAR(height(), 0.0f, kOnTheFloor);
            walk(2.5f, 180.0f, pitch);  // and back in
            EXPECT_LT(player->position().z, 7.0f);
            EXPECT_NEAR(height(), 0.0f, kOnTheFloor);
        }
    }
    EXPECT_EQ(carry->heldObj.get(), gm->CurrenPickBox.get()) << "the box is still carried";
}

// Nothing the player walks into, carrying a box and looking down at it or not, lifts it.
TEST_F(Walking, WalkingIntoThingsNeverLiftsThePlayer) {
    const struct {
        const char* what;
        Vec3 from;
        float yaw;
        bool carrying;
    } cases[] = {
        {"shelf 1", {-3.5f, 0, -1.5f}, -90, true},
        {"the counter", {2.5f, 0, 4.2f}, 90, true},
        {"the computer desk", {0, 0, -5.0f}, 180, true},
        {"a box on the floor", {0, 0, 2.0f}, 180, false},
        {"a customer", {-1.0f, 0, 9.5f}, 90, true},
    };
    for (const auto& c : cases) {
        for (float pitch : {0.0f, 70.0f}) {
            SCOPED_TRACE(std::string(c.what) + ", looking down " +
                         std::to_string(static_cast<int>(pitch)));
            load();
            player->setPosition(c.from);
            if (c.carrying) takeBox();
            if (std::string(c.what) == "a box on the floor") {
                ASSERT_NE(copyOf("PantBox0", {0, 0.26f, 0.8f}), nullptr);
            }
            if (std::string(c.what) == "a customer") standingCustomer({0.5f, 0, 9.5f});
            walk(3.0f, c.yaw, pitch);
            EXPECT_NEAR(height(), 0.0f, kOnTheFloor);
        }
    }
}

// Put above the floor (on a customer's head, as a carried box once left it), the player comes
// down and stays down.
TEST_F(Walking, ThePlayerFallsToTheFloorAndStaysThere) {
    load();
    player->setPosition({0, 1.39f, 3.0f});
    frames(1);
    EXPECT_LT(height(), 1.39f);
    frames(60);
    EXPECT_NEAR(height(), 0.0f, kOnTheFloor);
    frames(120);
    EXPECT_NEAR(height(), 0.0f, kOnTheFloor);
    // Out on the street as well.
    player->setPosition({3.0f, 2.0f, 13.0f});
    frames(90);
    EXPECT_NEAR(height(), 0.0f, kOnTheFloor);
}

}  // namespace
}  // namespace sg
