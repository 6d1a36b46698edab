// Frame-path cost of the preference store: what a frame spends in the store, that is its writes and the
// end-of-frame commit that hands them to the writer thread. Cases: a buffered write, an idle and a one-key
// frame, and the player's Save(true) (47 keys) every frame; for comparison, the same 47 keys committed
// with Commit(), which waits for the file (pause, scene change, exit). Each reports p50, p99, p99.9 and the
// maximum of single operations as counters (microseconds). Frames are 20,000 (the maximum is the worst of
// about five and a half minutes at 60 Hz) with 0.5 ms between them, in which the writer thread does its
// work as it would during the rest of a frame. Budget: p99.9 and maximum <= 1 ms on the frame path.
// On a machine busy with other work, the maximum at normal priority is the longest time slice another
// process took from the frame thread; run it as root under `chrt -f 20` to measure the store alone.
// The file lives in $SC_BENCH_DIR or the system's temporary folder.
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Frames = 20000;
// The rest of a frame, outside the measured time.
void RestOfFrame() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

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
        for (const char* p : {"buyed", "ammo", "ammoReserve"}) keys.push_back(player + ">Gun@" + gun + "|Param:" + p);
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
// Back-to-back operations, capped so that a run under a real-time priority (chrt) stays well inside the
// kernel's real-time share of a second; beyond it the thread is throttled and that shows as the maximum.
constexpr int BackToBack = 1000000;
BENCHMARK(BM_BufferedWrite)->UseManualTime()->Iterations(BackToBack);

void BM_FrameCommitIdle(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("idle"));
    std::vector<double> micros;
    for (auto _ : state) Timed(state, micros, [&] { benchmark::DoNotOptimize(store.CommitInBackground()); });
    Report(state, micros);
}
BENCHMARK(BM_FrameCommitIdle)->UseManualTime()->Iterations(BackToBack);

void BM_FrameCommitOneKey(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("one"));
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        Timed(state, micros, [&] {
            store.SetInt("SaveRoot>playerSave|Param:score", ++i);
            benchmark::DoNotOptimize(store.CommitInBackground());
        });
        RestOfFrame();
    }
    store.Commit();
    Report(state, micros);
}
BENCHMARK(BM_FrameCommitOneKey)->UseManualTime()->Iterations(Frames);

// Save(true) on a frame: the 47 writes and the frame's commit.
void BM_SaveTreeFrame47(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("save47"));
    const auto keys = SaveKeys();
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        ++i;
        Timed(state, micros, [&] {
            for (const std::string& k : keys) store.SetInt(k, i);
            benchmark::DoNotOptimize(store.CommitInBackground());
        });
        RestOfFrame();
    }
    store.Commit();
    state.counters["keys"] = static_cast<double>(keys.size());
    Report(state, micros);
}
BENCHMARK(BM_SaveTreeFrame47)->UseManualTime()->Iterations(Frames);

// Not the frame path: the 47 writes committed with Commit(), which waits until they are in the file.
void BM_SaveTreeWaitingCommit47(benchmark::State& state) {
    Engine::PreferenceStore store;
    store.Open(BenchFile("wait47"));
    const auto keys = SaveKeys();
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        ++i;
        Timed(state, micros, [&] {
            for (const std::string& k : keys) store.SetInt(k, i);
            benchmark::DoNotOptimize(store.Commit());
        });
        RestOfFrame();
    }
    state.counters["keys"] = static_cast<double>(keys.size());
    Report(state, micros);
}
BENCHMARK(BM_SaveTreeWaitingCommit47)->UseManualTime()->Iterations(Frames);

}  // namespace
