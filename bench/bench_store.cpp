// A frame of the stocked store, headless: the gameplay scene after the tutorial with the four
// shelves full (restored from their stored keys) and six full boxes lying about, logic and
// physics together. Reports the median frame time besides Google Benchmark's mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/GpManager_Cloth.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sys/Links.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/StoreTemplates.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct StockedStore {
    StockedStore() {
        Settings::install(settings.get());
        Links::setEnabled(false);
        world.addSystem(&physics);
        registerGameScenes(world, GameConfig{});
        Settings::SetInt("guideplayer", 1);
        const char* kinds[] = {"Shirt", "Pant", "Shoes", "Bag"};
        for (int k = 0; k < 4; ++k) {
            std::string kind = kinds[k];
            Settings::SetInt(kind + "Shelf_Count", 24);
            Settings::SetString(kind + "Shelf_Kind", kind);
            kVariantKeys[static_cast<size_t>(k)].set(k % 4);
        }
        world.loadScene("GamePlay_Manager");
        world.tick(kDt);
        // Six boxes of different products dropped on the shop floor.
        const Vec3 spots[] = {{-2, 0.6f, 1},   {-1, 0.6f, 2.5f},    {0.5f, 0.6f, 0},
                              {2, 0.6f, 1.5f}, {-0.5f, 1.2f, 2.5f}, {1, 0.6f, -2}};
        for (int i = 0; i < 6; ++i) {
            std::string name = boxTemplateName(i * 2 + 1);
            for (const auto& r : world.templates().roots())
                if (r->name() == name) world.instantiate(*r, spots[i], Quat::identity());
        }
        for (int i = 0; i < 300; ++i) world.tick(kDt);  // boxes fill, fall and settle
    }
    ~StockedStore() {
        Links::setEnabled(true);
        Settings::install(nullptr);
    }
    std::unique_ptr<SettingsStore> settings = SettingsStore::inMemory();
    World world;
    PhysicsWorld physics{world};
};

void BM_StockedStoreFrame(benchmark::State& state) {
    StockedStore store;
    int onShelves = store.world.findObjectOfType<GpManager_Cloth>()->totalstore_products;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        store.world.tick(kDt);
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2),
                     micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["items_on_shelves"] = onShelves;
}
BENCHMARK(BM_StockedStoreFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sg
