/*
 * Plays small animator controllers, written as inline JSON, through ticks of known length and
 * compares the reported state, transition and normalised time with values worked out by hand. A
 * test sets parameters or requests a jump, ticks the fixture and then queries the animator; state
 * queries keep giving the last evaluation until the next tick. Every test builds its own fixture,
 * so no animator state carries over. Most transitions have zero duration, so the destination is
 * the current state at the end of the tick that fires them.
 */
#include "AnimationTestUtil.h"

#include <gtest/gtest.h>

using namespace Engine;
using AnimTest::Controller;
using AnimTest::Fixture;
using AnimTest::FrameHook;

namespace {

// A (1 s, once) -> B at exit time 0.75 over 0.1 s; B (1 s, loops).
const char* exitTimeJson = R"({
  "parameters": [],
  "clips": [ {"name": "a", "length": 1.0}, {"name": "b", "length": 1.0, "loop": true} ],
  "layers": [ {"name": "Base Layer", "defaultState": "A", "states": [
      {"name": "A", "motion": "a", "transitions": [{"to": "B", "exitTime": 0.75, "duration": 0.1, "fixedDuration": true}]},
      {"name": "B", "motion": "b"} ]} ]
})";

TEST(AnimatorStateMachine, ExitTimeTransitionStartsExactlyAtItsTime) {
    Fixture s(Controller(exitTimeJson));
    // Fourteen steps of 0.05 s stop just short of the exit point, so the next tick has to find it
    // inside its interval and not on a frame boundary.
    s.TickN(14, 0.05f);  // A at 0.70
    EXPECT_TRUE(s.InState("Base Layer.A"));
    EXPECT_FALSE(s.animator->IsInTransition(0));
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.70f, 1e-4f);

    s.Tick(0.1f);  // crosses 0.75 half way through the update: 0.05 s of the transition have run
    ASSERT_TRUE(s.animator->IsInTransition(0));
    EXPECT_TRUE(s.InState("Base Layer.A"));
    EXPECT_TRUE(s.animator->GetNextAnimatorStateInfo(0).IsName("Base Layer.B"));
    // The update ends at 0.80, 0.05 s after the exit point. That is half of the 0.1 s blend but
    // only 0.05 of B's 1 s clip, so the two normalised times differ.
    EXPECT_NEAR(s.animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(s.animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-3f);

    s.Tick(0.04f);  // 0.09 s of 0.1 s
    EXPECT_TRUE(s.animator->IsInTransition(0));
    s.Tick(0.02f);  // done: B alone, 0.01 s past the end of the transition
    EXPECT_FALSE(s.animator->IsInTransition(0));
    EXPECT_TRUE(s.InState("B"));
    // B has been running since the exit point, not since the blend ended: 0.05 + 0.04 + 0.02 =
    // 0.11 s of a 1 s clip.
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.11f, 1e-3f);
    // Outside a transition the next state's info is empty, and its path hash of 0 shows that.
    EXPECT_EQ(s.animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

TEST(AnimatorStateMachine, LoopingExitTimeWaitsForTheNextPassOnceConditionsHold) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "clips": [ {"name": "a", "length": 1.0, "loop": true} ],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "A", "motion": "a", "transitions": [{"to": "B", "exitTime": 0.5, "duration": 0,
             "conditions": [{"parameter": "Go", "mode": "if"}]}]},
          {"name": "B"} ]} ]
    })"));
    s.TickN(6, 0.1f);  // 0.6: the pass at 0.5 went by without the condition
    s.animator->SetBool("Go", true);
    // The eight ticks stop short of 1.5. If the pass at 0.5 still counted as reached, A would
    // leave on the first tick after Go is set.
    s.TickN(8, 0.1f);  // 1.4
    EXPECT_TRUE(s.InState("A"));
    s.Tick(0.2f);  // crosses 1.5
    EXPECT_TRUE(s.InState("B"));
    // The last tick runs from 1.4 to 1.6. The exit point at 1.5 leaves 0.1 s over, and B receives
    // it in the same tick.
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-3f);  // B is 1 s (empty)
}

