#pragma once
// The real gameplay scene with a settings store in memory, and the hands of the carry
// controller: which box is carried and which shelf is in view.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <memory>

#include "core/GpManager_Cloth.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sys/Links.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg::storetest {

class StoreScene : public test::GameplayWorld {
protected:
    /// Loads the gameplay scene and lets the first frames run (boxes build their items).
    GpManager_Cloth& load() {
        world->loadScene("GamePlay_Manager");
        frames(6);
        gm = GpManager_Cloth::instance.get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }
    ShelfHandler_Cloth& shelf(int i) { return *gm->ShelfManagers[static_cast<size_t>(i)].get(); }

    /// The starter box of a new game (the only box in the room).
    ProductBoxManager_Cloth& starterBox() {
        auto boxes = world->findAllWithTag("canPickUp");
        EXPECT_EQ(boxes.size(), 1u);
        return *boxes.front()->getComponent<ProductBoxManager_Cloth>();
    }
    /// A copy of a box template ("PantBox2", ...) with `items` items, built after a few frames.
    ProductBoxManager_Cloth& newBox(const std::string& name, int items) {
        GameObject* original = nullptr;
        for (const auto& r : world->templates().roots())
            if (r->name() == name) original = r.get();
        EXPECT_NE(original, nullptr) << name;
        GameObject* copy = world->instantiate(*original, {0, 0.3f, 2}, Quat::identity());
        auto* box = copy->getComponent<ProductBoxManager_Cloth>();
        box->totalvege_left = items - 1;
        frames(6);
        return *box;
    }
    /// The player carries `box`, open or not, looking at shelf `shelfNo`.
    void carry(ProductBoxManager_Cloth& box, int shelfNo, bool open = true) {
        box.boxopen = open;
        gm->pickupbox = true;
        gm->CurrenPickBox = box.gameObject();
        gm->CurrentShelf_Number = shelfNo;
        gm->currentshelf = shelf(shelfNo).gameObject();
    }
    void place(int shelfNo, int times) {
        for (int i = 0; i < times; ++i) shelf(shelfNo).PlaceFruit();
    }
    std::string objective() const { return gm->Objecttxt_ ? gm->Objecttxt_->text : ""; }
    std::string objectiveText(int i) const { return gm->objectives[static_cast<size_t>(i)]; }
    static void finishTutorial() { Settings::SetInt("guideplayer", 1); }

    GpManager_Cloth* gm = nullptr;
};

}  // namespace sg::storetest
