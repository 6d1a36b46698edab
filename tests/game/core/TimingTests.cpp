// DurationTimer, TriggerMonitor and EasyButton, stepped by hand on both sides of each threshold.
#include "game/core/DurationTimer.h"
#include "game/core/EasyButton.h"
#include "game/core/TriggerMonitor.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using App::DurationTimer;

namespace {

// One tick of this length runs one physics step, which the step numbers in the TriggerMonitor test
// count on.
constexpr float Step = Time::FixedStep;

struct Dummy : Component {};

// Records, during each physics step, what the monitor says before and after its own step call.
struct MonitorOwner : Component {
    App::TriggerMonitor monitor;
    bool reportThisStep = false;
    Component* collider = nullptr;
    // One entry per physics step, taken before that step's own report. The last entry therefore
    // reflects reports from earlier steps.
    std::vector<bool> triggeredAfterStep;
    void OnPhysicsStep() override {
        // The order matters: step the monitor, record its answer, then report. If the report came
        // before the recording, the extra step that the monitor holds on could not be told from a
        // fresh contact.
        monitor.OnPhysicsStep();
        triggeredAfterStep.push_back(monitor.IsTriggered());
        // Stands in for the stay report the physics layer delivers after this step's simulation.
        if (reportThisStep && collider) monitor.MarkTrigger(*collider);
    }
};

}  // namespace

// Running tells an idle timer from a finished one. InProgress is false for both, but a finished
// timer still reads Running as true.
TEST(DurationTimer, NeverRunReadsIdle) {
    World world;
    DurationTimer t;
    EXPECT_FALSE(t.Running());
    EXPECT_FALSE(t.Done());
    EXPECT_FALSE(t.InProgress());
    EXPECT_EQ(t.GetProgress(), 0.0f);
}

TEST(DurationTimer, InProgressThenDoneAndStaysDoneUntilStopOrRun) {
    World world;
    // Moves the clock off 0, so the timer has to measure from its own start and not from the start
    // of the world.
    world.Tick(0.1f);
    DurationTimer t;
    t.Run(0.5f);
    EXPECT_TRUE(t.Running());
    EXPECT_TRUE(t.InProgress());
    EXPECT_FALSE(t.Done());
    EXPECT_NEAR(t.GetProgress(), 0.0f, 1e-6f);

    world.Tick(0.25f);
    // 0.25 s of 0.5 s gives a progress of 0.5.
    EXPECT_NEAR(t.GetProgress(), 0.5f, 1e-4f);
    world.Tick(0.24f);  // 0.49 s after the start
    EXPECT_TRUE(t.InProgress());
    EXPECT_FALSE(t.Done());
    world.Tick(0.02f);  // 0.51 s
    EXPECT_FALSE(t.InProgress());
    EXPECT_TRUE(t.Done());
    EXPECT_EQ(t.GetProgress(), 1.0f);
    // Adds 3 s, far past the end. Progress would be above 1 if it were not capped, and Done must
    // not lapse with time.
    for (int i = 0; i < 10; ++i) world.Tick(0.3f);
    EXPECT_TRUE(t.Done()) << "done stays true";
    EXPECT_FALSE(t.InProgress() && t.Done());

    // Run on a finished timer starts over without a Stop in between.
    t.Run(1.0f);
    EXPECT_FALSE(t.Done());
    EXPECT_TRUE(t.InProgress());
    // Stopped in the middle of a run, the timer reads the same as one that was never run.
    t.Stop();
    EXPECT_FALSE(t.Running());
    EXPECT_FALSE(t.Done());
    EXPECT_EQ(t.GetProgress(), 0.0f);
}

