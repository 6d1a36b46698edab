/*
 * Runs the scene registry and a world's scene loader through immediate loads, queued loads with
 * progress, and the question of what outlives a scene change. The fixture registers two small
 * scenes whose builders count their runs; the tests load them by name or build position. An
 * asynchronous load advances only as the world ticks, so those tests tick it frame by frame and
 * look at the operation in between. The registry is reached through static calls and belongs to no
 * world, so TearDown has to take the names out again before the next test.
 */
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::SceneLoader;
using Engine::SceneRegistry;

namespace {

// Scenes of these tests carry a prefix so that they never meet the game's own.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // The builders capture the fixture to count their runs, so these entries must not outlive
        // it; TearDown removes them while the fixture still exists.
        SceneRegistry::Register("T.Menu", 901, [this](Engine::Scene& s) {
            ++menuBuilds;
            s.CreateObject("menu object");
        });
        SceneRegistry::Register("T.City", 902, [this](Engine::Scene& s) {
            ++cityBuilds;
            s.CreateObject("city object");
        });
    }
    void TearDown() override {
        // The list also holds names that only some tests register, so Unregister has to accept a
        // name that is not there.
        for (const char* n : {"T.Menu", "T.City", "T.Prepared", "T.Other"}) SceneRegistry::Unregister(n);
    }
    Engine::World world;
    int menuBuilds = 0;
    int cityBuilds = 0;
};

// The loading routine of a loading screen: starts the load and copies its progress once a frame.
struct LoadingBar : Engine::Component {
    // Load reads this once as it begins, so it must be set after AddComponent and before the tick
    // that runs OnStart.
    std::string target;
    // Shared, because the component dies with its scene when the load finishes, while the test
    // still wants to read the values afterwards.
    std::shared_ptr<std::vector<float>> seen = std::make_shared<std::vector<float>>();
    std::shared_ptr<bool> doneLogged = std::make_shared<bool>(false);
    void OnStart() override { StartRoutine(Load()); }
    Engine::Routine Load() {
        auto op = SceneLoader::Of(GetWorld()).LoadSceneAsync(target);
        // Copies held by the routine itself, so that its writes do not go through the component's
        // fields.
        auto seenHere = seen;
        auto done = doneLogged;
        // An unknown scene gives a null operation; the loop is then skipped and the flag is set at
        // once.
        while (op && !op->IsDone()) {
            co_await Engine::WaitFrame{};
            // Read after the wait, so the first value is already that of a load one frame under
            // way.
            seenHere->push_back(op->Progress());
        }
        *done = true;
    }
};

}  // namespace

TEST_F(SceneLoading, RegistryFindsByNameAndBuildPosition) {
    ASSERT_NE(SceneRegistry::Find("T.Menu"), nullptr);
    EXPECT_EQ(SceneRegistry::Find(901)->name, "T.Menu");
    EXPECT_EQ(SceneRegistry::Find(902)->name, "T.City");
    EXPECT_EQ(SceneRegistry::Find("t.menu"), nullptr);  // exact names
    EXPECT_EQ(SceneRegistry::Find(903), nullptr);
    Engine::LogCapture log;
    // The older scene stays registered under its name but loses its position, which then reads -1.
    SceneRegistry::Register("T.Other", 901, nullptr);  // takes the position over
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "takes build position 901"));
    EXPECT_EQ(SceneRegistry::Find(901)->name, "T.Other");
    EXPECT_EQ(SceneRegistry::Find("T.Menu")->buildIndex, -1);
    SceneRegistry::Unregister("T.Other");
    // The position stays empty; it does not fall back to T.Menu, which held it before.
    EXPECT_EQ(SceneRegistry::Find(901), nullptr);
}

TEST_F(SceneLoading, SynchronousLoadByNameAndPosition) {
    auto& loader = SceneLoader::Of(world);
    int loaded = 0;
    auto c = loader.Loaded.Connect([&](Engine::Scene&) { ++loaded; });
    ASSERT_TRUE(loader.LoadScene("T.Menu"));
    EXPECT_EQ(loader.ActiveSceneName(), "T.Menu");
    EXPECT_EQ(loader.ActiveSceneBuildIndex(), 901);
    ASSERT_TRUE(loader.LoadScene(902));
    EXPECT_EQ(loader.ActiveSceneName(), "T.City");
    // The old scene's objects are gone as soon as LoadScene returns, with no tick in between.
    EXPECT_EQ(world.FindByName("menu object"), nullptr);
    EXPECT_NE(world.FindByName("city object"), nullptr);
    EXPECT_EQ(loaded, 2);
    Engine::LogCapture log;
    // Each failed load logs one error and leaves the active scene as it was.
    EXPECT_FALSE(loader.LoadScene("Nowhere"));
    EXPECT_FALSE(loader.LoadScene(77));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_EQ(loader.ActiveSceneName(), "T.City");
}

