// Every registered template builds into the running city and lives ten frames without an error line.
#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"

#include <gtest/gtest.h>

namespace {

TEST(Templates, EveryRegisteredTemplateInstantiatesInTheCityAndRunsTenFramesWithoutErrors) {
    Engine::World world(3);
    Content::RegisterAllContent(world);
    ASSERT_TRUE(Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName));
    world.Tick(1.0f / 60.0f);

    const std::vector<std::string> paths = world.Templates().Paths();
    ASSERT_FALSE(paths.empty());
    Engine::LogCapture log;
    float x = -20.0f;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Side by side on the street near the start, clear of one another.
        Engine::GameObject* copy = world.Instantiate(path, Engine::Vec3(x, 0.5f, 12.0f), Engine::QuatIdentity());
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->Name().empty());
        x += 4.0f;
    }
    for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60.0f);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

}  // namespace
