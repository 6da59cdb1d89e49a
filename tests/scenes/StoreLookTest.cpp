// The store's look as the gameplay scene builds it: the decoration stands in nobody's way, and a
// box's shadow stays on the floor under it wherever the box goes.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <cmath>
#include <string>

#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Renderables.h"
#include "scenes/Decor.h"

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

}  // namespace
}  // namespace sg
