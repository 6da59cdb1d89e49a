// One tap through the whole touch path in a store-sized scene of ~50 colliders: the action set
// turns a press into "TouchPress" started, the dispatch casts its one ray from the tap camera and
// walks the rows of its table. Reports the time of a tap (press and release) and the heap
// allocations made per tap (the dispatch needs none).
//
//   ./build/release/bench/bench_dispatch   (five repetitions, median among the aggregates)

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "input/InputManager.h"
#include "platform/input/InputState.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"
#include "store/ItemPriceManager_Cloth.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Counts the taps that reached the cash table (so the work cannot be optimised away).
struct CountingTargets : TapTargets {
    long long tables = 0;
    void cashTable(CashCounterHandler_Cloth&) override { ++tables; }
};

/// The store: 48 tagged and untagged colliders around the camera (some on child objects of
/// rigid bodies), one wall straight ahead or a cash table, the hub and the touch input.
struct Store {
    explicit Store(bool tableAhead) {
        store = SettingsStore::inMemory();
        Settings::install(store.get());
        world.registerScene("Store", [](Scene&) {});
        world.loadScene("Store");
        world.addSystem(&physics);
        const char* tags[] = {"Shelf1", "Shelf2", "canPickUp", "shopopen", "laptop", "Untagged"};
        for (int i = 0; i < 48; ++i) {
            float angle = static_cast<float>(i) * 7.5f + 20.0f;  // none straight ahead
            GameObject& o = world.createObject("Thing" + std::to_string(i));
            o.setPosition(Quat::axisAngle(Vec3::up(), angle)
                              .rotate({0, 0, 6.0f + static_cast<float>(i % 5)}));
            o.setTag(tags[i % 6]);
            if (i % 4 == 0) {
                o.addComponent<Rigidbody>().isKinematic = true;
                o.createChild("Part").addComponent<BoxCollider>();
            } else {
                o.addComponent<BoxCollider>();
            }
        }
        GameObject& ahead = world.createObject("Ahead");
        ahead.setPosition({0, 0, 5});
        ahead.addComponent<BoxCollider>();
        if (tableAhead) {
            ahead.setTag("cashtabel");
            ahead.addComponent<CashCounterHandler_Cloth>();
        } else {
            ahead.setTag("Wall");
        }
        GameObject& hubObj = world.createObject("Hub");
        hubObj.setActive(false);
        hub = &hubObj.addComponent<GpManager_Cloth>();
        GpManager_Cloth::instance = hub;
        hub->Watchobjects = true;
        GameObject& tag = world.createObject("PriceTagInView");
        tag.addComponent<ItemPriceManager_Cloth>();
        hub->CurrentPrice_box = &tag;

        GameObject& cam = world.createObject("TapCamera");
        camera = &cam.addComponent<Camera>();
        GameObject& inputObj = world.createObject("TouchInput");
        input = &inputObj.addComponent<InputManager>();
        input->_maincamera = camera;
        input->setTapTargets(&targets);
        Input::state().beginFrame();
        for (int i = 0; i < 3; ++i) world.tick(kDt);  // start runs; physics is in step
        press.pointerEvents.push_back({PointerEvent::Press, 0, {640, 360}, false});
        release.pointerEvents.push_back({PointerEvent::Release, 0, {640, 360}, false});
    }
    ~Store() { Settings::install(nullptr); }
    void tap() {
        input->touchControls->asset->update(press);
        input->touchControls->asset->update(release);
    }

    std::unique_ptr<SettingsStore> store;
    World world;
    PhysicsWorld physics{world};
    CountingTargets targets;
    GpManager_Cloth* hub = nullptr;
    Camera* camera = nullptr;
    InputManager* input = nullptr;
    InputState press, release;
};

void runTaps(benchmark::State& state, bool tableAhead) {
    Store s(tableAhead);
    s.tap();
    if (tableAhead && s.targets.tables != 1) {
        state.SkipWithError("the tap did not reach the cash table");
        return;
    }
    const unsigned long long before = sgbench::allocations();
    for (auto _ : state) s.tap();
    const unsigned long long made = sgbench::allocations() - before;
    state.counters["allocs_per_tap"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(s.targets.tables);
}

/// A tap on an untagged wall: every row is tested and the tag in view is disarmed.
void BM_TapThroughEveryRow(benchmark::State& state) {
    runTaps(state, false);
}
/// A tap on the cash table while looking at it: stops at its row.
void BM_TapOnTheCashTable(benchmark::State& state) {
    runTaps(state, true);
}
BENCHMARK(BM_TapThroughEveryRow)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TapOnTheCashTable)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sg
