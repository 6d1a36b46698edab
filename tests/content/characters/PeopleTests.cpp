// The city's people in the real city: where they stand when it starts, and a fleeing person's random
// sprints waiting for their paths.
#include "content/ContentRegistry.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "content/city/CitySceneBuilder.h"
#include "content/scenes/CityPeople.h"

#include "game/ai/AITransitions.h"
#include "game/ai/AggressionTracker.h"
#include "game/ai/FleeAIModule.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/ShotAIModule.h"
#include "game/core/Health.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/player/ShotController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/SceneLoader.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

// Checks how the city's people behave in the full city scene: strolling, fleeing, crossing
// streets, shooting and dropping guns. City loads the scene, and the tests then place people of
// their own or watch the spawned ones, tick the world and read the state of AI modules, walker and
// navigation agent. AITransitions is the way in: it holds the modules and the walker, and tests
// switch modules or set their fields through it before ticking on. No input is given, so the hero
// serves as a fixed point to measure from.
constexpr float Frame = 1.0f / 60.0f;

struct City {
    Engine::World world{5};
    Engine::GameObject* hero = nullptr;
    // The scene is loaded by name, so its content has to be registered first. One tick runs before
    // a test gets the city.
    City() {
        Content::RegisterAllContent(world);
        Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
        hero = world.FindWithTag(App::Tags::Player);
        world.Tick(Frame);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(Frame);
    }
};

}  // namespace

TEST(People, TheSpawnedPeopleWalkAboutOnThePavementsNearTheHero) {
    City city;
    ASSERT_NE(city.hero, nullptr);
    // 2 s at one person every 0.4 s make room for five placements, one more than the four expected
    // below.
    city.Run(120);  // two seconds: the spawner places one person every 0.4 s
    const Content::Scenes::CityPopulationDef def;
    const auto* nav = city.world.GetSystem<Engine::NavigationWorld>();
    ASSERT_NE(nav, nullptr);
    int walking = 0;
    for (Engine::GameObject* person : city.world.FindGameObjectsWithTag(App::Tags::Enemy)) {
        const auto* t = person->GetComponentInChildren<App::AI::AITransitions>(true);
        // Others may carry the enemy tag as well; just those whose enabled module is the free walk
        // are counted and measured. Comparing through string_view compares the text of the name.
        if (!t || std::string_view(t->EnabledModuleName()) != "FreeWalkAIModule") continue;
        ++walking;
        const Engine::Vec3 at = person->GetTransform().Position();
        const Engine::Vec3 hero = city.hero->GetTransform().Position();
        // Height is left out. The extra 5 m cover what a person may have walked since being
        // placed.
        EXPECT_LT(glm::length(Engine::Vec3(at.x - hero.x, 0.0f, at.z - hero.z)), def.placeRadius + 5.0f);
        const Engine::NavMeshHit hit = nav->SamplePosition(at, 1.0f);
        EXPECT_TRUE(hit.hit) << person->Name() << " stands on the walkable mesh";
    }
    // The pedestrian spawner's four of quality 0 (the test's store holds no level), placed one every
    // 0.4 s within 25 m.
    EXPECT_GE(walking, 4);
}

