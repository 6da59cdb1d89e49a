// Three customers walking: the open, stocked store headless with three customers counted and
// on their way, logic and physics together. Each customer is served the moment it reaches the
// counter, and a shelf that runs empty is filled again, so that they keep coming and going
// instead of all standing in the queue or leaving an empty store. Reports the
// median frame time and the allocations per frame besides Google Benchmark's mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "OpenStore.h"
#include "ServeCustomers.h"
#include "platform/path/PathFollower.h"

namespace sg {
namespace {

/// Counted customers whose figures are out and walking.
int walkingCustomers(const CustomerHandler_Coth& spawner) {
    int n = 0;
    for (const Ref<GameObject>& root : spawner.totalcustomers) {
        GameObject* figure = root ? root->child(0) : nullptr;
        auto* walk =
            figure && figure->activeInHierarchy() ? figure->getComponent<PathFollower>() : nullptr;
        if (walk && walk->isWalking()) ++n;
    }
    return n;
}

void BM_ThreeCustomersWalking(benchmark::State& state) {
    sgbench::OpenStore store;
    sgbench::CustomerServer server;
    if (!store.spawner) {
        state.SkipWithError("no customer spawner in the scene");
        return;
    }
    store.open();
    const bool ready = store.runUntil(60.0f, [&] {
        server.serveArrived(store.world);
        return store.spawner->totalcustomers.size() == 3 && walkingCustomers(*store.spawner) == 3;
    });
    if (!ready) {
        state.SkipWithError("three customers never walked at once");
        return;
    }

    std::vector<double> micros;
    micros.reserve(1 << 18);
    unsigned long long frames = 0, allocations = 0;
    double counted = 0, walking = 0;
    for (auto _ : state) {
        const unsigned long long a0 = sgbench::allocations();
        const auto t0 = std::chrono::steady_clock::now();
        store.world.tick(sgbench::kDt);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += sgbench::allocations() - a0;
        ++frames;
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.PauseTiming();
        server.serveArrived(store.world);
        store.refillEmptyShelves();  // an empty store sends its customers away
        counted += static_cast<double>(store.spawner->totalcustomers.size());
        walking += walkingCustomers(*store.spawner);
        state.ResumeTiming();
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2),
                     micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["served"] = server.served();
    state.counters["unserved"] = server.unserved();
    state.counters["mean_counted"] = counted / static_cast<double>(frames);
    state.counters["mean_walking"] = walking / static_cast<double>(frames);
}
BENCHMARK(BM_ThreeCustomersWalking)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sg
