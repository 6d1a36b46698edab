// Street traffic in the real city (budgets in Release):
//   BM_RoadGraphLogic   the brain of a street car per update, its probe sweeps and route steps included,
//                       the physics step excluded: <= 2 us per vehicle per update. The 18 cars drive the
//                       city (physics untimed); each frame every brain runs once, timed.
//   BM_CityFrame/N      a whole city frame (physics, brains, car controls, the seated drivers, signals,
//                       everything else) with N street cars; N = 18 minus N = 0 is what the traffic costs:
//                       <= 0.5 ms per frame.
#include "content/ContentRegistry.h"
#include "content/scenes/StreetTraffic.h"

#include "game/core/ServiceLocator.h"
#include "game/population/VehicleSpawner.h"
#include "game/vehicles/AIVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr float Frame = 1.0f / 60.0f;

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec * 1e-3;
}

// The playable city with `cars` street cars, at the game's first-start quality (1), settled for 2 s.
std::unique_ptr<Engine::World> City(int cars) {
    Engine::PreferenceStore::Instance().SetInt("Quality", 1);
    auto world = std::make_unique<Engine::World>(1);
    Content::RegisterAllContent(*world);
    Engine::SceneLoader::Of(*world).LoadScene("SmallCity (Simple)");
    if (auto* traffic = App::ServiceLocator::Get<Content::Scenes::StreetTraffic>(false)) traffic->count = cars;
    // Exactly those cars: the traffic spawner brings none.
    if (auto* spawner = App::ServiceLocator::Get<App::Spawn::VehicleSpawner>(false)) spawner->SetEnabled(false);
    Engine::TouchControls& kit = Engine::TouchControls::Of(*world);
    for (int i = 0; i < 120; ++i) {
        kit.BeginFrame();
        world->Tick(Frame);
    }
    return world;
}

void BM_RoadGraphLogic(benchmark::State& state) {
    auto world = City(18);
    std::vector<App::Vehicles::AIVehicle*> brains;
    for (App::Vehicles::AIVehicle* ai : world->FindObjectsOfType<App::Vehicles::AIVehicle>())
        if (ai->vehicleStatus == VehicleStatus::AI) brains.push_back(ai);
    if (brains.size() != 18) {
        state.SkipWithError("the city has no 18 street cars");
        return;
    }
    // The frame loop leaves the brains alone; the benchmark runs each once per frame instead.
    for (App::Vehicles::AIVehicle* ai : brains) ai->AIActive = false;
    Engine::TouchControls& kit = Engine::TouchControls::Of(*world);
    double micros = 0.0;
    long updates = 0;
    for (auto _ : state) {
        kit.BeginFrame();
        world->Tick(Frame);
        const double t0 = ThreadMicros();
        for (App::Vehicles::AIVehicle* ai : brains) ai->FrameOptimalUpdate(Frame);
        micros += ThreadMicros() - t0;
        updates += static_cast<long>(brains.size());
    }
    state.counters["us_per_vehicle_update"] = micros / static_cast<double>(updates);
}
BENCHMARK(BM_RoadGraphLogic)->Iterations(3000)->Unit(benchmark::kMillisecond);

void BM_CityFrame(benchmark::State& state) {
    auto world = City(static_cast<int>(state.range(0)));
    Engine::TouchControls& kit = Engine::TouchControls::Of(*world);
    double micros = 0.0;
    long frames = 0;
    for (auto _ : state) {
        kit.BeginFrame();
        const double t0 = ThreadMicros();
        world->Tick(Frame);
        micros += ThreadMicros() - t0;
        ++frames;
    }
    state.counters["ms_per_frame"] = micros / 1000.0 / static_cast<double>(frames);
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(18)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