TEST(People, AFleeingPersonSprintingToRandomPointsOrdersTheNextOnlyOnceTheLastHasSetOff) {
    City city;
    ASSERT_NE(city.hero, nullptr);
    // 42..47 m from the hero (beyond 40 m, inside the clearing distance of 49 m): his walker updates every
    // 30th frame, so a new path waits for it to set off.
    const Engine::Vec3 heroAt = city.hero->GetTransform().Position();
    const std::vector<Engine::Vec3> points = Content::Scenes::PavementPoints(city.world, 1, heroAt, 47.0f, 42.0f);
    ASSERT_EQ(points.size(), 1u);
    Engine::GameObject* person = Content::Scenes::PlacePerson(city.world, "Characters/Civilian", points[0]);
    ASSERT_NE(person, nullptr);
    auto* t = person->GetComponentInChildren<App::AI::AITransitions>(true);
    App::AI::FleeAIModule* flee = t->fleeAIModule.Get();
    App::AI::NavmeshWalker* walker = t->walker.Get();
    auto* agent = person->GetComponent<Engine::NavMeshAgent>();
    ASSERT_TRUE(flee && walker && agent);
    // Forty frames are more than one walker interval of 30, so he has been updated at the
    // long-range pace before the test takes over.
    city.Run(40);
    // With the other modules off, the flee module alone gives the walker its orders.
    t->DisableAllModules(true, true);
    flee->SetEnabled(true);
    // As after a stall: the module's own sprint to a random point instead of the straight run.
    walker->GoRandom(flee, App::AI::NavmeshWalkerSpeed::RunFast);
    // Read after the order above, so that only later sprints count as a change.
    int runs = flee->RandomRuns();
    int setOffs = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Sampled before the tick, since a sprint ordered during the tick would itself look like
        // waiting afterwards. Waiting means that the path is still being computed, or that it is
        // there but the agent stands still in the random walk state.
        const bool waiting = agent->PathPending() || (agent->HasPath() && agent->IsStopped() &&
                                                      walker->State() == App::AI::NavmeshWalkerState::RandomWalk);
        city.Run(1);
        ASSERT_TRUE(flee->Enabled());
        if (flee->RandomRuns() != runs) {
            EXPECT_FALSE(waiting) << "frame " << frame << ": a new sprint while the last was still to set off";
            runs = flee->RandomRuns();
        }
        // Adds up frames on which he has a path and is not stopped, not separate departures; one
        // such frame is enough for the check below.
        setOffs += agent->HasPath() && !agent->IsStopped() ? 1 : 0;
    }
    EXPECT_GT(setOffs, 0) << "the sprints do get under way";
    // 240 / 30 = 8 walker updates fit into the loop; the ninth allows for a sprint counted outside
    // it.
    EXPECT_LE(flee->RandomRuns(), 240 / 30 + 1) << "at most one new sprint per walker update";
}

