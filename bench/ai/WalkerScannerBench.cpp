// Cost of the people's navigation walker and perception scanner per person per frame, at the city's
// pedestrian count (28) and at ten times it (280).
//
// The stand-in street: a 6 x 6 grid of 36 m blocks (kerbed pavement round a 24 m building, footprints
// marked, walls as colliders) between 9 m roads. The hero stands at the centre; people stand on the
// pavement within 50 m of him (the spawn ring at the highest quality, so nearly all of them are inside
// the walker's 40 m every-frame range: the worst case) and walk to random points, taking a new one on
// arrival as the free-walk module does. Scanners run with the authored zones, every other one also
// testing shootability, and the hero fires every 3 s so that hearing is exercised.
//
// Each frame the world ticks whole (physics, navigation crowd, animation, locomotion) with the walkers
// and scanners switched off, and the benchmark calls every walker's velocity measurement and frame update
// and every scanner's frame update itself, timing only those calls (manual time).
// BM_FrameWithWalkersAndScanners gives the whole frame of the same street for context (engine work
// included).
//
// The walker's share includes the locomotion call it makes (CharacterControl::Move); the split runs time
// the walkers alone and the scanners alone.
//
// Budget: the whole pedestrian stack is <= 20 us per person per frame at 28 people and grows at most 2x at
// 280; the walker and scanner together should stay a small share of it (<= 3 us at 28).
#include "game/ai/AIScanner.h"
#include "game/ai/AIScannerZonesAsset.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/RandomPositionFinder.h"
#include "game/core/HeroNoise.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/PlayerAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int Blocks = 6;
constexpr float Block = 36.0f, Road = 9.0f, Building = 24.0f, Kerb = 0.15f, Height = 12.0f;
constexpr float SpawnRange = 50.0f;
constexpr int WarmUpFrames = 120;

const char* PersonController = R"({
  "parameters": [
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"}, {"name": "Jump", "type": "float"},
    {"name": "JumpLeg", "type": "float"}, {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Crouch", "type": "bool"}, {"name": "Fight", "type": "bool"}, {"name": "Kick", "type": "bool"},
    {"name": "Climb", "type": "bool"}, {"name": "Punch", "type": "bool"}, {"name": "InvestigateBlend", "type": "float"}
  ],
  "clips": [
    {"name": "idle", "length": 2.0, "loop": true},
    {"name": "walk", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 1.5]}]},
    {"name": "run", "length": 0.8, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 4.0]}]}
  ],
  "layers": [ {"name": "Base Layer", "defaultState": "Grounded", "states": [
    {"name": "Grounded", "motion": {"blend1D": "Forward", "children": [
        {"threshold": 0, "motion": "idle"}, {"threshold": 0.5, "motion": "walk"}, {"threshold": 1, "motion": "run"}]}}
  ]} ]
})";

float Half() { return (Blocks * (Block + Road) + Road) * 0.5f; }

template <class F>
void ForEachBlock(F&& f) {
    for (int j = 0; j < Blocks; ++j)
        for (int i = 0; i < Blocks; ++i) f(-Half() + Road + i * (Block + Road), -Half() + Road + j * (Block + Road));
}

const std::vector<uint8_t>& MeshBytes() {
    static const std::vector<uint8_t> bytes = [] {
        NavBuildGeometry g;
        g.AddQuad(-Half(), -Half(), Half(), Half(), 0.0f, NavAreaRoad);
        ForEachBlock([&](float x0, float z0) {
            g.AddQuad(x0, z0, x0 + Block, z0 + Block, Kerb, NavAreaWalkable);
            const float m = (Block - Building) * 0.5f;
            const Vec3 mn(x0 + m, Kerb, z0 + m), mx(x0 + m + Building, Kerb + Height, z0 + m + Building);
            g.AddBox(mn, mx);
            g.MarkFootprint(mn, mx);
        });
        return NavMesh::Bake(g)->SaveToMemory();
    }();
    return bytes;
}

struct Street {
    World world{11};
    NavigationWorld& nav;
    GameObject* hero = nullptr;
    std::vector<App::AI::NavmeshWalker*> walkers;
    std::vector<App::AI::AIScanner*> scanners;
    float nextShot = 3.0f;

