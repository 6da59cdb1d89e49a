// One engine frame of a busy store: a thousand objects with a small update each, twenty
// repeating delayed calls and twenty routines that wait a frame at a time. Reports the time of
// a frame and the heap allocations made per frame (a frame that creates nothing must make none).
//
//   ./build/release/bench/bench_engine   (five repetitions, median among the aggregates)

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/object/World.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kObjects = 1000;
constexpr int kTimers = 20;
constexpr int kRoutines = 20;

/// A shelf label that drifts a little every frame.
struct Drift : Behaviour<Drift> {
    SG_COMPONENT(Drift);
    float value = 0;
    static void describe(ClassBuilder<Drift>& b) { b.field("value", &Drift::value); }
    void update() override { value += 0.5f * Time::deltaTime(); }
};

/// A till that beeps on a repeating delayed call.
struct Beeper : Behaviour<Beeper> {
    SG_COMPONENT(Beeper);
    int beeps = 0;
    static void describe(ClassBuilder<Beeper>& b) { b.method("beep", &Beeper::beep); }
    void beep() { ++beeps; }
};

/// A customer that checks its queue once a frame from a routine.
struct Waiter : Behaviour<Waiter> {
    SG_COMPONENT(Waiter);
    int checks = 0;
    static void describe(ClassBuilder<Waiter>&) {}
    void start() override { startRoutine(queue()); }
    Routine queue() {
        for (;;) {
            ++checks;
            co_await NextFrame{};
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    World world;
    world.registerScene("Store", [](Scene& s) {
        for (int i = 0; i < kObjects; ++i) s.createObject("Item").addComponent<Drift>();
        for (int i = 0; i < kTimers; ++i) s.createObject("Till").addComponent<Beeper>();
        for (int i = 0; i < kRoutines; ++i) s.createObject("Customer").addComponent<Waiter>();
    });
    world.loadScene("Store");
    world.tick(kDt);  // starts run, routines begin
    int i = 0;
    for (const auto& root : world.activeScene()->roots())
        if (auto* b = root->getComponent<Beeper>()) {
            // Staggered rates so that some calls fire in every frame.
            b->invokeRepeating("beep", 0.0f, kDt * static_cast<float>(1 + i % 3));
            ++i;
        }
    for (int warm = 0; warm < 10; ++warm) world.tick(kDt);
    if (world.timerCount() != static_cast<size_t>(kTimers) ||
        world.routineCount() != static_cast<size_t>(kRoutines)) {
        state.SkipWithError("the store scene did not set up its calls and routines");
        return;
    }

    const unsigned long long before = sgbench::allocations();
    for (auto _ : state) world.tick(kDt);
    const unsigned long long made = sgbench::allocations() - before;

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["timers"] = static_cast<double>(world.timerCount());
    state.counters["routines"] = static_cast<double>(world.routineCount());
    benchmark::DoNotOptimize(world.activeScene()->roots().front()->getComponent<Drift>()->value);
}
BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sg