TEST(People, AWalkToTheOtherSideOfTheStreetNearAZebraCrossingGoesOverTheCrossing) {
    City city;
    const auto* nav = city.world.GetSystem<Engine::NavigationWorld>();
    ASSERT_NE(nav, nullptr);
    int checked = 0;
    for (const Content::City::Surface& s : Content::City::DefaultCity().surfaces) {
        // Stops measuring after three crossings. Only those with usable end points raise the
        // count, so a skipped one is replaced by the next.
        if (s.kind != Content::City::SurfaceKind::Crossing || checked >= 3) continue;
        // The crossing's two short edges lie at the kerbs; 1.5 m beyond each, and 4 m along the street,
        // stand two people on opposite pavements.
        Engine::Vec3 e[4];
        for (int i = 0; i < 4; ++i) e[i] = s.corners[i];
        // The corners are taken in order round the edge. With (0,0), (4,0), (4,10), (0,10) in x
        // and z, the first edge is 4 m and the second 10 m, so a = (2,0) and b = (2,10) are the
        // middles of the short edges.
        const bool firstShort = glm::length(e[1] - e[0]) < glm::length(e[2] - e[1]);
        const Engine::Vec3 a = firstShort ? (e[0] + e[1]) * 0.5f : (e[1] + e[2]) * 0.5f;
        const Engine::Vec3 b = firstShort ? (e[2] + e[3]) * 0.5f : (e[3] + e[0]) * 0.5f;
        const Engine::Vec3 across = Engine::SafeNormalize(b - a, Engine::WorldForward());
        // A quarter turn of the crossing direction in the ground plane. In the example above
        // across is (0,1) and along (1,0), giving from = (6,-1.5) and to = (6,11.5).
        const Engine::Vec3 along(across.z, 0.0f, -across.x);
        const Engine::Vec3 from = a - across * 1.5f + along * 4.0f, to = b + across * 1.5f + along * 4.0f;
        const Engine::NavMeshHit start = nav->SamplePosition(from, 1.0f), end = nav->SamplePosition(to, 1.0f);
        // Both people must stand on pavement. Where a point misses the mesh or lands on another
        // kind of area, the crossing proves nothing and is passed over.
        if (!start.hit || !end.hit || start.area != Content::City::AreaWalkable ||
            end.area != Content::City::AreaWalkable)
            continue;
        const Engine::NavMeshPath path = nav->CalculatePath(start.position, end.position);
        ASSERT_FALSE(path.corners.empty());
        // Along the path, no metre of the road (area 3) itself: the road is crossed on the zebra.
        int onRoad = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) {
            const Engine::Vec3 p0 = path.corners[i - 1], p1 = path.corners[i];
            // Keeps samples at most 0.5 m apart: a 2 m leg gets 5 steps of 0.4 m. The added 1 also
            // keeps the divisor above zero when two corners coincide.
            const int steps = static_cast<int>(glm::length(p1 - p0) / 0.5f) + 1;
            for (int k = 0; k <= steps; ++k) {
                const Engine::NavMeshHit h =
                    nav->SamplePosition(p0 + (p1 - p0) * (static_cast<float>(k) / steps), 0.3f);
                onRoad += h.hit && h.area == Content::City::AreaRoad ? 1 : 0;
            }
        }
        SCOPED_TRACE(testing::Message() << "crossing at " << a.x << " " << a.z);
        EXPECT_EQ(onRoad, 0);
        // Both points lie 4 m to the side of the zebra, so a path as short as the straight line
        // would have cut across the road.
        EXPECT_GT(path.Length(), glm::length(end.position - start.position)) << "a detour to the crossing";
        ++checked;
    }
    // Without this the test would pass even if no crossing had been measured.
    EXPECT_GT(checked, 0);
}

TEST(People, AnArmedGangsterFollowsWithTheGunDrawnBeyond15mAndFromThereFiresOncePerSecond) {
    City city;
    ASSERT_NE(city.hero, nullptr);
    const Engine::Vec3 heroAt = city.hero->GetTransform().Position();
    Engine::GameObject* gangster =
        Content::Scenes::PlacePerson(city.world, "Characters/Gangster", heroAt + Engine::Vec3(17.0f, 0.0f, 0.0f));
    ASSERT_NE(gangster, nullptr);
    auto* t = gangster->GetComponentInChildren<App::AI::AITransitions>(true);
    App::AI::ShotAIModule* shot = t->shotAIModule.Get();
    App::AI::AggressionTracker* memory = t->aggressionTracker.Get();
    ASSERT_TRUE(shot && memory);
    // With a semi-automatic gun each shot needs its own press, which makes the press count a count
    // of shots.
    shot->gunType = App::GunType::Pistol;  // semi-automatic
    t->temperament = App::AI::AITemperament::Brave;
    const float now = city.world.GetTime().GameTime();
    memory->lastAgressionTime = memory->lastShotTime = now;  // shot at a moment ago
    // Minus one stands for no shot yet; it keeps the loop going for up to 12 s and fails the
    // assertion after it.
    int firstPress = -1;
    for (int frame = 0; frame < 60 * 12 && firstPress < 0; ++frame) {
        city.Run(1);
        const float distance = glm::length(gangster->GetTransform().Position() - city.hero->GetTransform().Position());
        // The distance is measured after the tick, so a press made in that same tick is already
        // included in the count checked here.
        if (distance > App::AI::ShotAIModule::ShootableDistance) {
            ASSERT_EQ(shot->Presses(), 0) << "no shot from " << distance << " m";
            // The gun and the walker are checked only once the shot module is on; until then he
            // may still be in another one.
            if (shot->Enabled()) {
                EXPECT_TRUE(t->shotController->Running()) << "the gun is drawn while he closes in";
                EXPECT_EQ(t->walker->State(), App::AI::NavmeshWalkerState::FollowTarget);
            }
        }
        if (shot->Presses() > 0) firstPress = frame;
    }
    ASSERT_GE(firstPress, 0) << "he never fired";
    EXPECT_EQ(t->walker->State(), App::AI::NavmeshWalkerState::Stay) << "he stands to fire";
    const int presses = shot->Presses();
    // Counted from the first press, the next fall due after 60, 120 and 180 frames. 179 frames
    // hold two of them, and the 2 frames after that reach 181 and take in the third.
    city.Run(60 * 3 - 1);  // just under 3 s later: three more presses, one per second
    EXPECT_EQ(shot->Presses() - presses, 2);
    city.Run(2);
    EXPECT_EQ(shot->Presses() - presses, 3);
}