TEST(AnimatorStateMachine, TriggerIsConsumedByTheTransitionThatUsesIt) {
    // A and B lead to each other on the same trigger: a trigger that survived its first use would bounce
    // the layer back to A.
    Fixture s(Controller(R"({
      "parameters": [{"name": "Swap", "type": "trigger"}],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "A", "transitions": [{"to": "B", "duration": 0, "conditions": [{"parameter": "Swap", "mode": "if"}]}]},
          {"name": "B", "transitions": [{"to": "A", "duration": 0, "conditions": [{"parameter": "Swap", "mode": "if"}]}]}
      ]} ]
    })"));
    s.Tick(0.02f);
    s.animator->SetTrigger("Swap");
    // Reading a trigger does not use it up; it is still pending for the tick below.
    EXPECT_TRUE(s.animator->GetTrigger(AnimatorHash("Swap")));
    s.Tick(0.02f);
    EXPECT_TRUE(s.InState("B"));
    EXPECT_FALSE(s.animator->GetTrigger(AnimatorHash("Swap")));
    // The odd number of ticks matters. With one jump per tick, a surviving trigger would go A, B,
    // A, B, A and end in A, while an even number would land back in B and hide the mistake.
    s.TickN(5, 0.02f);
    EXPECT_TRUE(s.InState("B"));
    // A consumed trigger can be set again, and this time it serves the transition in the other
    // direction.
    s.animator->SetTrigger("Swap");
    s.Tick(0.02f);
    EXPECT_TRUE(s.InState("A"));
}

TEST(AnimatorStateMachine, UnusedTriggerStaysSetUntilResetOrUsed) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "A", "transitions": [{"to": "B", "duration": 0, "conditions": [
              {"parameter": "Ready", "mode": "if"}, {"parameter": "Go", "mode": "if"}]}]},
          {"name": "B"} ]} ]
    })"));
    s.animator->SetTrigger("Go");
    // The transition is tested three times and fails on Ready each time. A failed test must leave
    // Go set, or the request would be lost before Ready arrives.
    s.TickN(3, 0.02f);
    EXPECT_TRUE(s.InState("A"));
    EXPECT_TRUE(s.animator->GetTrigger(AnimatorHash("Go")));
    // Go is not set again here, so the jump below depends on the trigger kept from before the
    // three ticks.
    s.animator->SetBool("Ready", true);
    s.Tick(0.02f);
    EXPECT_TRUE(s.InState("B"));
    EXPECT_FALSE(s.animator->GetTrigger(AnimatorHash("Go")));
}

