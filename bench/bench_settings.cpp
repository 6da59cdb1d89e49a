// Settings store costs: a read the game may do every frame, and a write committed to the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/persist/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A file-backed store in a fresh folder under /tmp, filled with keys like the game's.
class BenchStore {
public:
    BenchStore() {
        m_dir = fs::temp_directory_path() / ("sg-bench-settings-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        m_store = sg::SettingsStore::open(m_dir / "settings.db");
        for (int i = 0; i < 200; ++i) {
            m_store->setInt("shop.shelf." + std::to_string(i), i);
            m_store->setFloat("audio.level." + std::to_string(i), 0.5f);
        }
        m_store->setInt("player.money", 1500);
    }
    ~BenchStore() {
        m_store.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    sg::SettingsStore& store() { return *m_store; }

private:
    fs::path m_dir;
    std::unique_ptr<sg::SettingsStore> m_store;
};

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    const sg::SettingsStore& store = bench.store();
    const char* key = "player.money";  // 12 characters
    benchmark::DoNotOptimize(key);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(key, 0));
    }
    if (!store.isPersistent()) state.SkipWithError("store is not file-backed");
}
BENCHMARK(BM_GetInt);

void BM_SettingsFacadeGetInt(benchmark::State& state) {
    BenchStore bench;
    sg::Settings::install(&bench.store());
    const char* key = "player.money";
    benchmark::DoNotOptimize(key);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sg::Settings::GetInt(key, 0));
    }
    sg::Settings::install(nullptr);
}
BENCHMARK(BM_SettingsFacadeGetInt);

// Each iteration writes a new value: what a write costs the game's thread, which hands it to
// the disk writer (writes waiting next to each other are committed together there).
void BM_SetIntCommitted(benchmark::State& state) {
    BenchStore bench;
    sg::SettingsStore& store = bench.store();
    int32_t value = 0;
    for (auto _ : state) store.setInt("player.money", ++value);
    if (!store.isPersistent()) state.SkipWithError("store is not file-backed");
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_SetFloatCommitted(benchmark::State& state) {
    BenchStore bench;
    sg::SettingsStore& store = bench.store();
    int32_t count = 0;
    for (auto _ : state) store.setFloat("audio.master", static_cast<float>(++count) * 0.5f);
    if (!store.isPersistent()) state.SkipWithError("store is not file-backed");
}
BENCHMARK(BM_SetFloatCommitted)->Unit(benchmark::kMicrosecond);

// A write and the wait for its commit: the disk's cost of one write on its own.
void BM_SetIntToDisk(benchmark::State& state) {
    BenchStore bench;
    sg::SettingsStore& store = bench.store();
    int32_t value = 0;
    for (auto _ : state) {
        store.setInt("player.money", ++value);
        store.flush();
    }
    if (!store.isPersistent()) state.SkipWithError("store is not file-backed");
}
BENCHMARK(BM_SetIntToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
