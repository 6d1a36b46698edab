// One frame of the world's own work over many components (budget, Release: under 50 µs per frame with
// 10,000 components that override no call, and a per-component cost that grows at most 1.5x from 1,000
// to 10,000 components). The busy case shows what one enlisted call costs per component.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct Idle : Engine::Component {};

struct Busy : Engine::Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

template <class C>
void FrameOver(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine::World world(1);
    for (int i = 0; i < count; ++i) world.CreateObject("o").AddComponent<C>();
    for (int i = 0; i < 3; ++i) world.Tick(Frame);  // creation and first runs out of the way
    for (auto _ : state) world.Tick(Frame);
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameIdleComponents(benchmark::State& state) { FrameOver<Idle>(state); }
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameBusyComponents(benchmark::State& state) { FrameOver<Busy>(state); }
BENCHMARK(BM_FrameBusyComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
