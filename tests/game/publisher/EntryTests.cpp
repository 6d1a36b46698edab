// The entry object: its scene loader behind the loading page, and the more-games button.
#include "PublisherFixture.h"

#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"
#include "game/publisher/SceneComponent.h"

#include <chrono>
#include <thread>

namespace {

using PublisherTest::PublisherWorld;

using Entry = PublisherWorld;

// The page shows while the scene loads (at least the loader's minimum frames) and hides when it is done;
// the object to keep survives the scene change.
TEST_F(Entry, TheNextSceneLoadsBehindTheLoadingPage) {
    Engine::SceneRegistry::Register("PublisherTestGame", 41, [](Engine::Scene& s) { s.CreateObject("GameThing"); });
    Kovra::SceneComponent* loader = Kovra::GameEntry::Scene.Get();
    ASSERT_NE(loader, nullptr);
    Engine::GameObject& page = world->CreateObject("pag_Advise", &Kovra::GameEntry::Scene->Owner());
    page.SetActive(false);
    Engine::GameObject& keep = world->CreateObject("mysdk");
    Engine::Handle<Engine::GameObject> keepHandle(keep);
    loader->pag_Advise = &page;
    loader->mysdk = &keep;
    world->DontDestroyOnLoad(Kovra::GameEntry::Scene->Owner().Root());

    ASSERT_TRUE(loader->LoadSceneAsync(41));
    EXPECT_TRUE(loader->IsID);
    EXPECT_TRUE(page.ActiveSelf());
    int frames = 0;
    while (loader->Loading() && frames < 100) {
        EXPECT_TRUE(page.ActiveSelf());
        Step();
        ++frames;
    }
    EXPECT_GE(frames, Engine::SceneLoader::Of(*world).minimumFrames);
    EXPECT_FALSE(page.ActiveSelf());
    EXPECT_EQ(world->ActiveScene().Name(), "PublisherTestGame");
    EXPECT_NE(world->FindByName("GameThing"), nullptr);
    EXPECT_TRUE(keepHandle);

    Engine::LogCapture log;
    EXPECT_FALSE(loader->LoadSceneAsync("NoSuchScene"));
    EXPECT_FALSE(loader->IsID);
    EXPECT_FALSE(page.ActiveSelf());
    EXPECT_GT(log.Count(Engine::LogLevel::Error), 0);
}

// The more-games button shows on the OPPO channel only.
TEST_F(Entry, TheMoreGamesButtonShowsOnOppoOnly) {
    for (int channel : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(channel);
        Kovra::PlatformMessage::mChannel = channel;
        Engine::GameObject& o = world->CreateObject("Ads");
        auto& manager = o.AddComponent<Kovra::ADParam::Admanager>();
        Engine::GameObject& button = world->CreateObject("moreBtn");
        manager.moreBtn = &button;
        world->FlushCreations();
        Step();
        EXPECT_EQ(button.ActiveSelf(), channel == 1);
    }
}

// The switch fetch goes out only to an https address of the deployment; a failed fetch is logged with
// the client's error and leaves the switch off.
TEST_F(Entry, TheSwitchFetchNeedsAnHttpsAddressAndAFailureLeavesTheSwitchOff) {
    struct Case {
        const char* deployment;
        const char* line;
        bool sent;
    };
    const std::vector<Case> cases = {
        {R"({})", "Switch file not fetched: no switchFile address", false},
        {R"({"urls": {"switchFile": "http://127.0.0.1:1/switch.json"}})", "the switchFile address is not https", false},
        {R"({"urls": {"switchFile": "https://127.0.0.1:1/switch.json"}})", "Error While Sending: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deployment);
        Engine::LogCapture log;
        Engine::DeploymentSettings::Instance().LoadText(c.deployment, "test deployment");
        Kovra::PlatformMessage::mNetSwitch = true;
        Kovra::GameEntry::Build(*world);
        world->FlushCreations();
        Step();
        // Without a usable address nothing goes out. A fetch that went out may already have been answered
        // within this step (a refused connection answers at once): its warning below says it was sent.
        if (!c.sent) {
            EXPECT_FALSE(Kovra::GameEntry::switchFetchPending);
        }
        // A loaded machine may take a while to run the worker at all.
        for (int i = 0; i < 3000 && Kovra::GameEntry::switchFetchPending; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Step();
        }
        EXPECT_FALSE(Kovra::GameEntry::switchFetchPending);
        EXPECT_FALSE(Kovra::PlatformMessage::mNetSwitch);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.line));
    }
    Engine::DeploymentSettings::Instance().Clear();
}

}  // namespace
