// Cost of the carry controller's per-frame step (keys, holding and the aim ray) in the real
// gameplay scene, empty-handed before the starter box and carrying it in front of shelf 1.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <memory>

#include "core/GpManager_Cloth.h"
#include "input/ProductPickUp_Cloth.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sys/Links.h"
#include "scenes/Scenes.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

// Each benchmark builds its own Gameplay, poses the player through lookAt(), and only then times
// repeated calls, with no world tick between iterations. runSteps() calls the carry controller's
// update() directly, which leaves the rest of the frame out of the figure. The last benchmark
// casts a ray from the same object over the same pickUpRange, so the two can be compared.
// Settings, input and the hub instance are process-wide, so only one Gameplay may exist at a time.
constexpr float kDt = 1.0f / 60.0f;

struct Gameplay {
    Gameplay() {
        Settings::install(store.get());
        Links::setEnabled(false);
        world.addSystem(&physics);
        registerGameScenes(world, GameConfig{});
        world.loadScene("GamePlay_Manager");
        tick();
        // The scene must supply the hub, its pickedscript and a FirstPersonController at or above
        // that object, since all three are used without a null check.
        gm = GpManager_Cloth::instance.get();
        carry = gm->pickedscript.get();
        walker = carry->gameObject()->getComponentInParent<FirstPersonController>();
    }
    ~Gameplay() {
        Links::setEnabled(true);
        Settings::install(nullptr);
    }
    void tick() {
        Input::state().beginFrame();
        world.tick(kDt);
    }
    // The tick lets the scene's updates run with the new aim before the callers read the hub's
    // flags.
    void lookAt(const GameObject& o) {
        walker->lookAt(o.position());
        tick();
    }

    // Members are destroyed in reverse order, so physics goes before the world it refers to, and
    // the world before its settings store.
    std::unique_ptr<SettingsStore> store = SettingsStore::inMemory();
    World world;
    PhysicsWorld physics{world};
    GpManager_Cloth* gm = nullptr;
    ProductPickUp_Cloth* carry = nullptr;
    FirstPersonController* walker = nullptr;
};

// The count is read on both sides of update() and averaged: 500 allocations over 1000 iterations
// report 0.5.
void runSteps(benchmark::State& state, ProductPickUp_Cloth& carry) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = sgbench::allocations();
        carry.update();
        allocations += sgbench::allocations() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
}

void BM_CarryStepLookingAtTheStarterBox(benchmark::State& state) {
    Gameplay g;
    GameObject* box = g.world.findWithTag("canPickUp");
    g.lookAt(*box);
    // SkipWithError() only marks the run and does not return; the timed loop in runSteps() then
    // makes no iterations.
    if (!g.gm->Watchobjects) state.SkipWithError("the starter box is not in view");
    runSteps(state, *g.carry);
}
BENCHMARK(BM_CarryStepLookingAtTheStarterBox);

void BM_CarryStepCarryingBeforeShelfOne(benchmark::State& state) {
    Gameplay g;
    GameObject* box = g.world.findWithTag("canPickUp");
    g.lookAt(*box);
    g.gm->pickedddd();
    GameObject* shelf = g.gm->ShelfManagers[0]->gameObject();
    // The walker is moved before it is aimed, because the direction depends on where it stands.
    g.walker->gameObject()->setPosition(shelf->position() + Vec3{1.6f, 0, 0});
    g.lookAt(*shelf);
    g.tick();
    // Shelf numbers start at 0, so shelf 1 is ShelfManagers[0].
    if (!g.carry->heldObj.get() || g.gm->CurrentShelf_Number != 0 || !g.gm->Watchobjects)
        state.SkipWithError("shelf 1 is not highlighted");
    runSteps(state, *g.carry);
}
BENCHMARK(BM_CarryStepCarryingBeforeShelfOne);

// The one ray cast the step makes, alone, for comparison.
void BM_AimRayCastAlone(benchmark::State& state) {
    Gameplay g;
    GameObject* box = g.world.findWithTag("canPickUp");
    g.lookAt(*box);
    GameObject* eye = g.carry->gameObject();
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = sgbench::allocations();
        auto hit = g.physics.raycast(Ray{eye->position(), eye->forward()}, g.carry->pickUpRange);
        benchmark::DoNotOptimize(hit);
        allocations += sgbench::allocations() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AimRayCastAlone);

}  // namespace
}  // namespace sg
