// The city's people in the real city: where they stand when it starts, and a fleeing person's random
// sprints waiting for their paths.
#include "content/ContentRegistry.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "content/city/CitySceneBuilder.h"
#include "content/scenes/CityPeople.h"

#include "game/ai/AITransitions.h"
#include "game/ai/FleeAIModule.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/SceneLoader.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct City {
    Engine::World world{5};
    Engine::GameObject* hero = nullptr;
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

TEST(People, AtLoadAFewDozenWalkAboutOnThePavementsNearTheHero) {
    City city;
    ASSERT_NE(city.hero, nullptr);
    city.Run(60);
    const Content::Scenes::CityPopulationDef def;
    const auto* nav = city.world.GetSystem<Engine::NavigationWorld>();
    ASSERT_NE(nav, nullptr);
    int walking = 0;
    for (Engine::GameObject* person : city.world.FindGameObjectsWithTag(App::Tags::Enemy)) {
        const auto* t = person->GetComponentInChildren<App::AI::AITransitions>(true);
        if (!t || std::string_view(t->EnabledModuleName()) != "FreeWalkAIModule") continue;
        ++walking;
        const Engine::Vec3 at = person->GetTransform().Position();
        const Engine::Vec3 hero = city.hero->GetTransform().Position();
        EXPECT_LT(glm::length(Engine::Vec3(at.x - hero.x, 0.0f, at.z - hero.z)), def.placeRadius + 5.0f);
        const Engine::NavMeshHit hit = nav->SamplePosition(at, 1.0f);
        EXPECT_TRUE(hit.hit) << person->Name() << " stands on the walkable mesh";
    }
    EXPECT_GE(walking, def.placedAtLoad);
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
    city.Run(40);
    t->DisableAllModules(true, true);
    flee->SetEnabled(true);
    // As after a stall: the module's own sprint to a random point instead of the straight run.
    walker->GoRandom(flee, App::AI::NavmeshWalkerSpeed::RunFast);
    int runs = flee->RandomRuns();
    int setOffs = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const bool waiting = agent->PathPending() || (agent->HasPath() && agent->IsStopped() &&
                                                      walker->State() == App::AI::NavmeshWalkerState::RandomWalk);
        city.Run(1);
        ASSERT_TRUE(flee->Enabled());
        if (flee->RandomRuns() != runs) {
            EXPECT_FALSE(waiting) << "frame " << frame << ": a new sprint while the last was still to set off";
            runs = flee->RandomRuns();
        }
        setOffs += agent->HasPath() && !agent->IsStopped() ? 1 : 0;
    }
    EXPECT_GT(setOffs, 0) << "the sprints do get under way";
    EXPECT_LE(flee->RandomRuns(), 240 / 30 + 1) << "at most one new sprint per walker update";
}
