#pragma once
// The gameplay scene headless after the tutorial, with the four shelves full (restored from
// their stored keys), the player behind the counter and, on `open()`, the store open and the
// spawner asked for customers. Shared by the customer benchmarks.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/GpManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sys/Links.h"
#include "platform/sys/Random.h"
#include "scenes/Scenes.h"
#include "store/ProductKinds.h"
#include "store/ShelfHandler_Cloth.h"

namespace sgbench {

constexpr float kDt = 1.0f / 60.0f;

struct OpenStore {
    explicit OpenStore(uint64_t seed = 7) {
        sg::Settings::install(settings.get());
        sg::Links::setEnabled(false);
        sg::Random::global().seed(seed);
        world.addSystem(&physics);
        sg::registerGameScenes(world, sg::GameConfig{});
        sg::Settings::SetInt("guideplayer", 1);
        for (size_t k = 0; k < sg::kProductKinds.size(); ++k) {
            const std::string kind(sg::kProductKinds[k]);
            sg::Settings::SetInt(kind + "Shelf_Count", kShelfItems);
            sg::Settings::SetString(kind + "Shelf_Kind", kind);
            sg::kVariantKeys[k].set(static_cast<int>(k % 4));
        }
        reload();
    }
    ~OpenStore() {
        sg::Links::setEnabled(true);
        sg::Settings::install(nullptr);
    }
    OpenStore(const OpenStore&) = delete;
    OpenStore& operator=(const OpenStore&) = delete;

    /// Loads the gameplay scene (again), lets it start and stands behind the counter; the store
    /// stays closed. False when the scene has no hub or spawner.
    bool reload() {
        world.loadScene("GamePlay_Manager");
        // Past the spawner's start-up count, with the store still closed.
        for (int i = 0; i < 10; ++i) world.tick(kDt);
        gm = sg::GpManager_Cloth::instance.get();
        spawner = sg::CustomerHandler_Coth::Instanced.get();
        // Behind the counter, where the taps on the counter items count.
        if (gm) gm->CheckInCounter();
        return gm && spawner;
    }

    /// Objects alive in the scenes now.
    size_t liveObjects() const { return world.liveObjectCount(); }

    /// Opens the store and asks the spawner for customers.
    void open() {
        if (!gm || !spawner) return;
        gm->Shopopen = true;
        sg::Settings::SetString("shopopen", "true");
        spawner->OnCustomers();
    }

    /// Runs frames until `done` holds, at most `seconds` of game time; false if it never did.
    template <class Done>
    bool runUntil(float seconds, Done done) {
        for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
            world.tick(kDt);
            if (done()) return true;
        }
        return false;
    }

    /// Fills each empty shelf back up (see `refill`). Returns the items placed.
    int refillEmptyShelves() {
        int placed = 0;
        if (gm)
            for (const sg::Ref<sg::ShelfHandler_Cloth>& shelf : gm->ShelfManagers)
                if (sg::ShelfHandler_Cloth* s = shelf.get()) placed += refill(*s);
        return placed;
    }

    static constexpr int kShelfItems = 24;

    /// Fills an empty shelf back to `kShelfItems` of its stored variant, as the shelf rebuilds
    /// its stored items at start: copies of the product's shelf item in the slots, counted by
    /// the hub and stored. Returns the items placed.
    int refill(sg::ShelfHandler_Cloth& shelf) {
        if (!gm || shelf.saveobjects > 0) return 0;
        const int variant = sg::Settings::GetInt(shelf.Productnumber) >= 0
                                ? sg::Settings::GetInt(shelf.Productnumber)
                                : shelf.currentbox_product;
        std::optional<int> p = sg::productNumber(shelf.Shelfitem_name, variant);
        if (!p || static_cast<size_t>(*p) >= shelf.products_sell_prefebs.size()) return 0;
        sg::GameObject* original = shelf.products_sell_prefebs[static_cast<size_t>(*p)].get();
        if (!original) return 0;
        const int room = std::min<int>(
            {kShelfItems, shelf.totalsave_cap, static_cast<int>(shelf.Vege_Positions.size())});
        shelf.Storeitem_shelf.clear();
        for (int n = 0; n < room; ++n) {
            sg::GameObject* slot = shelf.Vege_Positions[static_cast<size_t>(n)].get();
            sg::GameObject* item = slot ? world.instantiate(*original, slot->position(),
                                                            slot->rotation(), shelf.gameObject())
                                        : nullptr;
            if (item) item->setLocalScale(slot->localScale());
            shelf.Storeitem_shelf.emplace_back(item);
        }
        shelf.currentbox_product = variant;
        shelf.saveobjects = room;
        if (gm->totalstore_products == 0) shelf.values = 0;
        gm->totalstore_products += room;
        sg::Settings::SetInt(shelf.PlayerPref_Name, room);
        sg::Settings::SetString(shelf.Product_Name, shelf.Shelfitem_name);
        sg::Settings::SetInt(shelf.Productnumber, variant);
        shelf.checkstatics();
        shelf.checkcustomeOn();
        return room;
    }

    std::unique_ptr<sg::SettingsStore> settings = sg::SettingsStore::inMemory();
    sg::World world;
    sg::PhysicsWorld physics{world};
    sg::GpManager_Cloth* gm = nullptr;
    sg::CustomerHandler_Coth* spawner = nullptr;
};

}  // namespace sgbench
