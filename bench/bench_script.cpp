// A scripted headless run of the kind the playthrough bot makes: the busy store (bench/OpenStore.h,
// customers served as they reach the counter) played through the scenario driver, which every
// half second of game time asks what the bot asks (the clock, keys, tag counts, objects by name,
// fields through a component class) and runs a few `if tagcount ... then` lines. Reported as
// `x_real_time`: game seconds played per second of wall time. Besides, each kind of look-up
// alone, one command a measurement, in the same store.

#include <benchmark/benchmark.h>

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "OpenStore.h"
#include "ServeCustomers.h"
#include "app/ScenarioDriver.h"

namespace sg {
namespace {

/// What the bot asks each time round its loop (tools/playbot/manager.py, counter.py, checks.py).
const std::vector<std::string> kHalfSecond = {
    "print time",
    "print key levelno",
    "print exists HouseAd",
    "print visible OfferPanel",
    "print tagcount PurchaseFruit",
    "print tagcount cashreceive",
    "print field GpManager_Cloth.Shopopen",
    "print field StoreHandler_Cloth.ordercoming",
    "print tagcount canPickUp",
    "print field GpManager_Cloth.totalstore_products",
    "if tagcount cashreceive > 0 then print visible CardPaymentPanel",
    "if tagcount PurchaseFruit > 0 then print active HUD/PausePanel",
    "if tagcount mainparent > 0 then print tagcount customer",
    "print objects",
    "wait 0.5",
};

/// The same lines over and over; with `oneByOne`, one command per step of the driver.
class Repeat : public ScriptSource {
public:
    Repeat(std::vector<std::string> lines, bool oneByOne)
        : m_lines(std::move(lines)), m_oneByOne(oneByOne) {}
    bool next(std::string& line, bool, bool& pending) override {
        if (m_oneByOne && (m_handed = !m_handed) == false) {
            pending = true;
            return false;
        }
        pending = false;
        line = m_lines[m_at];
        m_at = (m_at + 1) % m_lines.size();
        return true;
    }

private:
    std::vector<std::string> m_lines;
    bool m_oneByOne;
    bool m_handed = false;
    size_t m_at = 0;
};

/// Takes the answers as standard output would, and forgets them.
class Discard : public std::streambuf {
public:
    Discard() { setp(m_buf, m_buf + sizeof m_buf); }

protected:
    int overflow(int c) override {
        setp(m_buf, m_buf + sizeof m_buf);
        return c;
    }
    int sync() override {
        setp(m_buf, m_buf + sizeof m_buf);
        return 0;
    }

private:
    char m_buf[4096];
};

ScenarioDriver::Hooks botHooks(bool blockForInput) {
    ScenarioDriver::Hooks hooks;
    hooks.interactive = true;  // answers flushed one by one, as to the bot's pipe
    hooks.blockForInput = blockForInput;
    return hooks;
}

/// Opens the store and plays `seconds` of it, serving each customer at the counter; false
/// when the scene has no spawner.
bool openAndServe(sgbench::OpenStore& store, sgbench::CustomerServer& server, float seconds) {
    if (!store.spawner) return false;
    store.open();
    store.runUntil(seconds, [&] {
        server.serveArrived(store.world);
        return false;
    });
    return true;
}

void BM_ScriptedBusyStore(benchmark::State& state) {
    sgbench::OpenStore store;
    sgbench::CustomerServer server;
    if (!openAndServe(store, server, 30.0f)) {
        state.SkipWithError("no customer spawner in the scene");
        return;
    }
    Discard sink;
    std::ostream out(&sink);
    ScenarioDriver driver(store.world, std::make_unique<Repeat>(kHalfSecond, false), out,
                          botHooks(true));
    for (auto _ : state) {
        if (driver.step() != ScenarioDriver::Status::Running) {
            state.SkipWithError("the script stopped (a look-up failed)");
            return;
        }
        store.world.tick(sgbench::kDt);
        server.serveArrived(store.world);
        store.refillEmptyShelves();
    }
    state.counters["x_real_time"] =
        benchmark::Counter(sgbench::kDt, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["served"] = server.served();
    state.counters["objects"] = static_cast<double>(store.liveObjects());
}
BENCHMARK(BM_ScriptedBusyStore)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

/// One script command, in the busy store after a minute of customers.
void BM_ScriptLookUp(benchmark::State& state, const std::string& line) {
    sgbench::OpenStore store;
    sgbench::CustomerServer server;
    if (!openAndServe(store, server, 60.0f)) {
        state.SkipWithError("no customer spawner in the scene");
        return;
    }
    Discard sink;
    std::ostream out(&sink);
    ScenarioDriver driver(store.world,
                          std::make_unique<Repeat>(std::vector<std::string>{line}, true), out,
                          botHooks(false));
    for (auto _ : state)
        if (driver.step() != ScenarioDriver::Status::Running) {
            state.SkipWithError("the command failed");
            return;
        }
    state.counters["objects"] = static_cast<double>(store.liveObjects());
}
BENCHMARK_CAPTURE(BM_ScriptLookUp, tagcount, std::string("print tagcount cashreceive"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, if_tagcount,
                  std::string("if tagcount PurchaseFruit > 0 then print time"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, name, std::string("print visible OfferPanel"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, child_path, std::string("print active HUD/PausePanel"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, missing_name, std::string("print exists HouseAd"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, class_field,
                  std::string("print field GpManager_Cloth.totalstore_products"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, tag_index, std::string("print field #customer[0].name"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptLookUp, objects, std::string("print objects"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sg
