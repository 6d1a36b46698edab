// The reward UI over the desktop store peer: the revive button with and without a video, the free
// coins, the treasure chest, the result screens' native ad, the more-games button and ActionLifecycle.
#include "../publisher/PublisherFixture.h"
#include "PromptFixture.h"

#include "game/gui/Panels.h"
#include "game/gui/PanelsManager.h"
#include "game/gui/Pauser.h"
#include "game/gui/rewards/ActionLifecycle.h"
#include "game/gui/rewards/MoreBtn.h"
#include "game/gui/rewards/PauseAndShowNativeResult.h"
#include "game/gui/rewards/PromptManager.h"
#include "game/gui/rewards/ReviveBtn.h"
#include "game/gui/rewards/RewardCoinBtn.h"
#include "game/gui/rewards/Treasure.h"

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using App::GUI::PanelType;
using Engine::GameObject;
using Kovra::ADParam::ADSDK;
using PublisherTest::PublisherWorld;

namespace {

constexpr int VivoVideo = 205;  // the default peer's channel

class Rewards : public PublisherWorld {
protected:
    void SetUp() override {
        App::Tags::DefineAll();
        Kovra::PromptManager::Clear();
        Kovra::ReviveBtn::asked = Kovra::ReviveBtn::revived = 0;
        canvas = nullptr;
        money = 0;
        PublisherWorld::SetUp();
        ADSDK::payCoins = [this](int32_t coins) {
            money += coins;
            return true;
        };
    }
    void TearDown() override {
        Kovra::PromptManager::Clear();
        PublisherWorld::TearDown();
    }
    // Answers every rewarded video with `code` after 0.5 s.
    void AnswerVideosWith(const char* code) {
        Kovra::DesktopStorePeer::Reply reply;
        reply.codeJson = code;
        scenario.answers[VivoVideo] = {reply};
        UsePeer(scenario);
    }
    Engine::Scene& Scene() { return world->ActiveScene(); }
    GameObject& Canvas() {
        if (!canvas) {
            canvas = &Scene().CreateObject("Canvas");
            canvas->AddComponent<Engine::Canvas>();
        }
        return *canvas;
    }
    GameObject& ButtonObject(const char* name, GameObject* parent = nullptr) {
        GameObject& o = Scene().CreateObject(name, parent ? parent : &Canvas());
        o.AddComponent<Engine::UiRect>();
        o.AddComponent<Engine::Button>();
        return o;
    }
    static void Click(GameObject& o) { o.GetComponent<Engine::Button>()->Click(); }

    int money = 0;
    GameObject* canvas = nullptr;
};

// The death screen as the city holds it: the game and dead panels, the panel switch and the pause
// service, and the revive button on the dead panel.
class Revive : public Rewards {
protected:
    void SetUp() override {
        Rewards::SetUp();
        Build();
    }
    void Build() {
        GameObject& root = Scene().CreateObject("PanelRoot");
        Scene().CreateObject("GamePanel", &root).AddComponent<App::GUI::Panels::BasicPanel>().panelType =
            PanelType::Game;
        GameObject& dead = Scene().CreateObject("DeadPanel", &root);
        dead.AddComponent<App::GUI::Panels::BasicPanel>().panelType = PanelType::Dead;
        Scene().CreateObject("BustedPanel", &root).AddComponent<App::GUI::Panels::BasicPanel>().panelType =
            PanelType::Busted;
        Scene().CreateObject("PausePanel", &root).AddComponent<App::GUI::Panels::BasicPanel>().panelType =
            PanelType::Pause;
        manager = &Scene().CreateObject("PanelsManager").AddComponent<App::GUI::PanelsManager>();
        manager->roots.emplace_back(&root);
        pauser = &Scene().CreateObject("Pauser").AddComponent<App::Util::Pauser>();
        pauser->panelsManager = manager;
        reviveButton = &ButtonObject("ReviveBtn", &dead);
        reviveButton->AddComponent<Kovra::ReviveBtn>();
        world->FlushCreations();
    }
    // The hero died: the dead panel, time stopped (the respawner's doing).
    void Die() {
        manager->ShowPanel(PanelType::Dead);
        world->GetTime().SetTimeScale(0.0f);
        Step();
    }

    App::GUI::PanelsManager* manager = nullptr;
    App::Util::Pauser* pauser = nullptr;
    GameObject* reviveButton = nullptr;
};

}  // namespace

