// The cost of guns (budgets: one hit-scan shot <= 10 us; 100 projectiles in flight <= 0.3 ms per physics
// step). The shot is the Pistol template's whole Shoot: the pooled muzzle flash, shell case and bullet,
// the bullet's ray, the pooled impact and the damage to a standing person 10 m away; between samples the
// world runs untimed until everything is back in the pool. The flight is 100 rockets from the pool in
// the air, timed per physics step against the same world without them.
#include "content/ContentRegistry.h"
#include "content/characters/CharacterDef.h"

#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/weapons/Rocket.h"
#include "game/player/weapons/WeaponLauncher.h"
#include "game/population/SmartPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

using Engine::Vec3;
constexpr float Step = Engine::Time::FixedStep;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Range {
    Engine::World world;
    App::Spawn::Pooling::SmartPooler* pool = nullptr;

    Range() {
        world.MakeCurrent();
        Content::RegisterAllContent(world);
        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.AddComponent<Engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        pool = &world.CreateObject("SmartPooler").AddComponent<App::Spawn::Pooling::SmartPooler>();
        world.Tick(Step);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Step) world.Tick(Step);
    }
};

void HitScanShot(benchmark::State& state) {
    Range r;
    Engine::GameObject& target = r.world.CreateObject("Target");
    Content::Characters::CharacterDef def;
    def.name = "Target";
    def.tag = App::Tags::Enemy;
    def.layer = App::Layers::Enemy;
    def.maxHealth = 1e6f;  // stays exact in a float after every shot
    Content::Characters::BuildCharacterBody(target, def);
    target.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    Engine::GameObject* gunObject = r.world.Instantiate("Weapons/Pistol", {0.0f, 1.0f, 0.0f}, Engine::QuatIdentity());
    auto* gun = gunObject->GetComponent<WeaponLauncher>();
    gun->InfinityAmmo = true;
    r.Run(1.0f);
    auto* health = target.GetComponent<App::Util::Health>();
    const float before = health->GetCurrentHealthNumeric();
    int shots = 0;
    for (auto _ : state) {
        gun->nextFireTime = -10.0f;
        gun->FocusMissileOuterTo(target.GetTransform().Position() + Vec3(0.0f, 1.0f, 0.0f));
        const double t0 = ThreadSeconds();
        gun->Shoot();
        const double t1 = ThreadSeconds();
        state.SetIterationTime(t1 - t0);
        ++shots;
        r.Run(3.2f);  // flash, bullet, impact and shell back in the pool
    }
    const float lost = before - health->GetCurrentHealthNumeric();
    state.counters["damagePerShot"] = lost / static_cast<float>(std::max(1, shots));
    state.counters["pooledBullets"] = static_cast<double>(r.pool->PooledCount("Weapons/Projectiles/PistolBullet"));
}
BENCHMARK(HitScanShot)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// Steps with `count` rockets in the air (fired upwards and out so they meet nothing for 5 s).
double FlightSeconds(int count, int steps) {
    Range r;
    std::vector<Engine::GameObject*> rockets;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* o = r.pool->Pop(Engine::TemplateRef{"Weapons/Projectiles/Rocket"});
        const float a = static_cast<float>(i) * 0.0628f;
        o->GetTransform().SetPositionAndRotation({std::cos(a) * 5.0f, 20.0f, std::sin(a) * 5.0f},
                                                 Engine::LookRotation({std::cos(a), 0.3f, std::sin(a)}));
        o->GetComponent<Engine::Rigidbody>()->SetVelocity(Vec3(std::cos(a), 0.3f, std::sin(a)) * 30.0f);
        rockets.push_back(o);
    }
    r.world.Tick(Step);
    const double t0 = ThreadSeconds();
    for (int s = 0; s < steps; ++s) r.world.Tick(Step);
    const double t1 = ThreadSeconds();
    int flying = 0;
    for (Engine::GameObject* o : rockets)
        if (o->ActiveInHierarchy() && !o->GetComponent<App::Weapons::Rocket>()->exploded) ++flying;
    if (count > 0 && flying != count) return -1.0;  // something was hit: not a flight
    return (t1 - t0) / steps;
}

void ProjectilesInFlight(benchmark::State& state) {
    const int steps = 100;  // 2 s of flight
    double with = 0.0, without = 0.0;
    int samples = 0;
    for (auto _ : state) {
        const double a = FlightSeconds(100, steps);
        const double b = FlightSeconds(0, steps);
        if (a < 0.0) {
            state.SkipWithError("a rocket hit something during the flight");
            break;
        }
        with += a;
        without += b;
        ++samples;
        state.SetIterationTime(a - b);
    }
    if (samples > 0) {
        state.counters["msPerStepWith100"] = with / samples * 1e3;
        state.counters["msPerStepWithout"] = without / samples * 1e3;
        state.counters["msPerStepFor100"] = (with - without) / samples * 1e3;
    }
}
BENCHMARK(ProjectilesInFlight)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
