// One hour of the open, stocked store, headless: 216,000 frames at 1/60 s, each customer served
// the moment it reaches the counter, and a shelf that runs empty filled again at once the way
// the shelf fills itself from its stored keys. Reports the wall time of the hour's frames, the
// customers served and the most objects alive at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "OpenStore.h"
#include "ServeCustomers.h"

namespace sg {
namespace {

constexpr int kHourFrames = 216000;
/// Frames between two counts of the live objects (a count walks every scene).
constexpr int kCountEvery = 30;

void BM_StoreHour(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sgbench::OpenStore store;
        sgbench::CustomerServer server;
        if (!store.gm || !store.spawner) {
            state.SkipWithError("no hub or spawner in the scene");
            return;
        }
        store.open();
        size_t peak = store.liveObjects();
        const size_t atOpening = peak;
        int refills = 0, restocked = 0;
        double framesSeconds = 0, slowest = 0;
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();

        for (int f = 0; f < kHourFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            store.world.tick(sgbench::kDt);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            framesSeconds += took;
            slowest = std::max(slowest, took);
            server.serveArrived(store.world);
            if (int placed = store.refillEmptyShelves()) {
                ++refills;
                restocked += placed;
            }
            if (f % kCountEvery == 0) peak = std::max(peak, store.liveObjects());
        }

        state.PauseTiming();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["wall_s"] = wall;
        state.counters["frames_s"] = framesSeconds;
        state.counters["slowest_frame_ms"] = slowest * 1000.0;
        state.counters["served"] = server.served();
        state.counters["cash"] = server.cashSales();
        state.counters["card"] = server.cardSales();
        state.counters["unserved"] = server.unserved();
        state.counters["refill_frames"] = refills;
        state.counters["items_restocked"] = restocked;
        state.counters["objects_at_opening"] = static_cast<double>(atOpening);
        state.counters["peak_live_objects"] = static_cast<double>(peak);
        state.counters["live_objects_at_close"] = static_cast<double>(store.liveObjects());
        state.counters["cash_total"] = Settings::GetFloat("Totalcash");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace sg