TEST_F(Revive, AWatchedVideoRunsTheGameAgain) {
    AddAdSdk();
    Step();
    // Paused once on the way (the pause service remembers the game panel), then killed.
    pauser->Pause();
    pauser->Resume();
    Die();
    Click(*reviveButton);
    EXPECT_EQ(SentCount(VivoVideo), 1);
    StepSeconds(0.3f);  // the peer answers after 0.5 s of real time, time stopped meanwhile
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    StepSeconds(0.4f);
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(Kovra::ReviveBtn::asked, 1u);
    EXPECT_EQ(Kovra::ReviveBtn::revived, 1u);
    // The pause service showed nothing: the respawner shows the game panel when the hero is back.
    EXPECT_TRUE(manager->CompareActivePanel(PanelType::Dead));
}

// No video (answered 0, never answered, or no device): the screen stays and time stays stopped.
TEST_F(Revive, WithoutAVideoTheScreenAndTheStopStay) {
    struct Case {
        const char* name;
        const char* code;  // nullptr: no device at all
    };
    for (const Case& c : {Case{"answered 0", "0"}, Case{"not an integer", "\"1\""}, Case{"no device", nullptr}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        scenario = Kovra::DesktopStorePeer::DefaultScenario();
        if (c.code) {
            Kovra::DesktopStorePeer::Reply reply;
            reply.codeJson = c.code;
            scenario.answers[VivoVideo] = {reply};
        } else {
            scenario.activity = false;  // the channel stays 0: no vendor is asked
        }
        SetUp();
        AddAdSdk();
        Step();
        Die();
        Click(*reviveButton);
        EXPECT_EQ(SentCount(VivoVideo), c.code ? 1 : 0);
        StepSeconds(3.0f);
        EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
        EXPECT_TRUE(manager->CompareActivePanel(PanelType::Dead));
        EXPECT_EQ(Kovra::ReviveBtn::revived, 0u);
    }
}

// Pausing over the death screen and resuming would run the game again without a video: the pause
// service leaves the death and arrest screens alone.
TEST_F(Revive, PauseAndResumeDoNotReviveForFree) {
    for (PanelType screen : {PanelType::Dead, PanelType::Busted}) {
        SCOPED_TRACE(App::GUI::PanelTypeName(screen));
        manager->ShowPanel(screen);
        world->GetTime().SetTimeScale(0.0f);
        pauser->Pause();
        EXPECT_TRUE(manager->CompareActivePanel(screen));
        EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    }
    // Elsewhere the pause works as before.
    manager->ShowPanel(PanelType::Game);
    world->GetTime().SetTimeScale(1.0f);
    pauser->Pause();
    EXPECT_TRUE(manager->CompareActivePanel(PanelType::Pause));
    EXPECT_EQ(world->GetTime().TimeScale(), App::Util::Pauser::PauseTimeScale);
}

// A video still playing when the scene goes: its late answer touches nothing.
TEST_F(Revive, AnAnswerAfterTheButtonIsGoneDoesNothing) {
    AddAdSdk();
    Step();
    Die();
    Click(*reviveButton);
    world->Destroy(reviveButton);
    StepSeconds(1.0f);
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(Kovra::ReviveBtn::revived, 0u);
}

TEST_F(Rewards, FreeCoinsOpenThePromptAndPayOnlyForAWatchedVideo) {
    world->Templates().Register(std::string(Kovra::PromptManager::TemplatePath), PromptTest::BuildTestWindow);
    PromptTest::BuildPromptScene(Scene());
    for (const char* code : {"1", "0"}) {
        SCOPED_TRACE(code);
        AnswerVideosWith(code);
        AddAdSdk();
        GameObject& b = ButtonObject("RewardCoinBtn");
        b.AddComponent<Kovra::RewardCoinBtn>();
        world->FlushCreations();
        Step();
        const int before = money;
        const uint64_t asked = ADSDK::videoRequests;
        Click(b);
        Kovra::PromptWnd* w = Kovra::PromptManager::Find("获得金币");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Content(), "是否观看广告获得1000金币");
        EXPECT_TRUE(w->HasButtons());
        EXPECT_TRUE(w->HasVideo());
        EXPECT_EQ(ADSDK::videoRequests, asked);  // nothing is asked before the player confirms
        w->ConfirmBtn->Click();
        EXPECT_FALSE(w->Shown());
        StepSeconds(1.0f);
        EXPECT_EQ(money - before, code[0] == '1' ? 1000 : 0);
        world->Destroy(&b);
        Step();
    }
}