// A lasts 2 s and B 1 s, so a time in seconds and a fraction of A's length give different results.
// Go starts out false, which keeps the layer in A until a test acts.
const char* twoStatesJson = R"({
  "parameters": [{"name": "Go", "type": "bool"}],
  "clips": [ {"name": "a", "length": 2.0, "loop": true}, {"name": "b", "length": 1.0, "loop": true} ],
  "layers": [ {"name": "Base Layer", "states": [
      {"name": "A", "motion": "a", "transitions": [{"to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "B", "motion": "b"} ]} ]
})";

TEST(AnimatorStateMachine, CrossFadeReportsOldStateCurrentAndNewStateNextUntilItEnds) {
    struct Case {
        bool fixed;
        float duration;
        float seconds;  // expected length of the blend
    };
    // The same blend is requested in both units: the fixed call takes seconds, the other a
    // fraction of the current state's length, so 0.25 has to last 0.5 s.
    for (const Case c : {Case{true, 0.3f, 0.3f}, Case{false, 0.25f, 0.5f}}) {  // normalised: 0.25 of A's 2 s
        SCOPED_TRACE(c.fixed ? "fixed" : "normalised");
        Fixture s(Controller(twoStatesJson));
        s.Tick(0.1f);
        // One call names B by its full path and the other by its short name; both must find the
        // same state.
        if (c.fixed) s.animator->CrossFadeInFixedTime("Base Layer.B", c.duration);
        else s.animator->CrossFade("B", c.duration);
        EXPECT_FALSE(s.animator->IsInTransition(0));  // requests wait for the animation phase
        // Adding 0.5 before the cast rounds to the nearest whole frame, since a quotient just
        // under 6 would otherwise be cut to 5. The cases give 6 and 10 frames.
        const int frames = static_cast<int>(c.seconds / 0.05f + 0.5f);
        // The loop stops one frame early, at 0.25 s of 0.3 s or 0.45 s of 0.5 s, so the blend must
        // still be running at every check.
        for (int i = 0; i < frames - 1; ++i) {
            s.Tick(0.05f);
            ASSERT_TRUE(s.animator->IsInTransition(0)) << i;
            EXPECT_TRUE(s.InState("A"));
            EXPECT_TRUE(s.animator->GetNextAnimatorStateInfo(0).IsName("B"));
        }
        // The last step is 0.01 s longer than the others. It carries the total past the end of the
        // blend, so rounding in the summed frame times cannot leave it just short.
        s.Tick(0.06f);
        EXPECT_FALSE(s.animator->IsInTransition(0));
        EXPECT_TRUE(s.InState("B"));
    }
}

TEST(AnimatorStateMachine, WriteInFrameCallIsEvaluatedInTheSameFramesAnimationPhase) {
    Fixture s(Controller(twoStatesJson));
    auto& hook = s.object->AddComponent<FrameHook>();
    bool stateInFrameCall = false, boolReadBack = false, stateInLateCall = false;
    int frame = 0;
    hook.onFrame = [&] {
        // Only the third frame writes, and it is the last one ticked, so no later evaluation can
        // account for the change to B.
        if (++frame != 3) return;
        s.animator->SetBool("Go", true);
        // Parameters read back at once, unlike states, which change only when the layer is
        // evaluated.
        boolReadBack = s.animator->GetBool("Go");
        stateInFrameCall = s.InState("A");
    };
    hook.onLate = [&] {
        // The frame counter is raised in onFrame, which runs earlier in the same frame, so 3 here
        // means the frame that wrote Go.
        if (frame == 3) stateInLateCall = s.InState("B");
    };
    s.TickN(3, 0.02f);
    EXPECT_TRUE(boolReadBack);
    EXPECT_TRUE(stateInFrameCall);  // the query still reports the last evaluation
    EXPECT_TRUE(stateInLateCall);   // the same frame's animation phase saw the write
}

TEST(AnimatorStateMachine, PlayJumpsAtTheNextEvaluationAndUnknownStatesAreRefused) {
    Fixture s(Controller(twoStatesJson));
    s.Tick(0.1f);
    // The third argument is the normalised time to start at. The following tick adds its 0.1 s on
    // top, which gives 0.25 + 0.1 = 0.35 in B's 1 s clip.
    s.animator->Play("Base Layer.B", 0, 0.25f);
    EXPECT_TRUE(s.InState("A"));
    s.Tick(0.1f);
    EXPECT_TRUE(s.InState("B"));
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);

    LogCapture log;
    s.animator->Play("Base Layer.Nowhere");
    // The unknown state has to leave B playing; the tick gives a wrongly accepted request the
    // chance to take effect.
    s.Tick(0.1f);
    EXPECT_TRUE(s.InState("B"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be found"));
}

TEST(AnimatorStateMachine, AnyStateTransitionsMayRefuseToReenterTheirDestination) {
    for (bool toSelf : {true, false}) {
        Fixture s(Controller(std::string(R"({
          "parameters": [{"name": "Hit", "type": "bool"}],
          "clips": [ {"name": "h", "length": 1.0, "loop": true} ],
          "layers": [ {"name": "Base Layer", "states": [ {"name": "Idle"}, {"name": "Hurt", "motion": "h"} ],
            "anyState": [ {"to": "Hurt", "duration": 0, "canTransitionToSelf": )") +
                             (toSelf ? "true" : "false") +
                             R"(, "conditions": [{"parameter": "Hit", "mode": "if"}]} ] } ]
        })"));
        // A bool stays true over all five ticks and so offers the transition each time. A trigger
        // would be used up by the first entry, and both cases would then look alike.
        s.animator->SetBool("Hit", true);
        s.TickN(5, 0.1f);
        EXPECT_TRUE(s.InState("Hurt"));
        // Re-entering every frame restarts the state; refusing lets it run on.
        const float t = s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // Hurt gets 0.1 s per tick. Restarted every time it shows only the last 0.1 s; left alone
        // it adds up five ticks to 0.5 of its 1 s clip.
        EXPECT_NEAR(t, toSelf ? 0.1f : 0.5f, 1e-3f);
    }
}

TEST(AnimatorStateMachine, InterruptionBySourceTransitionReplacesTheDestination) {
    const char* json = R"({
      "parameters": [{"name": "ToB", "type": "bool"}, {"name": "ToC", "type": "bool"}],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "A", "transitions": [
              {"to": "B", "duration": 1, "fixedDuration": true, "interruption": "%s", "conditions": [{"parameter": "ToB", "mode": "if"}]},
              {"to": "C", "duration": 1, "fixedDuration": true, "conditions": [{"parameter": "ToC", "mode": "if"}]}]},
          {"name": "B"}, {"name": "C"} ]} ]
    })";
    for (const char* mode : {"none", "source"}) {
        SCOPED_TRACE(mode);
        char buf[2048];
        // The JSON serves as the format string, so its single %s must stay the only percent sign
        // in it.
        std::snprintf(buf, sizeof buf, json, mode);
        Fixture s(Controller(buf));
        s.animator->SetBool("ToB", true);
        s.Tick(0.1f);
        // ToB is cleared so that only the transition to C still has its condition met. A's
        // transitions list B first, and a true ToB could win again.
        s.animator->SetBool("ToB", false);
        s.animator->SetBool("ToC", true);
        // Both blends last 1 s and at most 0.2 s have passed, so a transition is running whichever
        // destination was kept.
        s.Tick(0.1f);
        ASSERT_TRUE(s.animator->IsInTransition(0));
        // An interruption replaces the destination only; A stays the current state in both modes.
        EXPECT_TRUE(s.InState("A"));
        const bool interrupted = std::string(mode) == "source";
        EXPECT_EQ(s.animator->GetNextAnimatorStateInfo(0).IsName("C"), interrupted);
        EXPECT_EQ(s.animator->GetNextAnimatorStateInfo(0).IsName("B"), !interrupted);
    }
}

TEST(AnimatorStateMachine, SubMachinesAreAddressedByFullPathAndEnteredAtTheirDefaultState) {
    // UseCar drives both directions: true leads from Grounded into the Car machine, false takes
    // Open to Exit. The two conditions are opposites, so the layer cannot bounce between them
    // within one setting.
    Fixture s(Controller(R"({
      "parameters": [{"name": "UseCar", "type": "bool"}],
      "layers": [ {"name": "Base Layer", "defaultState": "Grounded",
        "states": [ {"name": "Grounded", "transitions": [{"to": "Car", "duration": 0, "conditions": [{"parameter": "UseCar", "mode": "if"}]}]} ],
        "machines": [ {"name": "Car", "defaultState": "Open",
            "states": [ {"name": "Open", "transitions": [{"to": "Exit", "duration": 0, "conditions": [{"parameter": "UseCar", "mode": "ifNot"}]}]},
                        {"name": "Sit"} ]} ] } ]
    })"));
    s.Tick(0.1f);
    EXPECT_EQ(s.CurrentHash(), AnimatorHash("Base Layer.Grounded"));
    s.animator->SetBool("UseCar", true);
    s.Tick(0.1f);
    // The transition names the machine Car, not a state, and therefore ends in that machine's
    // default state Open.
    EXPECT_EQ(s.CurrentHash(), AnimatorHash("Base Layer.Car.Open"));
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, AnimatorHash("Open"));
    // Sit has no transition leading to it, yet it is found by its path through the machine.
    EXPECT_TRUE(s.animator->HasState(0, AnimatorHash("Base Layer.Car.Sit")));
    s.animator->SetBool("UseCar", false);
    s.Tick(0.1f);
    // Exit leaves the machine, and the parent layer ends up in its own default state, Grounded.
    EXPECT_TRUE(s.InState("Base Layer.Grounded"));
}

TEST(AnimatorStateMachine, SpeedParameterAndPlaybackSpeedScaleStateTime) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "Rate", "type": "float", "default": 2}],
      "clips": [ {"name": "a", "length": 2.0, "loop": true} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "A", "motion": "a", "speed": 0.5, "speedParameter": "Rate"} ]} ]
    })"));
    s.TickN(5, 0.1f);  // speed 0.5 x 2 = 1: 0.5 s of a 2 s clip
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    s.animator->speed = 2.0f;
    // The animator's speed multiplies the state's: 0.5 x 2 x 2 = 2, so 0.5 s of ticks advance the
    // state by 1 s, half of the 2 s clip.
    s.TickN(5, 0.1f);
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    s.animator->SetEnabled(false);
    s.TickN(5, 0.1f);
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    s.animator->SetEnabled(true);
    // Disabling froze the state without resetting it. The single tick adds 0.1 s x 2 = 0.2 s, or
    // 0.1 of the clip, to the 0.75 kept from before.
    s.Tick(0.1f);
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.85f, 1e-4f);
}