TEST(DurationTimer, EdgeRuns) {
    struct Case {
        const char* name;
        float clockBefore;  // frame clock when Run is called
        float duration;
        bool running, inProgress, done;
        float progress;
    };
    // What decides is where the run ends on the clock. A start at 0.2 with length -1 ends at -0.8,
    // below 0, and reads as idle. A start at 0.9 with length -0.5 ends at 0.4, above 0 and already
    // past, so it is running and done.
    const Case cases[] = {
        {"zero length is done at once with progress 1", 0.9f, 0.0f, true, false, true, 1.0f},
        {"negative ending before 0 is not running", 0.2f, -1.0f, false, false, false, 0.0f},
        {"negative ending after 0 is done", 0.9f, -0.5f, true, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        World world;
        // For 0.9 this makes nine ticks of 0.1. The small slack keeps rounding in the float sum
        // from adding a tenth.
        for (float t = 0.0f; t < c.clockBefore - 1e-4f; t += 0.1f) world.Tick(0.1f);  // frames cap at 1/3 s
        DurationTimer t;
        t.Run(c.duration);
        EXPECT_EQ(t.Running(), c.running) << c.name;
        EXPECT_EQ(t.InProgress(), c.inProgress) << c.name;
        EXPECT_EQ(t.Done(), c.done) << c.name;
        const float p = t.GetProgress();
        // A zero length would make a plain elapsed / duration 0 / 0, so NaN is ruled out by name
        // before the value is compared.
        EXPECT_FALSE(std::isnan(p)) << c.name;
        EXPECT_EQ(p, c.progress) << c.name;
    }
}

TEST(DurationTimer, FakeDoneLooksLikeAJustElapsedRun) {
    World world;
    world.Tick(0.3f);
    DurationTimer t;
    // At clock 0.3 a faked run of 2 s starts at 0.3 - 2 = -1.7. The negative start is fine because
    // the end, 0.3, is above 0.
    t.FakeDone(2.0f);
    EXPECT_TRUE(t.Done());
    EXPECT_FALSE(t.InProgress());
    EXPECT_EQ(t.duration, 2.0f);
    EXPECT_NEAR(t.startedAt, t.GetTime() - 2.0f, 1e-6f);
}

TEST(DurationTimer, FixedClockTimerReadsThePhysicsClock) {
    World world;
    world.Tick(0.05f);  // two steps: physics clock 0.04, frame clock 0.05
    // The constructor flag picks the clock: false for the frame clock, true for the physics clock.
    DurationTimer frame(false), fixed(true);
    EXPECT_NEAR(frame.GetTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(fixed.GetTime(), 0.04f, 1e-6f);
    // Starts at 0.04 on the physics clock, so it ends at 0.06.
    fixed.Run(0.02f);
    EXPECT_TRUE(fixed.InProgress());
    world.Tick(0.005f);  // no step yet: the physics clock stands
    EXPECT_TRUE(fixed.InProgress());
    // The frame clock is now at 0.075, which holds three steps of 0.02. The physics clock reaches
    // 0.06 and the run ends.
    world.Tick(0.02f);
    EXPECT_TRUE(fixed.Done());
}

TEST(TriggerMonitor, StaysOneStepAfterTheReportsStop) {
    World world;
    GameObject& owner = world.CreateObject("zone");
    MonitorOwner& m = owner.AddComponent<MonitorOwner>();
    // Any component can play the collider, since reports are made by hand and no real overlap
    // takes place.
    m.collider = &world.CreateObject("intruder").AddComponent<Dummy>();
    world.Tick(Step);  // step 1: nothing reported yet
    m.reportThisStep = true;
    world.Tick(Step);  // step 2 reports
    // A report counts at once: the monitor reads triggered straight after the step that made it,
    // before its next step call.
    EXPECT_TRUE(m.monitor.IsTriggered());
    world.Tick(Step);  // step 3: sees step 2's report, reports again
    EXPECT_TRUE(m.triggeredAfterStep.back());
    m.reportThisStep = false;
    world.Tick(Step);  // step 4: step 3 reported, nothing new
    EXPECT_TRUE(m.triggeredAfterStep.back()) << "one more physics step after the collider left";
    EXPECT_TRUE(m.monitor.IsTriggered());
    world.Tick(Step);  // step 5: no report since step 3
    EXPECT_FALSE(m.triggeredAfterStep.back());
    EXPECT_FALSE(m.monitor.IsTriggered());
    // When the trigger lapses the collider is forgotten too, so the two readings agree.
    EXPECT_EQ(m.monitor.GetTrigger(), nullptr);
}

TEST(TriggerMonitor, HoldsTheLastReportedColliderAndDropsADestroyedOne) {
    World world;
    // A bare monitor whose step call is never made. Reports cannot lapse here, so a false reading
    // must come from the destroyed object or from the exit call.
    App::TriggerMonitor monitor;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    Dummy& ca = a.AddComponent<Dummy>();
    Dummy& cb = b.AddComponent<Dummy>();
    monitor.MarkTrigger(ca);
    monitor.MarkTrigger(cb);
    EXPECT_EQ(monitor.GetTrigger(), &cb);
    world.Destroy(&b);
    world.Tick(1.0f / 60.0f);
    // The monitor holds one collider, the latest. It does not fall back to the one marked earlier,
    // although that one still exists.
    EXPECT_FALSE(monitor.IsTriggered()) << "its object no longer exists";
    monitor.MarkTrigger(ca);
    // The marked collider is alive this time, so it is the exit call that clears the monitor,
    // without waiting for a physics step.
    monitor.MarkTriggerExit();
    EXPECT_FALSE(monitor.IsTriggered());
}

TEST(EasyButton, PressedOnlyForAMomentWhileRealPressedHolds) {
    World world;
    auto& button = world.CreateObject("button").AddComponent<App::Util::EasyButton>();
    world.Tick(0.1f);
    EXPECT_FALSE(button.Pressed());
    button.OnPointerDown();
    EXPECT_TRUE(button.Pressed());
    EXPECT_TRUE(button.RealPressed());
    // Checked at 0.19 s and again at 0.21 s, on both sides of the moment when Pressed ends while
    // the finger stays down.
    world.Tick(0.19f);
    EXPECT_TRUE(button.Pressed());
    world.Tick(0.02f);  // 0.21 s after the touch, finger still down
    EXPECT_FALSE(button.Pressed());
    EXPECT_TRUE(button.RealPressed());
    button.OnPointerUp();
    EXPECT_FALSE(button.RealPressed());
    button.OnPointerDown();
    EXPECT_TRUE(button.Pressed()) << "a new touch opens a new window";
    // Lifting the finger ends Pressed at once, although the new window has only just opened.
    button.OnPointerUp();
    EXPECT_FALSE(button.Pressed());
}