    Street(int people, bool manual) : nav(world.GetOrAddSystem<NavigationWorld>()) {
        LogCapture quiet;  // the bare hero lacks most of the player model's parts
        App::Tags::DefineAll();
        world.GetOrAddSystem<PhysicsWorld>();
        nav.SetNavMesh(NavMesh::LoadFromMemory(MeshBytes()));
        GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({2.0f * Half(), 1.0f, 2.0f * Half()});
        ForEachBlock([&](float x0, float z0) {
            GameObject& b = world.CreateObject("Building");
            b.GetTransform().SetPosition({x0 + Block * 0.5f, Kerb + Height * 0.5f, z0 + Block * 0.5f});
            b.AddComponent<BoxCollider>().SetSize({Building, Height, Building});
        });
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        hero->SetLayer(App::Layers::Player);
        hero->GetTransform().SetPosition({Road * 0.5f - Half() + 3.0f * (Block + Road), 0.0f, 0.0f});
        auto& heroCapsule = hero->AddComponent<CapsuleCollider>();
        heroCapsule.SetHeight(1.8f);
        heroCapsule.SetCenter({0.0f, 0.9f, 0.0f});
        world.CreateObject("RandomPositionFinder").AddComponent<App::AI::RandomPositionFinder>();
        world.FlushCreations();
        App::ServiceLocator::Init();

        const auto controller = AnimatorController::Parse(PersonController, "bench-person.json");
        const auto zones = std::make_shared<const App::AI::AIScannerZonesAsset>(App::AI::AIScannerZonesAsset::Load());
        Random r(99);
        const Vec3 centre = hero->GetTransform().Position();
        for (int i = 0; i < people; ++i) {
            Vec3 at;
            for (;;) {
                const Vec2 d = r.InsideUnitCircle() * SpawnRange;
                const NavMeshHit h = nav.SamplePosition(centre + Vec3(d.x, 0.15f, d.y), 3.0f, NavAreaBit(0));
                if (h.hit) {
                    at = h.position;
                    break;
                }
            }
            GameObject& p = world.CreateObject("Pedestrian");
            p.SetTag(App::Tags::Enemy);
            p.SetLayer(App::Layers::Enemy);
            p.GetTransform().SetPositionAndRotation(at, EulerToQuat({0.0f, r.Range(0.0f, 360.0f), 0.0f}));
            p.AddComponent<Rigidbody>().SetMass(70.0f);
            auto& capsule = p.AddComponent<CapsuleCollider>();
            capsule.SetHeight(1.8f);
            capsule.SetRadius(0.3f);
            capsule.SetCenter({0.0f, 0.9f, 0.0f});
            p.AddComponent<Animator>(controller);
            p.AddComponent<App::Player::Definition::PlayerAnimatorHandler>();
            p.AddComponent<App::Player::CharacterControl>();
            auto& agent = p.AddComponent<NavMeshAgent>();
            agent.stoppingDistance = 0.3f;
            GameObject& ai = world.CreateObject("AI", &p);
            auto& walker = ai.AddComponent<App::AI::NavmeshWalker>();
            auto& scanner = ai.AddComponent<App::AI::AIScanner>();
            scanner.zones = zones;
            scanner.SetTrackShootable(i % 2 == 0);
            // Spread the checks over the interval, as people enabled at different times are.
            scanner.checkTimer.FakeDone(scanner.interval);
            if (manual) {
                walker.SetEnabled(false);
                scanner.SetEnabled(false);
            }
            walkers.push_back(&walker);
            scanners.push_back(&scanner);
        }
        world.FlushCreations();
        for (size_t i = 0; i < scanners.size(); ++i)
            scanners[i]->checkTimer.Run(scanners[i]->interval * static_cast<float>(i) / static_cast<float>(people));
    }

    // What the free-walk module does, and the hero's gun now and then.
    void Drive() {
        for (App::AI::NavmeshWalker* w : walkers)
            if (w->State() == App::AI::NavmeshWalkerState::Stay)
                w->GoRandom(nullptr, App::AI::NavmeshWalkerSpeed::Walk);
        if (world.GetTime().GameTime() >= nextShot) {
            App::HeroNoise::MakeNoise(world);
            nextShot += 3.0f;
        }
    }
    // What the street looks like: the share of people stepping and of scanners holding a track.
    void Report(benchmark::State& state) const {
        int moving = 0, tracking = 0;
        for (const App::AI::NavmeshWalker* w : walkers) moving += glm::length(w->LastMove()) > 0.1f;
        for (const App::AI::AIScanner* sc : scanners) tracking += sc->HasTrackToPlayer();
        state.counters["moving"] = static_cast<double>(moving) / static_cast<double>(walkers.size());
        state.counters["tracking"] = static_cast<double>(tracking) / static_cast<double>(scanners.size());
    }
    // The walkers' velocity measurement runs once per physics step (about once a frame at 60 frames a
    // second); outside a step it measures over the frame.
    void Walkers() {
        for (App::AI::NavmeshWalker* w : walkers) w->OnPhysicsStep();
        for (App::AI::NavmeshWalker* w : walkers) w->OnFrame();
    }
    void Scanners() {
        for (App::AI::AIScanner* s : scanners) s->OnFrame();
    }
};

// Arguments: people; which calls are timed (0 both, 1 the walkers only, 2 the scanners only; the others
// still run, untimed).
void BM_WalkerAndScannerPerPerson(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const int timed = static_cast<int>(state.range(1));
    Street s(people, true);
    for (int i = 0; i < WarmUpFrames; ++i) {
        s.Drive();
        s.Walkers();
        s.Scanners();
        s.world.Tick(Frame);
    }
    double total = 0.0;  // s
    for (auto _ : state) {
        s.Drive();
        double dt = 0.0;
        for (int part = 1; part <= 2; ++part) {
            const auto t0 = std::chrono::steady_clock::now();
            if (part == 1) s.Walkers();
            else s.Scanners();
            if (timed == 0 || timed == part)
                dt += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        total += dt;
        state.SetIterationTime(dt);
        s.world.Tick(Frame);
    }
    s.Report(state);
    state.counters["people"] = people;
    state.counters["us_per_person"] = total * 1e6 / (static_cast<double>(state.iterations()) * people);
}
BENCHMARK(BM_WalkerAndScannerPerPerson)
    ->ArgsProduct({{28, 280}, {0, 1, 2}})
    ->ArgNames({"people", "timed"})
    ->Iterations(3600)  // a minute of game time each; manual time alone would run the cheap parts for ever
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWithWalkersAndScanners(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    Street s(people, false);
    for (int i = 0; i < WarmUpFrames; ++i) {
        s.Drive();
        s.world.Tick(Frame);
    }
    for (auto _ : state) {
        s.Drive();
        s.world.Tick(Frame);
    }
    s.Report(state);
    state.counters["people"] = people;
    state.counters["us_per_person"] = benchmark::Counter(static_cast<double>(state.iterations()) * people * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWalkersAndScanners)->Arg(28)->Arg(280)->Unit(benchmark::kMicrosecond);

}  // namespace
