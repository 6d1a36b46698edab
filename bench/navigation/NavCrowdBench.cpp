// Crowd update cost per agent (our agents against raw DetourCrowd doing the same work in the same run)
// and load time of a city-sized baked mesh.
//
// The city stand-in: a 10 x 10 grid of 36 m blocks (kerbed pavement round a 24 m building with its
// footprint marked) between 9 m roads, 459 m across. Agents spawn on the pavement within 110 m of the
// centre (the spawn range at quality 2) and walk to random pavement points, taking a new one on arrival.
//
// Budgets: ours <= 1.3x raw per agent; per-agent cost from 28 to 280 agents grows at most 3x; the
// city's baked mesh loads in <= 100 ms.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshImpl.h"
#include "engine/navigation/NavigationWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 30.0f;
constexpr float SpawnRange = 110.0f;
constexpr int WarmUpFrames = 60;

NavBuildGeometry CityGeometry() {
    const int blocks = 10;
    const float block = 36.0f, road = 9.0f, building = 24.0f, kerb = 0.15f, height = 12.0f;
    const float width = blocks * (block + road) + road, half = width * 0.5f;
    NavBuildGeometry g;
    // Roads as strips between the blocks (not under them), crossings included.
    for (int i = 0; i <= blocks; ++i) {
        const float r0 = -half + i * (block + road);
        g.AddQuad(r0, -half, r0 + road, half, 0.0f, NavAreaRoad);
        for (int j = 0; j < blocks; ++j) {
            const float b0 = -half + road + j * (block + road);
            g.AddQuad(b0, r0, b0 + block, r0 + road, 0.0f, NavAreaRoad);
        }
    }
    for (int j = 0; j < blocks; ++j)
        for (int i = 0; i < blocks; ++i) {
            const float x0 = -half + road + i * (block + road), z0 = -half + road + j * (block + road);
            g.AddQuad(x0, z0, x0 + block, z0 + block, kerb, NavAreaWalkable);
            const float m = (block - building) * 0.5f;
            const Vec3 mn(x0 + m, kerb, z0 + m), mx(x0 + m + building, kerb + height, z0 + m + building);
            g.AddBox(mn, mx);
            g.MarkFootprint(mn, mx);
        }
    return g;
}

const std::string& CityFile() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "sc_bench_city.navmesh").string();
        const auto t0 = std::chrono::steady_clock::now();
        auto mesh = NavMesh::Bake(CityGeometry());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!mesh || !mesh->Save(p)) {
            std::fprintf(stderr, "city bake failed\n");
            std::abort();
        }
        std::fprintf(stderr, "city mesh: baked in %.0f ms, %d tiles, %d polygons, %.1f MB file\n", ms,
                     mesh->TileCount(), mesh->PolygonCount(),
                     static_cast<double>(std::filesystem::file_size(p)) / (1024.0 * 1024.0));
        return p;
    }();
    return path;
}

// The same spawn points and destinations for both sides.
struct Scenario {
    std::vector<Vec3> starts;
    std::vector<Vec3> goals;  // a pool the agents take from in turn
};

Scenario MakeScenario(const NavMesh& mesh, int agents) {
    Scenario s;
    Random r(1234);
    const uint32_t pavement = NavAreaBit(NavAreaWalkable);
    auto pick = [&] {
        for (;;) {
            const Vec2 d = r.InsideUnitCircle() * SpawnRange;
            const NavMeshHit h = mesh.SamplePosition(Vec3(d.x, 0.15f, d.y), 5.0f, pavement);
            if (h.hit) return h.position;
        }
    };
    for (int i = 0; i < agents; ++i) s.starts.push_back(pick());
    for (int i = 0; i < 4096; ++i) s.goals.push_back(pick());
    return s;
}

// ---------------------------------------------------------------- ours

struct OurCrowd {
    World world;
    NavigationWorld& nav;
    std::vector<NavMeshAgent*> agents;
    size_t nextGoal = 0;
    const Scenario& scenario;

    OurCrowd(const Scenario& s) : nav(world.GetOrAddSystem<NavigationWorld>()), scenario(s) {
        nav.SetNavMesh(NavMesh::Load(CityFile()));
        for (const Vec3& p : s.starts) {
            GameObject& o = world.CreateObject("walker");
            o.GetTransform().SetPosition(p);
            NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
            a.stoppingDistance = 0.5f;
            agents.push_back(&a);
        }
        world.FlushCreations();
        for (NavMeshAgent* a : agents) a->SetDestination(NextGoal());
    }
    Vec3 NextGoal() { return scenario.goals[nextGoal++ % scenario.goals.size()]; }
    void Frame() {
        nav.Update(::Frame);
        for (NavMeshAgent* a : agents)
            if (!a->PathPending() && a->RemainingDistance() <= a->stoppingDistance) a->SetDestination(NextGoal());
    }
};

