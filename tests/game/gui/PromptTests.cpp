// Prompt windows: which window a prompt gets, the timed close of a window without buttons, the buttons,
// and what becomes of the windows when the scene changes.
#include "PromptFixture.h"

#include "game/gui/rewards/PromptManager.h"
#include "game/gui/rewards/PromptWnd.h"

#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::GameObject;
using Kovra::PromptManager;
using Kovra::PromptWnd;

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct Prompts : ::testing::Test {
    void SetUp() override {
        App::Tags::DefineAll();
        PromptManager::Clear();
        world.MakeCurrent();
        world.Templates().Register(std::string(PromptManager::TemplatePath), PromptTest::BuildTestWindow);
        world.LoadScene("Prompts", 1, PromptTest::BuildPromptScene);
        world.Tick(Frame);
    }
    void TearDown() override { PromptManager::Clear(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(Frame);
    }
    // A prompt with buttons that counts its confirmations.
    PromptWnd* WithButtons(const std::string& title, const std::string& content = "text") {
        return PromptManager::SetPrompt(title, content, true, nullptr, [this, title] { confirmed.push_back(title); });
    }
    PromptWnd* Plain(const std::string& title) { return PromptManager::SetPrompt(title, "text", false); }
    static void Press(const Engine::Handle<Engine::Button>& b) {
        ASSERT_TRUE(b.Get());
        b->Click();
    }

    Engine::World world;
    std::vector<std::string> confirmed;
};

}  // namespace

TEST_F(Prompts, ASecondPromptOfATitleOnScreenReplacesTheFirstInItsWindow) {
    PromptWnd* first = WithButtons("获得金币", "first");
    ASSERT_NE(first, nullptr);
    PromptWnd* second = WithButtons("获得金币", "second");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->Content(), "second");
    EXPECT_EQ(PromptManager::Windows().size(), 1u);
    Press(first->ConfirmBtn);
    // One confirmation: the second prompt's actions replaced the first's.
    EXPECT_EQ(confirmed, std::vector<std::string>{"获得金币"});
    EXPECT_FALSE(first->Shown());
}

// Which window each prompt of a sequence gets: w0, w1, ... in creation order.
TEST_F(Prompts, WindowsAreReusedOldestHiddenFirstThenByTitle) {
    struct Step {
        const char* title;
        const char* closeBefore;  // title whose window is closed (cancel) first, or nullptr
        int window;               // index of the window the prompt must get
    };
    const Step steps[] = {
        {"A", nullptr, 0},  // new
        {"B", nullptr, 1},  // A shows: new
        {"A", nullptr, 0},  // A again while it shows: its own window
        {"C", "A", 0},      // the oldest window is hidden: reused, and it moves to the back
        {"A", nullptr, 2},  // w0 now shows C; A must not take it over: a new window
        {"D", "B", 1},      // w1 (B) is the oldest and hidden: reused for D
        {"B", nullptr, 3},  // w1 shows D: a new window for B
        {"C", nullptr, 0},  // the title on screen keeps its window
    };
    std::vector<PromptWnd*> windows;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        if (s.closeBefore) {
            PromptWnd* w = PromptManager::Find(s.closeBefore);
            ASSERT_NE(w, nullptr);
            Press(w->CancleBtn);
            ASSERT_FALSE(w->Shown());
        }
        PromptWnd* got = WithButtons(s.title);
        ASSERT_NE(got, nullptr);
        if (static_cast<size_t>(s.window) == windows.size()) windows.push_back(got);
        ASSERT_LT(static_cast<size_t>(s.window), windows.size());
        EXPECT_EQ(got, windows[static_cast<size_t>(s.window)]);
        EXPECT_EQ(got->Title(), s.title);
        EXPECT_TRUE(got->Shown());
        EXPECT_EQ(PromptManager::Find(s.title), got);
        // In front of the other windows, a reused one too.
        EXPECT_EQ(got->Owner().SiblingIndex(), got->Owner().Parent()->Children().size() - 1);
    }
    EXPECT_EQ(PromptManager::Windows().size(), 4u);
    EXPECT_EQ(PromptManager::QueueLength(), 4u);
}

