// Frame-path cost of the preference store: a buffered write, an idle and a one-key frame commit, and the
// player's Save(true) (47 keys in one transaction). Each reports p50 and p99 of single operations as
// counters (microseconds); the file lives in $SC_BENCH_DIR or the system's temporary folder.
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string BenchFile(const char* name) {
    const char* dir = std::getenv("SC_BENCH_DIR");
    auto base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    auto path = base / (std::string("sc-bench-") + name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm", ".bak"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// The 47 params of the player's save tree, as the save entities name them.
std::vector<std::string> SaveKeys() {
    const std::string player = "SaveRoot>playerSave";
    std::vector<std::string> keys;
    for (const char* p : {"score", "characterIndex", "colorIndex", "armor", "buyedClothes", "wearedClothes"})
        keys.push_back(player + "|Param:" + p);
    for (int g = 0; g < 4; ++g)
        for (const char* p : {"vehicleInside", "prefabTid"})
            keys.push_back(player + ">garage" + std::to_string(g) + "|Param:" + p);
    for (const char* gun : {"Pistol", "Revolver", "Cq16", "Qk47", "Carbine", "Shotgun", "Minigun", "Rpg",
                            "Flamethrower", "Grenade", "Molotov"})
        for (const char* p : {"buyed", "ammo", "ammoReserve"})
            keys.push_back(player + ">Gun@" + gun + "|Param:" + p);
    return keys;
}

void Report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}

template <class F>
void Timed(benchmark::State& state, std::vector<double>& micros, F&& f) {
    const auto t0 = Clock::now();
    f();
    const auto t1 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    micros.push_back(s * 1e6);
}

void BM_BufferedWrite(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::PreferenceStore store;
    store.Open(BenchFile("write"));
    const auto keys = SaveKeys();
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<size_t>(i) % keys.size()];
        Timed(state, micros, [&] { store.SetInt(key, i); });
        if (++i % 1000 == 0) store.Commit();
    }
    Report(state, micros);
}
BENCHMARK(BM_BufferedWrite)->UseManualTime();

void BM_FrameCommitIdle(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("idle"));
    std::vector<double> micros;
    for (auto _ : state) Timed(state, micros, [&] { benchmark::DoNotOptimize(store.Commit()); });
    Report(state, micros);
}
BENCHMARK(BM_FrameCommitIdle)->UseManualTime();

void BM_FrameCommitOneKey(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("one"));
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        store.SetInt("SaveRoot>playerSave|Param:score", ++i);
        Timed(state, micros, [&] { benchmark::DoNotOptimize(store.Commit()); });
    }
    Report(state, micros);
}
BENCHMARK(BM_FrameCommitOneKey)->UseManualTime();

// Save(true): the 47 writes and their commit, as one frame would run them.
void BM_SaveTreeCommit47(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("save47"));
    const auto keys = SaveKeys();
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        ++i;
        Timed(state, micros, [&] {
            for (const std::string& k : keys) store.SetInt(k, i);
            benchmark::DoNotOptimize(store.Commit());
        });
    }
    state.counters["keys"] = static_cast<double>(keys.size());
    Report(state, micros);
}
BENCHMARK(BM_SaveTreeCommit47)->UseManualTime();

}  // namespace