// ---------------------------------------------------------------- raw DetourCrowd

struct RawCrowd {
    std::unique_ptr<NavMesh> mesh = NavMesh::Load(CityFile());
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<int> ids;
    std::vector<Vec3> positions;  // what a game would copy back to its objects
    size_t nextGoal = 0;
    const Scenario& scenario;

    RawCrowd(const Scenario& s) : scenario(s) {
        dtNavMesh* nm = mesh->Impl().navMesh.get();
        crowd->init(NavigationWorld::DefaultMaxAgents, 1.0f, nm);
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 3;
        p.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(3, &p);
        dtQueryFilter* f = crowd->getEditableFilter(0);
        f->setIncludeFlags(0xFFFF);
        f->setAreaCost(NavAreaRoad, 5.0f);
        for (const Vec3& start : s.starts) {
            dtCrowdAgentParams ap{};
            ap.radius = 0.4f;
            ap.height = 2.0f;
            ap.maxAcceleration = 8.0f;
            ap.maxSpeed = 3.5f;
            ap.collisionQueryRange = ap.radius * 12.0f;
            ap.pathOptimizationRange = ap.radius * 30.0f;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
            ap.obstacleAvoidanceType = 3;
            ap.separationWeight = 2.0f;
            ids.push_back(crowd->addAgent(&start.x, &ap));
            positions.push_back(start);
        }
        for (int id : ids) Retarget(id);
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }
    void Retarget(int id) {
        const Vec3 g = scenario.goals[nextGoal++ % scenario.goals.size()];
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef ref = 0;
        float p[3];
        crowd->getNavMeshQuery()->findNearestPoly(&g.x, ext, crowd->getFilter(0), &ref, p);
        crowd->requestMoveTarget(id, ref, p);
    }
    void Frame() {
        crowd->update(::Frame, nullptr);
        for (size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            positions[i] = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
            // Arrived: the end corner is within the stopping distance (or no corner is left).
            bool arrived = ag->ncorners == 0;
            if (!arrived && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
                float d = 0.0f;
                const float* prev = ag->npos;
                for (int c = 0; c < ag->ncorners; ++c) {
                    d += dtVdist(prev, &ag->cornerVerts[c * 3]);
                    prev = &ag->cornerVerts[c * 3];
                }
                arrived = d <= 0.5f;
            }
            if (arrived) Retarget(ids[i]);
        }
    }
};

const Scenario& ScenarioFor(int agents) {
    static std::unique_ptr<NavMesh> mesh = NavMesh::Load(CityFile());
    static Scenario s28 = MakeScenario(*mesh, 28), s280 = MakeScenario(*mesh, 280);
    return agents == 28 ? s28 : s280;
}

template <class Crowd>
void RunCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Crowd crowd(ScenarioFor(n));
    for (int i = 0; i < WarmUpFrames; ++i) crowd.Frame();
    for (auto _ : state) crowd.Frame();
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CrowdOurs(benchmark::State& state) { RunCrowd<OurCrowd>(state); }
void BM_CrowdRawDetour(benchmark::State& state) { RunCrowd<RawCrowd>(state); }

void BM_CityMeshLoad(benchmark::State& state) {
    const std::string& path = CityFile();
    for (auto _ : state) {
        auto mesh = NavMesh::Load(path);
        if (!mesh) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(mesh.get());
    }
}

// The spawner's search: the nearest pavement point within 145 m (range at quality 2 plus 35 m) of a
// random point in that range, as done up to 8 times per spawn check.
void BM_SpawnSample(benchmark::State& state) {
    auto mesh = NavMesh::Load(CityFile());
    Random r(7);
    for (auto _ : state) {
        const Vec3 p = r.InsideUnitSphere() * 145.0f;
        benchmark::DoNotOptimize(mesh->SamplePosition(p, 145.0f, NavAreaBit(NavAreaWalkable)));
    }
}

// Carving a parked car into the city mesh and taking it out again (the tiles under it rebuilt twice).
void BM_CarveCar(benchmark::State& state) {
    auto mesh = NavMesh::Load(CityFile());
    for (auto _ : state) {
        const NavObstacleId id = mesh->AddBoxObstacle(Vec3(4.5f, 0.9f, 0.0f), Vec3(1.0f, 0.75f, 2.25f), 30.0f);
        mesh->UpdateObstacles();
        mesh->RemoveObstacle(id);
        mesh->UpdateObstacles();
    }
}

}  // namespace

// Interleaved so both sides see the same machine state.
BENCHMARK(BM_CrowdOurs)->Arg(28)->Arg(280)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CrowdRawDetour)->Arg(28)->Arg(280)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityMeshLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SpawnSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarveCar)->Unit(benchmark::kMicrosecond);