TEST(AnimatorStateMachine, DampedFloatClosesTheGapExponentially) {
    Fixture s(Controller(R"({ "parameters": [{"name": "Forward", "type": "float"}],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "A"} ]} ] })"));
    // The arguments after the target are damp time and time step. Each call leaves exp(-0.02 /
    // 0.1) of the gap, so five leave exp(-1) and the value reaches about 0.632. No tick is needed,
    // as damping happens in the call.
    for (int i = 0; i < 5; ++i) s.animator->SetFloat("Forward", 1.0f, 0.1f, 0.02f);  // 0.1 s: one damp time
    EXPECT_NEAR(s.animator->GetFloat("Forward"), 1.0f - std::exp(-1.0f), 1e-4f);
    // A damp time of 0 sets the value directly.
    s.animator->SetFloat("Forward", 0.25f, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(s.animator->GetFloat("Forward"), 0.25f);
}

TEST(AnimatorStateMachine, WrongParameterUseWarnsOnceAndReadsNeutral) {
    Fixture s(Controller(twoStatesJson));
    LogCapture log;
    s.animator->SetFloat("Go", 3.0f);  // a bool
    s.animator->SetFloat("Go", 3.0f);
    EXPECT_FALSE(s.animator->GetBool("Missing"));
    // Three wrong uses give two warnings: the repeated SetFloat on Go warns once, and the unknown
    // name Missing warns separately.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // The mismatched float writes must not have reached the bool, which still has its default.
    EXPECT_FALSE(s.animator->GetBool("Go"));
}

TEST(AnimatorHashTest, IsFnv1aOver32Bits) {
    // The hash is returned as a signed int. Both constants have the top bit set, hence the casts
    // from unsigned, and hashes may be negative.
    EXPECT_EQ(AnimatorHash(""), static_cast<int>(0x811C9DC5u));
    EXPECT_EQ(AnimatorHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_EQ(Animator::StringToHash("Base Layer.Grounded"), AnimatorHash("Base Layer.Grounded"));
    // The whole path is hashed, so a state's full path and its short name are different keys.
    EXPECT_NE(AnimatorHash("Base Layer.Punch"), AnimatorHash("Punch"));
}

}  // namespace

namespace {

TEST(AnimatorStateMachine, ExitTimeSemanticsForLoopingAndOneShotStates) {
    struct Case {
        bool loop;
        float exitTime;
        float conditionFrom;  // seconds
        float expectedFire;   // seconds
    };
    const Case cases[] = {
        {true, 0.5f, 0.0f, 0.5f},   // first pass
        {true, 0.5f, 0.8f, 1.5f},   // condition after the point: the next pass
        {true, 1.5f, 0.0f, 1.5f},   // beyond one pass: once, at 1.5
        {false, 0.5f, 0.8f, 0.8f},  // a one-shot past its exit time leaves as soon as the condition holds
        {false, 0.5f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " exit " << c.exitTime << " from " << c.conditionFrom);
        char json[1024];
        std::snprintf(json, sizeof json, R"({
          "parameters": [{"name": "Go", "type": "bool"}],
          "clips": [ {"name": "a", "length": 1.0, "loop": %s} ],
          "layers": [ {"name": "Base Layer", "states": [
              {"name": "A", "motion": "a", "transitions": [{"to": "B", "exitTime": %f, "duration": 0,
                  "conditions": [{"parameter": "Go", "mode": "if"}]}]},
              {"name": "B"} ]} ]
        })",
                      c.loop ? "true" : "false", static_cast<double>(c.exitTime));
        Fixture s(Controller(json));
        float t = 0.0f;
        float fired = -1.0f;
        // The limit of 300 frames, 9 s, ends the search if the transition never fires; fired then
        // stays at -1 and the check below fails.
        for (int i = 0; i < 300 && fired < 0.0f; ++i) {
            // t is a sum of rounded steps, so the small slack keeps a frame that starts on the
            // requested time from being missed.
            if (t >= c.conditionFrom - 1e-4f) s.animator->SetBool("Go", true);
            s.Tick(0.03f);
            t += 0.03f;
            // Subtracting the time B has already run recovers the moment inside the frame. For an
            // exit at 0.5 the frame ends at 0.51 with B at 0.01. The empty B counts as 1 s long,
            // so its normalised time is in seconds.
            if (s.InState("B")) fired = t - s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        }
        // Frames are 0.03 s; a condition written in a frame is seen in that frame's animation phase.
        EXPECT_NEAR(fired, c.expectedFire, c.expectedFire == c.conditionFrom ? 0.031f : 1e-3f);
    }
}

}  // namespace