TEST(People, DeadGangstersDropTheirGunsBesideThemAndDeadUnarmedCiviliansNothing) {
    City city;
    ASSERT_NE(city.hero, nullptr);
    const Engine::Vec3 heroAt = city.hero->GetTransform().Position();
    auto gunLoads = [&] { return city.world.FindGameObjectsWithTag(App::Tags::GunLoad).size(); };
    // The city may hold gun pickups already, so drops are judged by the change in the count.
    const size_t before = gunLoads();
    // Unarmed civilians first: nothing at all.
    std::vector<Engine::GameObject*> civilians;
    for (int i = 0; i < 4; ++i)
        if (Engine::GameObject* c = Content::Scenes::PlacePerson(city.world, "Characters/Civilian",
                                                                 heroAt + Engine::Vec3(-6.0f - 2.0f * i, 0.0f, 0.0f)))
            civilians.push_back(c);
    ASSERT_EQ(civilians.size(), 4u);
    for (Engine::GameObject* c : civilians) c->GetComponent<App::Util::Health>()->Kill();
    // Two ticks pass before counting, so a pickup that appeared slightly after the death would be
    // noticed too.
    city.Run(2);
    EXPECT_EQ(gunLoads(), before);
    // Gangsters, reset as a pool hands them out (each draws one of his guns); two in five of them leave it.
    int armed = 0, dropped = 0;
    constexpr int Gangsters = 10;
    for (int i = 0; i < Gangsters; ++i) {
        Engine::GameObject* g = city.world.Instantiate("Characters/Gangster");
        ASSERT_NE(g, nullptr);
        // The reset comes before the gun type is read, because it is what deals him his gun.
        g->GetComponent<App::Spawn::Resetor>()->ResetStates();
        Content::Scenes::StartWalking(*g, heroAt + Engine::Vec3(6.0f + 2.0f * i, 0.0f, 0.0f), 0.0f);
        const auto* t = g->GetComponentInChildren<App::AI::AITransitions>(true);
        armed += t->shotAIModule->gunType != App::GunType::Unknown ? 1 : 0;
        const size_t n = gunLoads();
        g->GetComponent<App::Util::Health>()->Kill();
        // No tick lies between the kill and this count, so the drop has to happen within the kill
        // itself.
        if (gunLoads() > n) {
            ++dropped;
            // 0.4 m along the world's -x axis of where he fell.
            Engine::GameObject* load = city.world.FindGameObjectsWithTag(App::Tags::GunLoad).back();
            const Engine::Vec3 d = load->GetTransform().Position() - g->GetTransform().Position();
            EXPECT_NEAR(d.x, -0.4f, 0.05f);
            EXPECT_NEAR(d.z, 0.0f, 0.05f);
        }
    }
    EXPECT_EQ(armed, Gangsters) << "every gangster carries a gun";
    // Two in five of ten gangsters is four on average. The bounds accept one to nine, ruling out
    // only that none or all of them drop a gun.
    EXPECT_GT(dropped, 0);
    EXPECT_LT(dropped, Gangsters);
}
