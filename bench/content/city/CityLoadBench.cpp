// Loading the city: generation, the baked navmesh, and the whole scene build (budget: 1 s in Release).
#include "content/city/CityGenerator.h"
#include "content/city/CityNavmesh.h"
#include "content/city/CitySceneBuilder.h"

#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GenerateCity(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Content::City::GenerateCity(Content::City::DefaultCitySeed));
}
BENCHMARK(BM_GenerateCity)->Unit(benchmark::kMillisecond);

void BM_LoadBakedNavmesh(benchmark::State& state) {
    const auto& city = Content::City::DefaultCity();
    for (auto _ : state) {
        auto load = Content::City::LoadCityNavmesh(city, false);
        if (load.source != Content::City::NavmeshSource::File) state.SkipWithError("no baked navmesh file");
        benchmark::DoNotOptimize(load.mesh);
    }
}
BENCHMARK(BM_LoadBakedNavmesh)->Unit(benchmark::kMillisecond);

// What a scene load costs: generation (as on a fresh start), objects, colliders, renderers, navmesh,
// and the first frame's creation calls.
void BM_LoadCityScene(benchmark::State& state) {
    for (auto _ : state) {
        Engine::World world(1);
        world.LoadScene(Content::City::CitySceneName, Content::City::CitySceneBuildIndex, [](Engine::Scene& s) {
            Content::City::BuildCityScene(s, Content::City::GenerateCity(Content::City::DefaultCitySeed));
        });
        world.Tick(1.0f / 60.0f);
        state.PauseTiming();
        world.LoadScene("Empty", -1, [](Engine::Scene&) {});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadCityScene)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