TEST_F(SceneLoading, AsynchronousLoadReportsRisingProgressThenDone) {
    auto& loader = SceneLoader::Of(world);
    loader.LoadScene("T.Menu");
    auto bar = std::make_shared<std::vector<float>>();
    auto doneFlag = std::make_shared<bool>(false);
    {
        // The references end with this block, because the load destroys the object; only the two
        // shared pointers are carried out of it.
        auto& obj = world.CreateObject("loading screen");
        auto& c = obj.AddComponent<LoadingBar>();
        c.target = "T.City";
        bar = c.seen;
        doneFlag = c.doneLogged;
    }
    world.Tick(0.02f);  // the routine starts the load
    ASSERT_TRUE(loader.Loading());
    // The limit of 10 frames keeps a load that never finishes from hanging the test. Until the
    // switch, the old scene must remain the active one.
    for (int frame = 0; frame < 10 && loader.Loading(); ++frame) {
        EXPECT_EQ(loader.ActiveSceneName(), "T.Menu");
        world.Tick(0.02f);
    }
    EXPECT_FALSE(loader.Loading());
    EXPECT_EQ(loader.ActiveSceneName(), "T.City");
    EXPECT_EQ(cityBuilds, 1);
    // The bar saw the preparation move below 1, each value higher than the last.
    ASSERT_GE(bar->size(), 2u);
    for (size_t i = 1; i < bar->size(); ++i) EXPECT_GT((*bar)[i], (*bar)[i - 1]);
    // The routine is destroyed with its scene at activation, so it never gets to record the final
    // 1.
    EXPECT_LT(bar->back(), 1.0f);
    EXPECT_GT(bar->front(), 0.0f);
    // The routine belonged to the old scene and ended with it.
    EXPECT_FALSE(*doneFlag);
}

TEST_F(SceneLoading, PreparationStepsRunOneAFrameAndActivationCanWait) {
    std::vector<int> ran;
    Engine::SceneDefinition def;
    def.name = "T.Prepared";
    def.buildIndex = 903;
    def.builder = [](Engine::Scene& s) { s.CreateObject("prepared object"); };
    // Each step captures its own i by value, so the order of the numbers in ran shows the order of
    // the steps.
    for (int i = 0; i < 4; ++i) def.preparation.push_back([&ran, i] { ran.push_back(i); });
    SceneRegistry::Register(std::move(def));

    auto& loader = SceneLoader::Of(world);
    auto op = loader.LoadSceneAsync(903);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->SceneName(), "T.Prepared");
    // Set before the first tick, so the load cannot activate by itself once its steps are through.
    op->allowSceneActivation = false;
    int completed = 0, loaded = 0;
    auto c1 = op->Completed.Connect([&](Engine::Scene& s) {
        ++completed;
        EXPECT_EQ(s.Name(), "T.Prepared");
        EXPECT_NE(world.FindByName("prepared object"), nullptr);  // after the creation calls
    });
    auto c2 = loader.Loaded.Connect([&](Engine::Scene&) { ++loaded; });

    // Preparation fills the range up to 0.9, and four steps share it evenly: 0.9 / 4 = 0.225 a
    // frame. The rest up to 1 belongs to activation.
    const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f};
    for (int frame = 0; frame < 4; ++frame) {
        world.Tick(0.02f);
        EXPECT_EQ(ran.size(), static_cast<size_t>(frame + 1));
        EXPECT_NEAR(op->Progress(), expected[frame], 1e-5f);
        EXPECT_FALSE(op->IsDone());
    }
    for (int frame = 0; frame < 3; ++frame) world.Tick(0.02f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);  // held until activation is allowed
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(completed, 0);
    op->allowSceneActivation = true;
    // One tick is enough here, since the preparation is done and only activation was held back.
    world.Tick(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(loader.ActiveSceneName(), "T.Prepared");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SceneLoading, PersistentObjectsSurviveAndSceneObjectsGo) {
    auto& loader = SceneLoader::Of(world);
    loader.LoadScene("T.Menu");
    auto& keeper = world.CreateObject("ADSDK");
    world.DontDestroyOnLoad(keeper);
    // Handles turn false when their object is destroyed, so they can be tested after the load,
    // where a plain reference could dangle.
    Engine::Handle<Engine::GameObject> kept(keeper);
    Engine::Handle<Engine::GameObject> menuObject(world.FindByName("menu object"));
    ASSERT_TRUE(menuObject);
    auto op = loader.LoadSceneAsync("T.City");
    while (!op->IsDone()) world.Tick(0.02f);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(menuObject);
    EXPECT_NE(world.FindByName("ADSDK"), nullptr);
}

TEST_F(SceneLoading, AsynchronousLoadsRunInTurn) {
    auto& loader = SceneLoader::Of(world);
    std::vector<std::string> order;
    auto c = loader.Loaded.Connect([&](Engine::Scene& s) { order.push_back(s.Name()); });
    auto a = loader.LoadSceneAsync("T.City");
    auto b = loader.LoadSceneAsync(901);
    // Both loads are queued before the first tick. Loading() has to stay true between the first
    // and the second, or this loop would leave with b unfinished.
    for (int i = 0; i < 20 && loader.Loading(); ++i) world.Tick(0.02f);
    EXPECT_TRUE(a->IsDone());
    EXPECT_TRUE(b->IsDone());
    EXPECT_EQ(order, (std::vector<std::string>{"T.City", "T.Menu"}));
    Engine::LogCapture log;
    // An unknown scene is refused at the call: a null operation and a logged error, with nothing
    // queued to wait for.
    EXPECT_EQ(loader.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Nowhere"));
}
