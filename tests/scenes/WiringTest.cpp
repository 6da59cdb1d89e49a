// Every scene of the game built with the references its components' descriptions mark
// required, and the check naming one left empty (in the order of the class's fields).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GpManager_Cloth.h"
#include "platform/object/Wiring.h"
#include "scenes/FrontendScenes.h"
#include "support/GameplayWorld.h"

namespace sg {
namespace {

// Loads a scene by name, runs one tick, and returns the list of required references that are still
// unset. An empty list means the scene is fully wired, so the tests compare against one, first for
// four scenes as built and then after emptying fields of the live manager by hand.
class Wiring : public test::GameplayWorld {
protected:
    std::vector<std::string> load(const std::string& name) {
        world->loadScene(name);
        world->tick(dt);
        EXPECT_NE(world->activeScene(), nullptr);
        // A scene that did not come up must not return an empty list, which would read as fully
        // wired.
        if (!world->activeScene() || world->activeScene()->name() != name) return {"not loaded"};
        return unwiredReferences(*world->activeScene());
    }
};

TEST_F(Wiring, EveryScenesRequiredReferencesAreSet) {
    for (const char* name : {"GamePlay_Manager", "MainMenu", kStartSceneName, "ShopBuyScene"}) {
        EXPECT_EQ(load(name), std::vector<std::string>{}) << name;
    }
}

TEST_F(Wiring, AReferenceLeftEmptyIsNamedWithItsObject) {
    ASSERT_EQ(load("GamePlay_Manager"), std::vector<std::string>{});
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    ASSERT_NE(gm, nullptr);
    const std::string path = gm->gameObject()->name();
    gm->Objecttxt_ = nullptr;
    ASSERT_FALSE(gm->ShelfManagers.empty());
    // Emptied after Objecttxt_ yet expected before it: the order of these assignments does not
    // matter.
    gm->ShelfManagers[1] = nullptr;
    EXPECT_EQ(unwiredReferences(*world->activeScene()),
              (std::vector<std::string>{path + ": GpManager_Cloth.ShelfManagers[1]",
                                        path + ": GpManager_Cloth.Objecttxt_"}));
    // Any object fills the slot, even one already listed, so only Objecttxt_ stays reported; an
    // empty list is named with bare brackets.
    gm->ShelfManagers[1] = gm->ShelfManagers[0];
    gm->Tutorialobj.clear();
    EXPECT_EQ(unwiredReferences(*world->activeScene()),
              (std::vector<std::string>{path + ": GpManager_Cloth.Tutorialobj[]",
                                        path + ": GpManager_Cloth.Objecttxt_"}));
}

}  // namespace
}  // namespace sg
