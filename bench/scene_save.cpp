// The scene save of a busy store: the gameplay scene after the tutorial with 20 boxes lying
// about (full, part-full and empty, some open) and 3 customers on their way down an aisle.
// Saving is what the frame pays: taking the objects and handing the text to the save writer;
// "to disk" adds the wait for the atomic write (fsync and rename). Restoring is reading,
// parsing and re-creating the 23 objects from their templates.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "core/GpManager_Cloth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/persist/DiskWriter.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SceneSaveManager.h"
#include "platform/sys/Links.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/StoreTemplates.h"
#include "store/ProductBoxManager_Cloth.h"

namespace sg {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

/// A shopper's template as the customers' are made: a root with the walk state and a figure
/// with its path follower and a few parts.
void addShopperTemplate(Scene& s) {
    GameObject& aisle = s.createObject("BenchAisle");
    auto& path = aisle.addComponent<WaypointPath>();
    for (int i = 0; i < 6; ++i) {
        GameObject& w = aisle.createChild("W" + std::to_string(i));
        w.setLocalPosition(
            {-1.0f + 0.2f * static_cast<float>(i), 0, 6.0f - 2.0f * static_cast<float>(i)});
        path.add(w);
    }
    GameObject* holder = nullptr;
    for (const auto& r : s.roots())
        if (r->name() == "CustomerTemplates") holder = r.get();
    if (!holder) {
        holder = &s.createObject("CustomerTemplates");
        holder->setActive(false);
    }
    GameObject& root = holder->createChild("BenchShopper");
    root.setTag("mainparent");
    root.setLocalPosition({0, 0, 7});
    auto& walkState = root.addComponent<SaveCustomerMovement_Cloth>();
    GameObject& figure = root.createChild("Figure");
    figure.setActive(false);
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Bag", "Angry"})
        figure.createChild(part);
    auto& walk = figure.addComponent<PathFollower>();
    walk.path = &path;
    walk.speed = 1.0f;
    walk.setEnabled(false);
    walk.waypointReached.addCall(&walkState, "changemovement");
    walkState.currentcustomer_path = &walk;
    walkState.cuurentcustomer = &figure;
}

struct BusyStore {
    BusyStore() {
        dir = fs::temp_directory_path() / ("sg-bench-scenesave-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        savefile::setFolder(dir);
        Settings::install(settings.get());
        Links::setEnabled(false);
        world.addSystem(&physics);
        registerGameScenes(world, GameConfig{});
        world.registerScene("GamePlay_Manager", [this](Scene& s) {
            buildTemplates(world, templates);
            buildGamePlayScene(s, templates, GameConfig{});
            addShopperTemplate(s);
        });
        Settings::SetInt("guideplayer", 1);
        world.loadScene("GamePlay_Manager");
        world.tick(kDt);
        for (int i = 0; i < 20; ++i) {
            std::string name = boxTemplateName(i % kProductCount);
            Vec3 at{-3.0f + static_cast<float>(i % 5) * 1.4f, 0.4f,
                    -1.0f + static_cast<float>(i / 5) * 1.2f};
            for (const auto& r : world.templates().roots())
                if (r->name() == name) {
                    GameObject* box = world.instantiate(*r, at, Quat::identity());
                    auto* b = box->getComponent<ProductBoxManager_Cloth>();
                    b->totalvege_left = i % 12;
                    b->boxopen = i % 2 == 0;
                }
        }
        GameObject* shopper = world.findByName("CustomerTemplates")->find("BenchShopper");
        for (int i = 0; i < 3; ++i)
            world.instantiate(*shopper, shopper->position() + Vec3{static_cast<float>(i), 0, 0},
                              Quat::identity());
        for (int i = 0; i < 240; ++i) world.tick(kDt);  // boxes fill and settle, shoppers walk
        facility = world.findByName("SceneSaveManager")->getComponent<SceneSaveManager>();
    }
    ~BusyStore() {
        Links::setEnabled(true);
        Settings::install(nullptr);
        savefile::setFolder({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Scene& scene() { return *world.activeScene(); }
    fs::path file() const { return dir / "GamePlay_Manager.json"; }

    fs::path dir;
    std::unique_ptr<SettingsStore> settings = SettingsStore::inMemory();
    World world;
    PhysicsWorld physics{world};
    SceneTemplates templates;
    SceneSaveManager* facility = nullptr;
};

void BM_SaveBusyStore(benchmark::State& state) {
    BusyStore store;
    unsigned long long allocs = 0;
    for (auto _ : state) {
        unsigned long long before = sgbench::allocations();
        if (!store.facility->save()) state.SkipWithError("the save failed");
        allocs += sgbench::allocations() - before;
    }
    savefile::waitForWrites();
    state.counters["bytes"] = static_cast<double>(fs::file_size(store.file()));
    state.counters["allocs_per_save"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveBusyStore)->Unit(benchmark::kMillisecond);

// The same with the wait for the file to be on the disk (fsync of the file and its folder).
void BM_SaveBusyStoreToDisk(benchmark::State& state) {
    BusyStore store;
    for (auto _ : state) {
        if (!store.facility->save()) state.SkipWithError("the save failed");
        savefile::waitForWrites();
    }
    if (!diskwriter::takeFailures().empty()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SaveBusyStoreToDisk)->Unit(benchmark::kMillisecond);

void BM_CaptureBusyStore(benchmark::State& state) {
    BusyStore store;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = store.facility->facility().capture(store.scene());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureBusyStore)->Unit(benchmark::kMillisecond);

void BM_RestoreBusyStore(benchmark::State& state) {
    BusyStore store;
    store.facility->save();
    int restored = 0;
    for (auto _ : state) {
        SceneSave::Result r = store.facility->facility().restore(store.scene(), store.file());
        restored = r.restored;
        state.PauseTiming();
        // Take the copies away again, as the next load would.
        size_t n = store.scene().roots().size();
        for (size_t i = n - static_cast<size_t>(r.restored); i < n; ++i)
            store.world.destroy(store.scene().roots()[i].get());
        store.world.tick(kDt);
        state.ResumeTiming();
    }
    if (restored != 23) state.SkipWithError("not every object came back");
    state.counters["objects"] = restored;
}
BENCHMARK(BM_RestoreBusyStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sg