// Opaque for 1.5 s of real time, also with the game stopped, then 0.05 of opacity per frame down to 0.1.
TEST_F(Prompts, AButtonlessPromptWaitsOneAndAHalfRealSecondsThenFadesInAboutEighteenFrames) {
    world.GetTime().SetTimeScale(0.0f);  // the death screen's stop
    int faded = 0;
    float alphaAtEnd = -1.0f;
    PromptWnd* w = nullptr;
    w = PromptManager::SetPrompt("提示", "text", false, nullptr, nullptr, [&] {
        ++faded;
        alphaAtEnd = w->Alpha();
    });
    ASSERT_NE(w, nullptr);
    for (const auto* b : {&w->ConfirmBtn, &w->CancleBtn, &w->CloseBtn}) EXPECT_FALSE((*b)->Owner().ActiveSelf());
    EXPECT_FALSE(w->videoImg->ActiveSelf());
    EXPECT_TRUE(w->isFading);
    const float start = world.GetTime().RealTime();
    while (world.GetTime().RealTime() + Frame < start + 1.5f - 0.001f) Step();
    EXPECT_GT(world.GetTime().RealTime() - start, 1.5f - 2.0f * Frame);
    EXPECT_FLOAT_EQ(w->Alpha(), 1.0f);
    EXPECT_TRUE(w->CloseTimerPending());
    Step(2);  // past 1.5 s: the first fade step
    EXPECT_FALSE(w->CloseTimerPending());
    EXPECT_LT(w->Alpha(), 1.0f);
    int frames = 1;
    while (w->Shown() && frames < 100) {
        Step();
        ++frames;
    }
    // 18 steps of 0.05 reach 0.1; the window goes in the frame after the last one.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(faded, 1);
    // The end comes at the first step that reaches 0.1, not a step later.
    EXPECT_NEAR(alphaAtEnd, PromptWnd::FadedAlpha, 0.01f);
    EXPECT_FALSE(w->Shown());
    Step(60);
    EXPECT_EQ(faded, 1);
}

TEST_F(Prompts, ConfirmRunsTheCallbackClosesAndThenTheConfirmCallback) {
    std::vector<std::string> order;
    PromptWnd* w = nullptr;
    w = PromptManager::SetPrompt(
        "获得金币", "text", true, [&] { order.push_back("callBack"); },
        [&] { order.push_back(w->Shown() ? "confirm while shown" : "confirm after close"); },
        [&] { order.push_back("fadeEnd"); }, true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->videoImg->ActiveSelf());
    for (const auto* b : {&w->ConfirmBtn, &w->CancleBtn, &w->CloseBtn}) EXPECT_TRUE((*b)->Owner().ActiveSelf());
    Press(w->ConfirmBtn);
    EXPECT_EQ(order, (std::vector<std::string>{"callBack", "confirm after close"}));
    EXPECT_FALSE(w->Shown());  // at once, no fade
}

TEST_F(Prompts, CancelAndCloseHideAtOnceAndCallNothing) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which ? "close" : "cancel");
        int calls = 0;
        PromptWnd* w = PromptManager::SetPrompt(
            "获得金币", "text", true, [&] { ++calls; }, [&] { ++calls; }, [&] { ++calls; });
        ASSERT_NE(w, nullptr);
        Press(which ? w->CloseBtn : w->CancleBtn);
        EXPECT_FALSE(w->Shown());
        Step(200);
        EXPECT_EQ(calls, 0);
    }
}

// A buttonless prompt is waiting to fade when the window is filled again with buttons: it stays.
TEST_F(Prompts, AWindowFilledWithButtonsCancelsThePendingTimedClose) {
    int faded = 0;
    PromptWnd* plain = PromptManager::SetPrompt("获得金币", "wait", false, nullptr, nullptr, [&] { ++faded; });
    ASSERT_NE(plain, nullptr);
    Step(60);  // 1 s: still waiting
    PromptWnd* again = WithButtons("获得金币", "now with buttons");
    ASSERT_EQ(again, plain);
    EXPECT_FALSE(again->isFading);
    EXPECT_FALSE(again->CloseTimerPending());
    Step(300);  // 5 s
    EXPECT_TRUE(again->Shown());
    EXPECT_FLOAT_EQ(again->Alpha(), 1.0f);
    EXPECT_EQ(faded, 0);
    Press(again->ConfirmBtn);
    EXPECT_EQ(confirmed.size(), 1u);
}