class Chest : public Rewards {
protected:
    // The chest: a 200-unit bar with a left-anchored handle, the tap button.
    Kovra::Treasure& Build(bool assignChest = true) {
        GameObject& chest = Scene().CreateObject(Kovra::Treasure::ChestName, &Canvas());
        chest.AddComponent<Engine::UiRect>().sizeDelta = {240.0f, 130.0f};
        GameObject& bar = Scene().CreateObject("Bar", &chest);
        bar.AddComponent<Engine::UiRect>().sizeDelta = {200.0f, 18.0f};
        GameObject& handle = Scene().CreateObject("Handle", &bar);
        auto& h = handle.AddComponent<Engine::UiRect>();
        h.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        h.pivot = {0.0f, 0.5f};
        h.sizeDelta = {0.0f, 0.0f};
        open = &ButtonObject("Open", &chest);
        auto& t = chest.AddComponent<Kovra::Treasure>();
        t.slider = bar.GetComponent<Engine::UiRect>();
        t.hander = &h;
        t.open_ = open->GetComponent<Engine::Button>();
        if (assignChest) t.treasureGO = &chest;
        world->FlushCreations();
        return t;
    }
    GameObject* open = nullptr;
};

TEST_F(Chest, EachTapAddsFortyToFiftyNineAndTheBarDrainsFifteenHundredthsPerFrame) {
    AddAdSdk();
    Kovra::Treasure& t = Build();
    Step();
    EXPECT_TRUE(t.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(t.maxWidth, 140.0f);  // 0.7 x 200
    EXPECT_FLOAT_EQ(t.Width(), 0.0f);
    std::vector<int> gains;
    for (int i = 0; i < 400; ++i) {
        const float before = t.Width();
        t.Tap();
        const float gain = t.Width() - before;
        EXPECT_FLOAT_EQ(gain, std::round(gain));
        gains.push_back(static_cast<int>(std::round(gain)));
        // Drained back below the threshold without a frame passing: set by hand.
        t.hander->SetWidth(0.0f);
    }
    for (int g : gains) {
        EXPECT_GE(g, 40);
        EXPECT_LE(g, 59);
    }
    // Every whole number of the range comes up, both ends included.
    EXPECT_EQ(*std::min_element(gains.begin(), gains.end()), Kovra::Treasure::MinTapGain);
    EXPECT_EQ(*std::max_element(gains.begin(), gains.end()), Kovra::Treasure::MaxTapGain);
    EXPECT_EQ(Kovra::Treasure::MinTapGain, 40);
    EXPECT_EQ(Kovra::Treasure::MaxTapGain, 59);
    // Per frame, whatever the frame's length.
    for (float frameSeconds : {1.0f / 60.0f, 1.0f / 20.0f}) {
        t.hander->SetWidth(100.0f);
        for (int i = 0; i < 200; ++i) world->Tick(frameSeconds);
        EXPECT_NEAR(t.Width(), 100.0f - 200 * 0.15f, 0.01f);
    }
    for (int i = 0; i < 1000; ++i) Step();
    EXPECT_FLOAT_EQ(t.Width(), 0.0f);  // never below 0
}

// Tapping faster than the drain fills the bar and the next tap opens the chest; a player tapping every
// 400 frames (59 units drain in 394) never gets there.
TEST_F(Chest, OnlyATapperFasterThanTheDrainOpensTheChest) {
    AddAdSdk();
    Kovra::Treasure& t = Build();
    Step();
    for (int i = 0; i < 20; ++i) {
        t.Tap();
        Step(400);
        EXPECT_FALSE(t.Opened());
    }
    int taps = 0;
    while (t.Width() < t.maxWidth && taps < 10) {
        t.Tap();
        Step(10);
        ++taps;
    }
    EXPECT_GE(taps, 3);
    EXPECT_FALSE(t.Opened());
    EXPECT_EQ(ADSDK::videoRequests, 0u);
    Engine::LogCapture log;
    t.Tap();
    EXPECT_TRUE(t.Opened());
    EXPECT_TRUE(log.Contains("激励视频"));
    EXPECT_FALSE(t.Owner().ActiveSelf());  // a one-shot: hidden at once
    EXPECT_FLOAT_EQ(t.Width(), 0.0f);
    EXPECT_EQ(SentCount(VivoVideo), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(money, 1000);
}

// The bar opens the chest from maxWidth itself on.
TEST_F(Chest, ABarFilledExactlyToItsMarkOpens) {
    struct Case {
        float width;
        bool opens;
    };
    for (const Case& c : {Case{139.9f, false}, Case{140.0f, true}}) {
        SCOPED_TRACE(c.width);
        TearDown();
        SetUp();
        AddAdSdk();
        Kovra::Treasure& t = Build();
        Step();
        ASSERT_FLOAT_EQ(t.maxWidth, 140.0f);
        t.hander->SetWidth(c.width);
        t.Tap();
        EXPECT_EQ(t.Opened(), c.opens);
    }
}

TEST_F(Chest, TheChestShowsOnlyWhenTheSchedulerAllowsIt) {
    struct Case {
        const char* name;
        bool adSdk;
        bool hasTreasure;
        bool shown;
        const char* line;
    };
    const Case cases[] = {
        {"allowed", true, true, true, "宝箱显示成功"},
        {"no treasure in this build", true, false, false, "宝箱显示失败"},
        {"no ad singleton", false, true, false, "宝箱显示失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.adSdk) {
            auto so = DefaultParams();
            so.HasTreasure = c.hasTreasure;
            AddAdSdk(so);
        }
        Kovra::Treasure& t = Build();
        Engine::LogCapture log;
        Step();
        EXPECT_EQ(t.Owner().ActiveSelf(), c.shown);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(Chest, WithoutAChestItSaysSoAndStops) {
    AddAdSdk();
    Kovra::Treasure& t = Build(false);
    t.Owner().SetName("NotTheTreasure");
    Engine::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "没有宝箱"));
    EXPECT_FLOAT_EQ(t.maxWidth, 0.0f);
    // The object named "Treasure" is found when none is assigned.
    GameObject& other = Scene().CreateObject("Treasure");
    Kovra::Treasure& found = other.AddComponent<Kovra::Treasure>();
    world->FlushCreations();
    Step();
    EXPECT_EQ(found.treasureGO.Get(), &other);
}

TEST_F(Rewards, AResultScreenAsksForAResultNativeAdEachTimeItOpens) {
    AddAdSdk();
    Step();
    GameObject& page = Scene().CreateObject("DeadPanel");
    page.SetActive(false);
    page.AddComponent<Kovra::PauseAndShowNativeResult>();
    world->FlushCreations();
    const uint64_t before = ADSDK::nativeRequests;
    const int sentBefore = SentCount(210);
    for (int i = 1; i <= 3; ++i) {
        Engine::LogCapture log;
        page.SetActive(true);
        EXPECT_TRUE(log.Contains("调用原生Result")) << "a native ad of kind Result";
        Step();
        page.SetActive(false);
        Step();
        EXPECT_EQ(ADSDK::nativeRequests - before, static_cast<uint64_t>(i));
        EXPECT_EQ(SentCount(210) - sentBefore, i);
    }
}

TEST_F(Rewards, TheMoreGamesButtonShowsOnOppoBuildsAndAsksForMoreGames) {
    struct Case {
        int32_t channel;
        Kovra::ADParam::Platform platform;
        bool shown;
    };
    using Kovra::ADParam::Platform;
    const Case cases[] = {{1, Platform::vivoApk, true},
                          {2, Platform::oppoApk, true},
                          {2, Platform::vivoApk, false},
                          {0, Platform::oppoRpk, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Kovra::PlatformMessage::mChannel = c.channel;
        ADSDK::platform = c.platform;
        GameObject& b = ButtonObject("MoreBtn");
        b.AddComponent<Kovra::MoreBtn>();
        world->FlushCreations();
        Step();
        EXPECT_EQ(b.ActiveSelf(), c.shown);
        if (c.shown) {
            const int before = SentCount(112);
            Click(b);
            EXPECT_EQ(SentCount(112) - before, 1);
        }
        world->Destroy(&b);
        Step();
    }
}

TEST_F(Rewards, ActionLifecycleRunsEachListAtItsStep) {
    std::vector<std::string> calls;
    GameObject& o = Scene().CreateObject("Lifecycle");
    o.SetActive(false);
    auto& life = o.AddComponent<Kovra::ActionLifecycle>();
    for (auto [list, name] : {std::pair{&life.CreateAction, "create"}, std::pair{&life.EnableAction, "enable"},
                              std::pair{&life.FirstRunAction, "first run"}, std::pair{&life.DisableAction, "disable"},
                              std::pair{&life.DestroyAction, "destroy"}})
        list->Add([&calls, n = std::string(name)] { calls.push_back(n); });
    world->FlushCreations();
    Step();
    EXPECT_TRUE(calls.empty());
    o.SetActive(true);
    Step();
    o.SetActive(false);
    o.SetActive(true);
    world->Destroy(&o);
    Step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"create", "enable", "first run", "disable", "enable", "disable", "destroy"}));
}
