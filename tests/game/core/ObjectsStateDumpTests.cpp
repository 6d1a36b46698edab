// The dump's "objects/..." entries: characters and vehicles of the scene and what was spawned after it
// loaded, each with its template, position, real velocity and health; repeated names stay apart.
#include "game/core/ObjectsStateDump.h"

#include "game/core/Health.h"
#include "game/core/Tags.h"

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Engine;

TEST(ObjectsStateDump, ListsCharactersVehiclesAndSpawnsWithTheirRealVelocity) {
    Tag::Define(App::Tags::Enemy);
    Tag::Define(App::Tags::Vehicle);
    World world;
    world.Templates().Register("Test/Walker", [](GameObject& root) {
        root.SetTag(App::Tags::Enemy);
        root.AddComponent<App::Util::Health>().maxHealth = 80.0f;
    });
    // Has no tag and no health, so being spawned after the load is the only reason for it to be
    // listed.
    world.Templates().Register("Test/Box", [](GameObject&) {});
    // Installed before the scene loads, so that it is in place when the walker is created during
    // loading.
    App::ObjectsStateDump::Install(world);
    world.LoadScene("Test", -1, [](Scene& scene) {
        scene.CreateObject("Car").SetTag(App::Tags::Vehicle);
        scene.CreateObject("Bench");  // scenery: not listed
        // Spawned while the scene is still loading, so it is the Enemy tag that gets it listed.
        scene.GetWorld().Instantiate("Test/Walker", Vec3(1, 0, 0), QuatIdentity());
    });
    GameObject* a = world.Instantiate("Test/Box", Vec3(0.0f), QuatIdentity());
    GameObject* b = world.Instantiate("Test/Box", Vec3(5.0f, 0.0f, 0.0f), QuatIdentity());
    ASSERT_TRUE(a && b);
    // Gives both boxes an earlier position for the next tick to be measured against.
    world.Tick(0.1f);
    // Moved through the transform, with no physics body to ask, so the velocity must come from the
    // change in position.
    b->GetTransform().SetPosition(Vec3(5.0f, 0.0f, 2.0f));
    world.Tick(0.1f);

    const auto dump = nlohmann::json::parse(WriteStateDump(world));
    const auto& objects = dump.at("objects");
    EXPECT_TRUE(objects.contains("Car"));
    EXPECT_FALSE(objects.contains("Bench"));
    EXPECT_EQ(objects.at("Walker").at("template"), "Test/Walker") << "a character placed at load";
    EXPECT_EQ(objects.at("Walker").at("health"), 80.0);
    EXPECT_EQ(objects.at("Box").at("template"), "Test/Box");
    // Both spawns are called Box, so the second one gets a suffix. Asserted because at() throws on
    // a missing key.
    ASSERT_TRUE(objects.contains("Box#2")) << objects.dump();
    EXPECT_NEAR(objects.at("Box#2").at("velocity")[2].get<double>(), 20.0, 1e-3) << "2 m in 0.1 s";
    EXPECT_NEAR(objects.at("Box").at("velocity")[2].get<double>(), 0.0, 1e-9);
    EXPECT_FALSE(objects.at("Box").contains("health"));

    b->SetActive(false);  // out of play: not listed
    // The first dump is already text and cannot change, so a new one is written.
    const auto later = nlohmann::json::parse(WriteStateDump(world));
    EXPECT_FALSE(later.at("objects").contains("Box#2"));
}
