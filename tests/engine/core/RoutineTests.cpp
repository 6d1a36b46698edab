/*
 * Checks when coroutines started on a component resume, and what stops them. Runner's routines
 * push a word into trace around each wait, and the tests step a World by hand with Tick, then
 * compare trace with the time that has passed. World's RoutineCount shows whether finished or
 * stopped routines are really gone.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Runner : Component {
    std::vector<std::string> trace;
    bool flag = false;

    Routine Waits() {
        trace.push_back("begin");
        co_await WaitFrame{};
        trace.push_back("frame");
        co_await WaitSeconds{1.0f};
        trace.push_back("seconds");
        // The predicate reads flag through this, so the Runner has to stay alive while the routine
        // waits.
        co_await WaitUntil{[this] { return flag; }};
        trace.push_back("until");
    }
    Routine Inner() {
        trace.push_back("inner-begin");
        co_await WaitSeconds{0.5f};
        trace.push_back("inner-end");
    }
    Routine Outer() {
        co_await Inner();
        trace.push_back("outer-after");
    }
    Routine RealWait() {
        co_await WaitRealSeconds{0.5f};
        trace.push_back("real");
    }
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await WaitFrame{};
        }
    }
};

}  // namespace

TEST(Routines, WaitKindsResumeAtTheRightFrame) {
    World world;
    Runner& r = world.CreateObject("r").AddComponent<Runner>();
    world.Tick(0.1f);
    r.StartRoutine(r.Waits());
    EXPECT_EQ(r.trace, std::vector<std::string>{"begin"}) << "runs at once up to the first wait";
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.back(), "frame");
    // The 1 s wait begins in the tick that pushed "frame". Nine more ticks reach only 0.9 s; the
    // tenth completes it.
    for (int i = 0; i < 9; ++i) world.Tick(0.1f);  // 0.9 s
    EXPECT_EQ(r.trace.back(), "frame");
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.back(), "seconds");
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.back(), "seconds");
    r.flag = true;
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.back(), "until");
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, NestedRoutineRunsToItsEnd) {
    World world;
    Runner& r = world.CreateObject("r").AddComponent<Runner>();
    world.Tick(0.1f);
    r.StartRoutine(r.Outer());
    // Awaiting Inner runs it at once, up to its own wait, with no tick in between.
    EXPECT_EQ(r.trace, std::vector<std::string>{"inner-begin"});
    // Six ticks make 0.6 s, past Inner's 0.5 s. Outer goes on after Inner has ended.
    for (int i = 0; i < 6; ++i) world.Tick(0.1f);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after"}));
}

TEST(Routines, RealTimeWaitGoesOnWhileGameTimeIsFrozen) {
    World world;
    Runner& r = world.CreateObject("r").AddComponent<Runner>();
    world.GetTime().SetTimeScale(0.0f);
    world.Tick(0.1f);
    r.StartRoutine(r.RealWait());
    // Four ticks give 0.4 s of real time, short of 0.5 s; the 0.15 s tick below brings it to 0.55
    // s.
    for (int i = 0; i < 4; ++i) world.Tick(0.1f);
    EXPECT_TRUE(r.trace.empty());
    world.Tick(0.15f);
    EXPECT_EQ(r.trace, std::vector<std::string>{"real"});
}

TEST(Routines, StopWhenTheirObjectIsDeactivatedOrDestroyed) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    Runner& r = world.CreateObject("r", &parent).AddComponent<Runner>();
    world.Tick(0.1f);
    r.StartRoutine(r.Forever());
    world.Tick(0.1f);
    // One "tick" came from StartRoutine itself and one from the world tick.
    EXPECT_EQ(r.trace.size(), 2u);
    // Only the parent is switched, so this also shows that a child's routines stop with it.
    parent.SetActive(false);
    parent.SetActive(true);
    world.Tick(0.1f);
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.size(), 2u) << "deactivation stops routines; reactivation does not restart them";

    r.StartRoutine(r.Forever());
    // The routine stopped above no longer counts; only the new one does.
    EXPECT_EQ(world.RoutineCount(), 1u);
    world.Destroy(&parent);
    world.Tick(0.1f);
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, DisablingTheComponentDoesNotStopThemButStopRoutineDoes) {
    World world;
    Runner& r = world.CreateObject("r").AddComponent<Runner>();
    world.Tick(0.1f);
    RoutineId id = r.StartRoutine(r.Forever());
    // Affects the component alone, while its object stays active, so the next tick still adds a
    // second entry.
    r.SetEnabled(false);
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.size(), 2u);
    r.StopRoutine(id);
    world.Tick(0.1f);
    EXPECT_EQ(r.trace.size(), 2u);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    World world;
    GameObject& o = world.CreateObject("o");
    Runner& r = o.AddComponent<Runner>();
    world.Tick(0.1f);
    o.SetActive(false);
    // Id 0 means that nothing started. Forever pushes before its first wait, so the empty trace
    // also proves that making a Routine runs none of its body.
    EXPECT_EQ(r.StartRoutine(r.Forever()), 0u);
    EXPECT_TRUE(r.trace.empty());
}
