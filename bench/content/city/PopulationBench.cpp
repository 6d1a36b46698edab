// The headless game's frame with the hero running through the city, by quality level and population
// scale (--population): logic, physics, navigation and animation, no drawing. The hero runs ahead and is
// put at the start of another street every 10 s, so the ring of spawning moves with him and the city
// fills in front and empties behind. Counters: the frame's phases (World::Profile) in microseconds per
// frame, and the people and vehicles in play at the end.
//
//   build/release/bench/content/city/content_city_bench --benchmark_filter=Population
#include "content/ContentRegistry.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "content/city/CitySceneBuilder.h"

#include "game/core/Controls.h"
#include "game/core/Quality.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int FramesPerStreet = 600;

// Puts the hero at the start of street k, facing along it.
void PlaceHero(Engine::World& world, size_t k) {
    const Content::City::CityLayout& city = Content::City::DefaultCity();
    Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
    if (!hero || city.streets.empty()) return;
    const Content::City::Street& street = city.streets[(k * 7) % city.streets.size()];
    if (street.centreLine.size() < 2) return;
    const Engine::Vec3 a = street.centreLine.front(), b = street.centreLine[1];
    Engine::Vec3 along = b - a;
    along.y = 0.0f;
    const Engine::Vec3 dir = Engine::SafeNormalize(along, Engine::WorldForward());
    const Engine::Vec3 right(dir.z, 0.0f, -dir.x);
    const Engine::Vec3 at = a + dir * 12.0f + right * (street.width * 0.5f + 1.5f);  // on the pavement
    hero->GetTransform().SetPositionAndRotation(
        Engine::Vec3(at.x, a.y + 0.3f, at.z), Engine::EulerToQuat({0.0f, std::atan2(dir.x, dir.z) * 57.29578f, 0.0f}));
    if (auto* body = hero->GetComponent<Engine::Rigidbody>(); body && !body->IsKinematic())
        body->SetVelocity(Engine::Vec3(0.0f));
}

void BM_CityFrameWithPopulation(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    Engine::PreferenceStore::Instance().DeleteAll();
    App::Quality::Store(quality);
    App::Quality::SetPopulationScale(scale);
    Engine::World world(1);
    Engine::OnScreenControls::Of(world).SetInUse(false);
    Content::RegisterAllContent(world);
    if (!Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName)) state.SkipWithError("no city");
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    int frame = 0;
    size_t street = 0;
    auto tick = [&] {
        kit.BeginFrame();
        if (frame % FramesPerStreet == 0) PlaceHero(world, street++);
        kit.SetAxis(App::Controls::VerticalJoystick, 1.0f, Engine::InputSource::Script);
        world.Tick(Frame);
        ++frame;
    };
    for (int i = 0; i < 60 * 60; ++i) tick();  // a minute to fill the city
    world.ResetProfile();
    world.SetProfiling(true);
    for (auto _ : state) tick();
    world.SetProfiling(false);
    const Engine::FrameProfile& p = world.Profile();
    const double n = p.frames > 0 ? static_cast<double>(p.frames) : 1.0;
    auto us = [n](double seconds) { return benchmark::Counter(seconds / n * 1e6); };
    state.counters["logic_us"] = us(p.creations + p.physicsCalls + p.contacts + p.frameCalls + p.routines + p.late);
    state.counters["physics_us"] = us(p.simulate);
    state.counters["nav_us"] = us(p.afterFrame);
    state.counters["anim_us"] = us(p.animate);
    state.counters["physCalls_us"] = us(p.physicsCalls);
    state.counters["frameCalls_us"] = us(p.frameCalls);
    state.counters["endOfFrame_us"] = us(p.endOfFrame);
    state.counters["people"] = static_cast<double>(world.FindGameObjectsWithTag(App::Tags::Enemy).size());
    state.counters["vehicles"] = static_cast<double>(world.FindGameObjectsWithTag(App::Tags::Vehicle).size());
    App::Quality::SetPopulationScale(1);
    Engine::PreferenceStore::Instance().DeleteAll();
}
BENCHMARK(BM_CityFrameWithPopulation)
    ->ArgNames({"quality", "population"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({2, 5})
    ->Args({2, 10})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
