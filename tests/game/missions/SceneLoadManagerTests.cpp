/*
 * Drives a scene change through the loading manager and watches the bar, the loading screen and
 * the active scene's name from frame to frame. Loading the start scene runs a builder that stores
 * pointers to the objects it makes, so withScreen must be set before Start and the pointers are
 * usable only after it. Each test then requests the target, and RunUntilTarget ticks the world
 * until the name changes, collecting the bar's values on the way.
 */
#include "game/missions/SceneLoadManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::Levels::SceneLoadManager;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A start scene with the manager, its bar and (optionally) a loading screen; the target is a second scene.
struct SceneLoading : ::testing::Test {
    void SetUp() override {
        SceneRegistry::Register("T.Start", 911, [this](Scene& s) {
            GameObject& bar = s.CreateObject("Bar");
            slider = &bar.AddComponent<Slider>();
            // The bar starts switched off, so a later active state can only come from the manager.
            bar.SetActive(false);
            loader = &s.CreateObject("SceneLoadManager").AddComponent<SceneLoadManager>();
            loader->loadingUI = slider;
            if (withScreen) {
                GameObject& screen = s.CreateObject("Screen");
                screen.SetActive(false);
                loader->LoadingGO = &screen;
            }
        });
        SceneRegistry::Register("T.Target", 912, [](Scene& s) { s.CreateObject("target object"); });
    }
    void TearDown() override {
        // The start scene's builder holds this fixture's address, so it must leave the registry
        // before the fixture is destroyed.
        SceneRegistry::Unregister("T.Start");
        SceneRegistry::Unregister("T.Target");
    }
    void Start() {
        ASSERT_TRUE(SceneLoader::Of(world).LoadScene("T.Start"));
        world.Tick(Frame);
    }
    // Frames until the target replaced the start scene; the bar's values seen on the way.
    int RunUntilTarget(std::vector<float>& values) {
        // The name is checked before the slider is read, because the slider belongs to the start
        // scene. A result of 3 means two ticks passed with the start scene still active; -1 means
        // it was still there after 60.
        for (int i = 1; i <= 60; ++i) {
            if (world.ActiveScene().Name() != "T.Start") return i;
            values.push_back(slider->Value());
            world.Tick(Frame);
        }
        return -1;
    }
    World world;
    SceneLoadManager* loader = nullptr;
    Slider* slider = nullptr;
    bool withScreen = true;
};

}  // namespace

TEST_F(SceneLoading, ByPositionAndByNameTheBarFollowsTheProgressAndTheScreenShows) {
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by position");
        // The second pass starts from the target scene, so loading the start scene again also
        // refreshes loader and slider.
        Start();
        GameObject* screen = loader->LoadingGO.Get();
        if (byName) loader->PlayLoading(std::string("T.Target"));
        else loader->PlayLoading(912);
        EXPECT_TRUE(screen->ActiveSelf());
        EXPECT_FALSE(slider->Owner().ActiveSelf());  // with a screen, the bar's own object is left alone
        std::vector<float> values;
        // More than 2 proves the load was spread over frames, and a timeout fails too.
        EXPECT_GT(RunUntilTarget(values), 2);
        EXPECT_EQ(world.ActiveScene().Name(), "T.Target");
        ASSERT_FALSE(values.empty());
        EXPECT_GT(values.back(), 0.0f);  // the bar moved before the scene changed
        for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
    }
}

TEST_F(SceneLoading, WithoutAScreenTheBarsOwnObjectShowsAndAnUnknownSceneStaysPut) {
    withScreen = false;
    Start();
    {
        LogCapture log;
        loader->PlayLoading(std::string("T.NoSuchScene"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "T.NoSuchScene"));
        world.Tick(Frame);
    }
    EXPECT_EQ(world.ActiveScene().Name(), "T.Start");
    EXPECT_FALSE(loader->Loading());
    loader->LoadGame(912);
    EXPECT_TRUE(slider->Owner().ActiveSelf());
    std::vector<float> values;
    // Here any change within the frame limit will do; only the -1 of a timeout fails.
    EXPECT_GT(RunUntilTarget(values), 0);
    EXPECT_EQ(world.ActiveScene().Name(), "T.Target");
}
