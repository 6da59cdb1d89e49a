// Cost of the physics world in a store-sized scene: ~200 static colliders (shelves, racks,
// walls), a few boxes resting on the floor, one trigger zone and a walking customer.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>

#include "platform/object/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {
namespace {

// Store builds the scene and runs it until the boxes have had time to settle, so the benchmarks
// start from a scene at rest. Two of them time ray casts without ticking the world, over unchanged
// colliders and after a shelf has moved. The third ticks the whole world while the customer alone
// is moved by hand.
constexpr float kDt = 1.0f / 60.0f;

struct Store {
    Store() {
        world.registerScene("store", [](Scene& s) {
            GameObject& floor = s.createObject("Floor");
            // The floor is 1 thick, so its top lies at y = 0, where the 0.4 boxes centred at 0.2
            // start out touching it.
            floor.setPosition({0, -0.5f, 0});
            floor.addComponent<BoxCollider>(Vec3{60, 1, 60});
            for (int i = 0; i < 200; ++i) {
                GameObject& shelf = s.createObject("Shelf" + std::to_string(i));
                // Ten rows of twenty: shelf 47 is column 7 of row 2, at x = -7.5 and z = -12.
                shelf.setPosition({static_cast<float>(i % 20) * 2.5f - 25, 1,
                                   static_cast<float>(i / 20) * 4.0f - 20});
                shelf.addComponent<BoxCollider>(Vec3{2, 2, 0.6f});
            }
            for (int i = 0; i < 10; ++i) {
                GameObject& box = s.createObject("Box" + std::to_string(i));
                box.setPosition({static_cast<float>(i) - 5, 0.2f, -22});
                box.addComponent<BoxCollider>(Vec3{0.4f, 0.4f, 0.4f});
                box.addComponent<Rigidbody>();
            }
            GameObject& zone = s.createObject("Checkout");
            zone.setPosition({0, 1, 22});
            zone.addComponent<BoxCollider>(Vec3{4, 2, 4}).isTrigger = true;
            GameObject& customer = s.createObject("Customer");
            customer.setPosition({0, 0.9f, 26});
            // Kinematic, so the customer stays where setPosition() puts it instead of falling or
            // being pushed.
            customer.addComponent<Rigidbody>().isKinematic = true;
            customer.addComponent<CapsuleCollider>(0.3f, 1.8f);
        });
        world.loadScene("store");
        world.addSystem(&physics);
        for (int i = 0; i < 240; ++i) world.tick(kDt);  // let the boxes settle and sleep
    }
    World world;
    PhysicsWorld physics{world};
};

void BM_RaycastAmong200Colliders(benchmark::State& state) {
    Store store;
    int i = 0;
    for (auto _ : state) {
        // x sweeps from -20 to 19, one unit per cast, so successive rays meet different columns of
        // shelves.
        float x = static_cast<float>(i++ % 40) - 20;
        Ray ray{{x, 1.5f, 30}, Vec3{0, -0.1f, -1}.normalized()};
        benchmark::DoNotOptimize(store.physics.raycast(ray, 100.0f));
    }
}
BENCHMARK(BM_RaycastAmong200Colliders);

void BM_RaycastAfterAShelfMoved(benchmark::State& state) {
    Store store;
    GameObject* shelf = store.world.findByName("Shelf0");
    int i = 0;
    for (auto _ : state) {
        // Alternating between z = -20 and -19.99 makes every iteration a real change of position.
        // No tick follows, so the cast itself has to cope with the move. The ray meets the front
        // row at z = 16 first, not the moved shelf.
        shelf->setPosition({-25, 1, -20 + static_cast<float>(i++ % 2) * 0.01f});
        benchmark::DoNotOptimize(store.physics.raycast(Ray{{-25, 1.5f, 30}, {0, 0, -1}}, 100.0f));
    }
}
BENCHMARK(BM_RaycastAfterAShelfMoved);

// A frame in which nothing but the customer moves (the usual frame).
void BM_QuietFrame(benchmark::State& state) {
    Store store;
    GameObject* customer = store.world.findByName("Customer");
    int i = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The customer walks from z = 26 to 20.01 in 600 frames, then jumps back. With its 0.3
        // radius it reaches the checkout zone's edge at z = 24 around frame 170. The move is
        // timed, but falls outside the allocation count.
        customer->setPosition({0, 0.9f, 26 - static_cast<float>(i++ % 600) * 0.01f});
        uint64_t before = sgbench::allocations();
        store.world.tick(kDt);
        allocations += sgbench::allocations() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
    // This is the counter's value after the loop, not a per-frame average like the one above.
    state.counters["sceneWalks"] = static_cast<double>(store.physics.stats().sceneWalks);
}
BENCHMARK(BM_QuietFrame);

}  // namespace
}  // namespace sg