// Filled again while it fades, a buttonless window is opaque again and waits its 1.5 s anew.
TEST_F(Prompts, AFadingWindowFilledAgainStartsItsWaitAnew) {
    int firstFaded = 0, secondFaded = 0;
    PromptWnd* w = PromptManager::SetPrompt("提示", "one", false, nullptr, nullptr, [&] { ++firstFaded; });
    ASSERT_NE(w, nullptr);
    Step(95);  // 1.58 s: fading
    ASSERT_LT(w->Alpha(), 1.0f);
    ASSERT_TRUE(w->Shown());
    EXPECT_EQ(PromptManager::SetPrompt("提示", "two", false, nullptr, nullptr, [&] { ++secondFaded; }), w);
    EXPECT_FLOAT_EQ(w->Alpha(), 1.0f);
    Step(85);  // 1.42 s after the second prompt
    EXPECT_FLOAT_EQ(w->Alpha(), 1.0f);
    Step(40);
    EXPECT_FALSE(w->Shown());
    EXPECT_EQ(firstFaded, 0);
    EXPECT_EQ(secondFaded, 1);
}

TEST_F(Prompts, WithoutTemplateOrParentNothingIsShownAndNoCallbackRuns) {
    struct Case {
        const char* name;
        bool removeTemplate;
        bool removeParent;
    };
    for (const Case& c : {Case{"no parent", false, true}, Case{"no template", true, false}}) {
        SCOPED_TRACE(c.name);
        Engine::World other;
        other.MakeCurrent();
        if (!c.removeTemplate)
            other.Templates().Register(std::string(PromptManager::TemplatePath), PromptTest::BuildTestWindow);
        other.LoadScene("Prompts", 1,
                        c.removeParent ? Engine::SceneBuilder() : Engine::SceneBuilder(PromptTest::BuildPromptScene));
        int calls = 0;
        Engine::LogCapture log;
        EXPECT_EQ(PromptManager::SetPrompt(
                      "提示", "text", true, [&] { ++calls; }, [&] { ++calls; }),
                  nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, PromptManager::MissingText));
        for (int i = 0; i < 10; ++i) other.Tick(Frame);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(other.FindObjectsOfType<PromptWnd>(true).empty());
    }
    world.MakeCurrent();
}

// The menu and the city each have their prompt parent; the windows go with their scene, and a prompt
// after each change gets a window of the scene it is shown in.
TEST_F(Prompts, MenuCityMenuCityEachPromptGetsALiveWindowOfItsOwnScene) {
    const char* scenes[] = {"Menu", "SmallCity (Simple)", "Menu", "SmallCity (Simple)"};
    Engine::Handle<PromptWnd> previous;
    for (const char* name : scenes) {
        SCOPED_TRACE(name);
        world.LoadScene(name, 1, PromptTest::BuildPromptScene);
        world.Tick(Frame);
        EXPECT_FALSE(previous.Get());  // gone with its scene
        EXPECT_TRUE(PromptManager::Windows().empty());
        EXPECT_EQ(PromptManager::Find("获得金币"), nullptr);
        PromptWnd* w = WithButtons("获得金币");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(&w->Owner().GetScene(), &world.ActiveScene());
        EXPECT_TRUE(w->Owner().ActiveInHierarchy());
        EXPECT_EQ(w->Owner().Parent(), world.FindWithTag(std::string_view(App::Tags::PromptParent)));
        // A button-less prompt of another title fills the hidden window left by the first.
        Press(w->CancleBtn);
        EXPECT_EQ(Plain("提示"), w);
        Step();
        previous = w;
    }
    Press(previous->CancleBtn);
}

// A window destroyed by anything but a scene change is not handed out again either, nor does it keep
// the hidden windows behind it in the queue from being reused.
TEST_F(Prompts, ADestroyedWindowIsReplacedByANewOne) {
    PromptWnd* w = WithButtons("获得金币");
    ASSERT_NE(w, nullptr);
    PromptWnd* other = WithButtons("提示");
    ASSERT_NE(other, nullptr);
    world.Destroy(&w->Owner());
    Step();
    PromptWnd* again = WithButtons("获得金币");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Shown());
    EXPECT_EQ(PromptManager::Windows().size(), 2u);
    EXPECT_EQ(PromptManager::QueueLength(), 2u);
    Press(other->CancleBtn);
    EXPECT_EQ(WithButtons("新标题"), other) << "the oldest hidden window of the queue";
}
