// The cost of ragdolls per physics step (budgets: one ragdolled humanoid <= 40 us; ten falling at once
// in the city < 0.5 ms in total). Each sample throws the bodies as a car would and times the world's
// steps while they fly, tumble and slide (a resting ragdoll sleeps and costs next to nothing); the
// same world without the bodies is timed side by side, and the counters report the difference per step.
#include "content/ContentRegistry.h"
#include "content/characters/CharacterDef.h"
#include "content/city/CitySceneBuilder.h"

#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RagdollInteractor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace {

using Engine::Vec3;
constexpr float Step = Engine::Time::FixedStep;
constexpr int StepsPerThrow = 75;  // 1.5 s: the flight, the tumble and the slide

App::Player::RagdollHelper* AddPerson(Engine::World& world, const Vec3& at, int i) {
    Engine::GameObject& o = world.CreateObject("Person " + std::to_string(i));
    o.GetTransform().SetPosition(at);
    Content::Characters::CharacterDef def;
    def.name = o.Name();
    def.tag = App::Tags::Enemy;
    def.layer = App::Layers::Enemy;
    Content::Characters::BuildCharacterBody(o, def);
    o.GetComponent<App::Player::RagdollInteractor>()->standUpBlocked = true;
    return o.GetComponent<App::Player::RagdollHelper>();
}

// Puts each body back standing where it started and throws it (about 45 km/h with a spin).
void Throw(Engine::World& world, const std::vector<App::Player::RagdollHelper*>& people, const std::vector<Vec3>& at) {
    for (size_t i = 0; i < people.size(); ++i) {
        App::Player::RagdollHelper* h = people[i];
        h->ResetStates();
        h->GetTransform().SetPositionAndRotation(at[i], Engine::QuatIdentity());
    }
    world.Tick(Step);  // the animation poses them standing again
    for (size_t i = 0; i < people.size(); ++i) {
        people[i]->SetRagdolled(true);
        people[i]->SetRagdollVelocity(Vec3(3.0f + 0.5f * i, 4.0f, 11.0f));
    }
}

// Microseconds of this thread's CPU time: the machine may be shared, and waiting for a core is not cost.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec * 1e-3;
}

double TimeSteps(Engine::World& world, int steps) {
    const double t0 = ThreadMicros();
    for (int s = 0; s < steps; ++s) world.Tick(Step);
    return ThreadMicros() - t0;
}

void Run(benchmark::State& state, Engine::World& with, Engine::World& without,
         const std::vector<App::Player::RagdollHelper*>& people, const std::vector<Vec3>& at) {
    double withUs = 0.0, withoutUs = 0.0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Throw(with, people, at);
        state.ResumeTiming();
        withUs += TimeSteps(with, StepsPerThrow);
        withoutUs += TimeSteps(without, StepsPerThrow);
        steps += StepsPerThrow;
    }
    state.counters["us_per_step_with"] = withUs / static_cast<double>(steps);
    state.counters["us_per_step_without"] = withoutUs / static_cast<double>(steps);
    state.counters["us_per_step_ragdolls"] = (withUs - withoutUs) / static_cast<double>(steps);
    state.counters["us_per_step_per_body"] = (withUs - withoutUs) / static_cast<double>(steps) / people.size();
}

void FlatGround(Engine::World& world) {
    Content::RegisterAllContent(world);
    Engine::GameObject& g = world.CreateObject("Ground");
    g.SetLayer(App::Layers::Ground);
    g.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    g.AddComponent<Engine::BoxCollider>().SetSize(Vec3(200, 1, 200));
}

void BM_OneRagdolledHumanoid(benchmark::State& state) {
    Engine::World with(3), without(3);
    FlatGround(with);
    FlatGround(without);
    std::vector<Vec3> at = {Vec3(0.0f)};
    std::vector<App::Player::RagdollHelper*> people = {AddPerson(with, at[0], 0)};
    for (int i = 0; i < 10; ++i) {
        with.Tick(Step);
        without.Tick(Step);
    }
    Run(state, with, without, people, at);
}
BENCHMARK(BM_OneRagdolledHumanoid)->Unit(benchmark::kMillisecond);

void LoadCity(Engine::World& world) {
    Content::RegisterAllContent(world);
    Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
    world.Tick(Step);
}

void BM_TenBodiesFallingInTheCity(benchmark::State& state) {
    Engine::World with(3), without(3);
    LoadCity(with);
    LoadCity(without);
    // Around the hero's start on the street, a metre and a half apart.
    Vec3 start(0.0f);
    if (Engine::GameObject* marker = with.FindWithTag(App::Tags::PlayerInitPosition))
        start = marker->GetTransform().Position();
    std::vector<Vec3> at;
    std::vector<App::Player::RagdollHelper*> people;
    for (int i = 0; i < 10; ++i) {
        at.push_back(start + Vec3(-3.0f + 1.5f * (i % 5), 0.1f, 2.0f + 3.0f * (i / 5)));
        people.push_back(AddPerson(with, at.back(), i));
    }
    for (int i = 0; i < 10; ++i) {
        with.Tick(Step);
        without.Tick(Step);
    }
    Run(state, with, without, people, at);
}
BENCHMARK(BM_TenBodiesFallingInTheCity)->Unit(benchmark::kMillisecond);

// What the ragdoll costs while nobody falls: ten people standing animated in the city (their parts
// kinematic, following the animation), against the same ten built without the ragdoll's parts.
void BM_TenAnimatedHumanoidsInTheCity(benchmark::State& state) {
    Engine::World with(3), without(3);
    LoadCity(with);
    LoadCity(without);
    Vec3 start(0.0f);
    if (Engine::GameObject* marker = with.FindWithTag(App::Tags::PlayerInitPosition))
        start = marker->GetTransform().Position();
    for (int i = 0; i < 10; ++i) {
        const Vec3 at = start + Vec3(-3.0f + 1.5f * (i % 5), 0.1f, 2.0f + 3.0f * (i / 5));
        AddPerson(with, at, i);
        AddPerson(without, at, i);
    }
    // Strip the ragdoll from the second set: its parts lose body, collider and joint.
    without.ForEachObject(true, [](Engine::GameObject& o) {
        if (!o.CompareTag(App::Tags::RagdollPart)) return true;
        if (auto* j = o.GetComponent<Engine::Joint>()) j->SetEnabled(false);
        if (auto* c = o.GetComponent<Engine::Collider>()) c->SetEnabled(false);
        if (auto* rb = o.GetComponent<Engine::Rigidbody>()) rb->SetEnabled(false);
        return true;
    });
    for (int i = 0; i < 10; ++i) {
        with.Tick(Step);
        without.Tick(Step);
    }
    double withUs = 0.0, withoutUs = 0.0;
    long steps = 0;
    for (auto _ : state) {
        withUs += TimeSteps(with, 50);
        withoutUs += TimeSteps(without, 50);
        steps += 50;
    }
    state.counters["us_per_step_with"] = withUs / static_cast<double>(steps);
    state.counters["us_per_step_without"] = withoutUs / static_cast<double>(steps);
    state.counters["us_per_step_per_body"] = (withUs - withoutUs) / static_cast<double>(steps) / 10.0;
}
BENCHMARK(BM_TenAnimatedHumanoidsInTheCity)->Unit(benchmark::kMillisecond);

}  // namespace
