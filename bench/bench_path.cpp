// Cost of one frame of thirty customers walking a looping twelve-waypoint route, and the heap
// allocations of that frame (none are expected: the walk keeps no per-frame buffers).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>

#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"

namespace sg {
namespace {

// Times whole world frames, so the figure holds the engine's own frame work besides the walking.
// The scene callback builds the route before the walkers that point to it, and ten untimed frames
// pass before the allocation count is read and the loop starts.
constexpr float kDt = 1.0f / 60.0f;

void BM_ThirtyWalkersFrame(benchmark::State& state) {
    World world;
    world.registerScene("Walk", [](Scene& s) {
        WaypointPath& route = s.createObject("Route").addComponent<WaypointPath>();
        route.loop = true;
        for (int i = 0; i < 12; ++i) {
            GameObject& p = s.createObject("P" + std::to_string(i));
            // Twelve steps of 30 degrees close a circle of radius 8; i = 3 gives 90 degrees, about
            // (0, 0, 8).
            float a = static_cast<float>(i) * 30.0f * kDeg2Rad;
            p.setPosition({std::cos(a) * 8.0f, 0, std::sin(a) * 8.0f});
            route.add(p);
        }
        for (int i = 0; i < 30; ++i) {
            GameObject& w = s.createObject("Customer" + std::to_string(i));
            w.setPosition({static_cast<float>(i) * 0.3f, 0, 0});
            PathFollower& f = w.addComponent<PathFollower>();
            f.path = &route;
            // Speeds run from 1.5 to 3.5, so walkers sharing a start spread out: 0, 12 and 24 get
            // 1.5, 2.5 and 3.5.
            f.speed = 1.5f + static_cast<float>(i % 5) * 0.5f;
            f.startWaypoint = i % 12;
        }
    });
    world.loadScene("Walk");
    for (int i = 0; i < 10; ++i) world.tick(kDt);
    unsigned long long before = sgbench::allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.tick(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(sgbench::allocations() - before) /
                                     static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_ThirtyWalkersFrame);

}  // namespace
}  // namespace sg
