// What the city's people cost per person and frame: the switch, the walker, the scanner, the module,
// the locomotion and the animation, without the physics simulation (and its contact calls). N civilians
// walk about on the pavements within 50 m of the hero (quality 2) in the headless city; the frame's phases are timed
// (World::Profile) before and after they are placed, and the difference divided by N is the figure.
// The spawners are switched off so that N is the whole crowd (no street cars and their drivers either: they
// would keep arriving between the two measurements and be counted as the people's cost).
//
//   build/release/bench/content/characters/content_people_bench
// Counters: perPerson_us (budget 20 at 28 people; at most twice that at 280), stack_us, base_us (the
// city without them), physics_us (the simulation, not in the figure).
#include "content/ContentRegistry.h"
#include "content/characters/PersonTemplates.h"
#include "content/city/CitySceneBuilder.h"
#include "content/scenes/CityPeople.h"

#include "game/core/Quality.h"
#include "game/core/Tags.h"
#include "game/population/HumanSpawner.h"
#include "game/population/VehicleSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float Frame = 1.0f / 60.0f;
// m around the hero; at quality 2 the clearing takes nobody back before 98 m.
constexpr float PlaceRadius = 50.0f;

double Stack(const Engine::FrameProfile& p) {
    return p.creations + p.physicsCalls + p.frameCalls + p.routines + p.afterFrame + p.animate + p.late + p.endOfFrame;
}

void BM_PeopleStack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::PreferenceStore::Instance().DeleteAll();
    App::Quality::Store(2);
    Engine::World world(1);
    Engine::OnScreenControls::Of(world).SetInUse(false);
    Content::RegisterAllContent(world);
    if (!Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName)) state.SkipWithError("no city");
    if (auto* spawner = world.FindObjectOfType<App::Spawn::HumanSpawner>()) spawner->SetEnabled(false);
    if (auto* spawner = world.FindObjectOfType<App::Spawn::VehicleSpawner>()) spawner->SetEnabled(false);
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    auto tick = [&] {
        kit.BeginFrame();
        world.Tick(Frame);
    };
    for (int i = 0; i < 120; ++i) tick();  // the hero lands, the city settles
    // The city without people.
    world.ResetProfile();
    world.SetProfiling(true);
    for (int i = 0; i < 300; ++i) tick();
    world.SetProfiling(false);
    const double baseFrames = static_cast<double>(world.Profile().frames);
    const double base = Stack(world.Profile()) / baseFrames;

    Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
    const Engine::Vec3 around = hero ? hero->GetTransform().Position() : Engine::Vec3(0.0f);
    int placed = 0;
    for (const Engine::Vec3& at : Content::Scenes::PavementPoints(world, count, around, PlaceRadius, 4.0f, 1.0f))
        if (Engine::GameObject* person = world.Instantiate(Content::Characters::CivilianTemplatePath)) {
            Content::Scenes::StartWalking(*person, at, world.GetRandom().Range(0.0f, 360.0f));
            ++placed;
        }
    if (placed < count) state.SkipWithError(("the pavements are full: " + std::to_string(placed)).c_str());
    for (int i = 0; i < 120; ++i) tick();  // every walker past its first throttled update

    world.ResetProfile();
    world.SetProfiling(true);
    for (auto _ : state) tick();
    world.SetProfiling(false);
    const Engine::FrameProfile& p = world.Profile();
    const double frames = p.frames > 0 ? static_cast<double>(p.frames) : 1.0;
    const double stack = Stack(p) / frames;
    state.counters["base_us"] = base * 1e6;
    state.counters["stack_us"] = stack * 1e6;
    state.counters["perPerson_us"] = placed > 0 ? (stack - base) / placed * 1e6 : 0.0;
    // Where the people's time goes, per person: physics-step calls, frame calls, the crowd, animation.
    const double perPerson = placed > 0 ? 1e6 / (frames * placed) : 0.0;
    state.counters["pp_physCalls"] = p.physicsCalls * perPerson;
    state.counters["pp_frameCalls"] = p.frameCalls * perPerson;
    state.counters["pp_nav"] = p.afterFrame * perPerson;
    state.counters["pp_anim"] = p.animate * perPerson;
    state.counters["pp_late"] = p.late * perPerson;
    state.counters["physics_us"] = (p.simulate + p.contacts) / frames * 1e6;
    state.counters["people"] = static_cast<double>(world.FindGameObjectsWithTag(App::Tags::Enemy).size());
    Engine::PreferenceStore::Instance().DeleteAll();
}
BENCHMARK(BM_PeopleStack)->ArgName("people")->Arg(28)->Arg(280)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
