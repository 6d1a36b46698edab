// The layer's console commands and the hand-set local clock.
#include "PublisherFixture.h"

#include "engine/core/Console.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/PublisherCommands.h"

#include <vector>

namespace {

using Kovra::ADParam::ADSDK;
using PublisherTest::At;
using PublisherTest::PublisherWorld;

// The base SetUp builds the world and steps one frame before the commands are registered. Tests
// pass text through Run, which executes it against that world, and compare the ok flag, error or
// output it returns.
class PublisherCommands : public PublisherWorld {
protected:
    void SetUp() override {
        PublisherWorld::SetUp();
        Kovra::RegisterPublisherCommands();
    }
    // The one result of a line, its log kept out of the test's output.
    Engine::ConsoleResult Run(std::string_view line) {
        Engine::LogCapture log;
        std::vector<Engine::ConsoleResult> r = Engine::Console::Execute(*world, line, "test");
        EXPECT_EQ(r.size(), 1u);
        // EXPECT_EQ does not stop the function, so an empty list becomes a default result here
        // instead of being indexed.
        return r.empty() ? Engine::ConsoleResult{} : r[0];
    }
};

TEST_F(PublisherCommands, AdCommandsAskTheSingletonAndRefuseBadArguments) {
    // The base fixture adds no ad singleton, so the command has nothing to ask yet.
    EXPECT_EQ(Run("ad banner").error, "no ADSDK is running");
    {
        Engine::LogCapture quiet;
        AddAdSdk();
        Step();
    }
    // The counters are class-wide and the start-up frame may already have moved them, so the
    // checks compare differences. The video count is compared with a plain 1 and so needs a start
    // at zero.
    const uint64_t banners = ADSDK::bannerRequests, natives = ADSDK::nativeRequests;
    EXPECT_TRUE(Run("ad banner").ok);
    EXPECT_TRUE(Run("ad native Pause").ok);
    EXPECT_TRUE(Run("ad reward").ok);
    EXPECT_EQ(ADSDK::bannerRequests, banners + 1);
    EXPECT_EQ(ADSDK::nativeRequests, natives + 1);
    EXPECT_EQ(ADSDK::videoRequests, 1u);
    EXPECT_EQ(SentCount(205), 1);
    EXPECT_EQ(Run("ad native Bogus").error, "unknown kind 'Bogus'; one of Other, Pause, Result");
    EXPECT_FALSE(Run("ad native").ok);
}

TEST_F(PublisherCommands, PeerSendDeliversAMessageAtTheEndOfTheFrame) {
    int told = -1;
    // The CODE argument comes back as the callback's argument; -1 marks that no answer has
    // arrived.
    Kovra::GameEntry::OPPOSDK.Get()->ADInitCallback = [&told](int32_t code) { told = code; };
    EXPECT_TRUE(Run("peer send 101 7").ok);
    Step();  // delivered at the end of this frame
    EXPECT_EQ(told, -1);
    Step();  // handled in the next
    EXPECT_EQ(told, 7);
    EXPECT_EQ(Run("peer send 101 x").error, "bad whole number 'x' for CODE");
    EXPECT_EQ(Run("peer send 1.5 1").error, "bad whole number '1.5' for ID");
}

TEST_F(PublisherCommands, TheClockIsSetParsedStrictlyAndRunsOnWithRealTime) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Seconds may be left out, but a second colon needs two digits after it. Hour 24, month 13,
    // second 60 and a time before 1970 are refused too.
    const std::vector<Case> cases = {
        {"2026-12-23T06:59", true},     {"2026-12-23T06:59:30", true}, {"2026-12-23T24:00", false},
        {"2026-13-01T00:00", false},    {"2026-12-23 06:59", false},   {"2026-12-23T6:59", false},
        {"2026-12-23T06:59:", false},   {"+026-12-23T06:59", false},   {"", false},
        {"2026-12-23T06:59:60", false}, {"1969-12-31T23:59", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Kovra::LocalClock::Parse(c.text).has_value(), c.ok) << c.text;

    const int64_t expected = At(2026, 12, 23, 6, 59);  // (At resets the clock: computed first)
    EXPECT_TRUE(Run("clock 2026-12-23T06:59").ok);
    EXPECT_EQ(Engine::Clock::UnixSeconds(), expected);
    EXPECT_EQ(Run("clock").output, std::vector<std::string>{"2026-12-23T06:59:00 Wednesday (injected)"});
    // 61 s are 3050 frames of 0.02 s: 06:59:00 becomes 07:00:01, so hour and minute both roll
    // over.
    StepSeconds(61.0f);
    EXPECT_EQ(Engine::Clock::Now().hour, 7);
    EXPECT_EQ(Engine::Clock::Now().minute, 0);
    EXPECT_FALSE(Run("clock tomorrow").ok);
    EXPECT_TRUE(Run("clock system").ok);
    EXPECT_FALSE(Engine::Clock::Injected());
}

}  // namespace
