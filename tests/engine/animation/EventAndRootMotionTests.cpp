/*
 * Drives small controllers for a known time and checks two things that clips give off as they
 * play: event messages and root motion. Event tests count what the recorder received after a
 * number of ticks. Root motion tests read DeltaPosition and Velocity, which describe the latest
 * tick, or the object's transform. With applyRootMotion off the deltas are still reported but the
 * object is not moved, so the motion can be measured by itself. Expected numbers follow from clip
 * length, speed and step, and have to be worked out again when one of these changes.
 */
#include "AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using AnimTest::Controller;
using AnimTest::Fixture;

namespace {

const char* loopEventJson = R"({
  "clips": [ {"name": "walk", "length": 1.0, "loop": true,
              "events": [{"function": "OnStep", "time": 0.5, "value": 7}]} ],
  "layers": [ {"name": "Base Layer", "states": [ {"name": "Walk", "motion": "walk"} ]} ]
})";

// Passes over normalised time 0.5 within (0, t].
int PassesOverHalf(double t) { return t < 0.5 ? 0 : static_cast<int>(std::floor(t - 0.5)) + 1; }

TEST(AnimatorEvents, KeyAtHalfFiresOncePerLoopWhateverTheStep) {
    struct Case {
        float dt;
        float speed;
        int frames;
    };
    // 0.1 steps land near the key; 0.25 and 0.5 land exactly on it; 0.3 jumps over it; speed 4 at 0.3 s
    // covers 1.2 passes per update, so some updates pass the key twice.
    for (const Case c : {Case{0.1f, 1, 37}, Case{0.25f, 1, 13}, Case{0.3f, 1, 11}, Case{0.3f, 4, 7}}) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " speed " << c.speed);
        Fixture s(Controller(loopEventJson));
        s.animator->speed = c.speed;
        int expected = 0;
        for (int f = 1; f <= c.frames; ++f) {
            s.Tick(c.dt);
            // normalizedTime counts whole loops as well as the fraction, so the expected count can
            // be taken from it in place of a second clock.
            const double t = static_cast<double>(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
            // With dt 0.3 and speed 4 the time goes 1.2, 2.4, 3.6. The expected totals are 1, 2
            // and 4, so the third update has to deliver two messages.
            expected = PassesOverHalf(t);
            ASSERT_EQ(s.events->Count("OnStep"), expected) << "frame " << f << " t " << t;
        }
        // Guards against a run too short to loop: the four cases end at 4, 3, 3 and 8 events.
        EXPECT_GT(expected, 2);
        EXPECT_EQ(MessageInt(s.events->entries.front().value), 7);
    }
}

TEST(AnimatorEvents, OneShotClipFiresOnceAndKeysAtZeroFireOnEntry) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "Again", "type": "trigger"}],
      "clips": [ {"name": "punch", "length": 0.5,
                  "events": [{"function": "OnStart", "time": 0}, {"function": "OnPunch", "time": 0.4, "value": "left"}]} ],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "Punch", "motion": "punch"} ],
        "anyState": [ {"to": "Punch", "duration": 0, "conditions": [{"parameter": "Again", "mode": "if"}]} ] } ]
    })"));
    // A key at time 0 has no earlier moment to be passed from, so it counts as part of entering
    // the state.
    s.Tick(0.05f);
    EXPECT_EQ(s.events->Count("OnStart"), 1);
    s.TickN(2, 0.05f);  // 0.15 s of 0.5 s: 0.3, the key at 0.4 is still ahead
    EXPECT_EQ(s.events->Count("OnPunch"), 0);
    s.TickN(40, 0.05f);  // far past the end: the clip holds, the key does not repeat
    EXPECT_EQ(s.events->Count("OnPunch"), 1);
    EXPECT_EQ(MessageString(s.events->entries.back().value), "left");
    EXPECT_EQ(s.events->Count("OnStart"), 1);
    // anyState lets Punch lead to itself, which restarts the clip and makes both keys due again.
    // Ten ticks are 0.5 s, well past the second key at 0.4 x 0.5 = 0.2 s.
    s.animator->SetTrigger("Again");
    s.TickN(10, 0.05f);
    EXPECT_EQ(s.events->Count("OnStart"), 2);
    EXPECT_EQ(s.events->Count("OnPunch"), 2);
}

TEST(AnimatorEvents, EventsOfSilentLayersAndZeroWeightChildrenStayQuiet) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "Blend", "type": "float"}],
      "clips": [ {"name": "a", "length": 1.0, "loop": true, "events": [{"function": "FromA", "time": 0.5}]},
                 {"name": "b", "length": 1.0, "loop": true, "events": [{"function": "FromB", "time": 0.5}]},
                 {"name": "upper", "length": 1.0, "loop": true, "events": [{"function": "FromUpper", "time": 0.5}]} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "Move", "motion": {"blend1D": "Blend", "children": [
                     {"threshold": 0, "motion": "a"}, {"threshold": 1, "motion": "b"}]}} ]},
                  {"name": "Upper", "weight": 0, "states": [ {"name": "U", "motion": "upper"} ]} ]
    })"));
    // One second is one full loop. With Blend at 0 clip b has weight 0, and Upper has layer weight
    // 0, so the keys of both stay silent.
    s.TickN(10, 0.1f);
    EXPECT_EQ(s.events->Count("FromA"), 1);
    EXPECT_EQ(s.events->Count("FromB"), 0);
    EXPECT_EQ(s.events->Count("FromUpper"), 0);
    s.animator->SetFloat("Blend", 0.5f);
    s.animator->SetLayerWeight(1, 0.5f);
    s.TickN(10, 0.1f);
    EXPECT_EQ(s.events->Count("FromA"), 2);
    // A count of 1 here and for FromUpper shows that keys passed while silent are not delivered
    // later.
    EXPECT_EQ(s.events->Count("FromB"), 1);
    EXPECT_EQ(s.events->Count("FromUpper"), 1);
}

TEST(AnimatorEvents, SourceStateKeysStillFireDuringTheTransitionOut) {
    Fixture s(Controller(R"({
      "clips": [ {"name": "kick", "length": 1.0, "events": [{"function": "OffKick", "time": 0.9}]} ],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "Kick", "motion": "kick", "transitions": [{"to": "Idle", "exitTime": 0.8, "duration": 0.2}]},
          {"name": "Idle"} ]} ]
    })"));
    // The transition starts at 0.8 s and lasts until 1.0 s, so the key at 0.9 s falls inside it
    // while Kick is fading out.
    s.TickN(20, 0.1f);
    EXPECT_TRUE(s.InState("Idle"));
    EXPECT_EQ(s.events->Count("OffKick"), 1);
}

// Velocity 1 -> 2 -> 1 m/s over a 1.2 s loop: 1.8 m per cycle, with a constant turn of 30 deg/s.
const char* rootMotionJson = R"({
  "clips": [ {"name": "walk", "length": 1.2, "loop": true, "rootMotion": [
      {"time": 0, "velocity": [0, 0, 1]}, {"time": 0.5, "velocity": [0, 0, 2], "turn": 30}, {"time": 1, "velocity": [0, 0, 1]}]} ],
  "layers": [ {"name": "Base Layer", "states": [ {"name": "Walk", "motion": "walk"} ]} ]
})";

TEST(AnimatorRootMotion, OneCycleIntegratesToTheClipsDistanceWhateverTheStep) {
    auto ctl = Controller(rootMotionJson);
    ASSERT_TRUE(ctl);
    const AnimationClip& clip = ctl->clips[0];
    // The speed averages 1.5 m/s, and 1.5 x 1.2 s = 1.8 m.
    EXPECT_NEAR(clip.CycleDisplacement().z, 1.8f, 1e-5f);
    // The steps divide the cycle into 24, 12, 5 and 4 frames. At 0.24 s the third step runs from
    // 0.48 to 0.72 s, across the peak at 0.6 s: averaging its two ends gives 1.8 m/s, but the true
    // mean is 1.9, so sampling the ends alone would miss the tolerance.
    for (float dt : {0.05f, 0.1f, 0.24f, 0.3f}) {
        SCOPED_TRACE(dt);
        Fixture s(ctl);
        s.animator->applyRootMotion = false;  // measure the deltas alone, the body stays put
        const int frames = static_cast<int>(std::lround(1.2f / dt));
        Vec3 sum(0.0f);
        for (int i = 0; i < frames; ++i) {
            s.Tick(dt);
            sum += s.animator->DeltaPosition();
        }
        EXPECT_NEAR(sum.z, 1.8f, 1e-4f);
        EXPECT_NEAR(sum.x, 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(s.animator->Velocity()), glm::length(s.animator->DeltaPosition()) / dt, 1e-4f);
        EXPECT_EQ(s.object->GetTransform().Position(), Vec3(0.0f));
    }
}

TEST(AnimatorRootMotion, BuiltInApplicationMovesAndTurnsTheObject) {
    Fixture s(Controller(R"({
      "clips": [ {"name": "turn", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 2], "turn": 90}]} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "T", "motion": "turn"} ]} ]
    })"));
    s.object->GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // facing +X
    // 2 m/s for 0.01 s is 0.02 m; the step is short enough for the 0.9 degrees turned in it not to
    // matter.
    s.Tick(0.01f);
    // Facing +X, the forward velocity moves along +X.
    EXPECT_NEAR(s.object->GetTransform().Position().x, 0.02f, 1e-5f);
    // One second in total at 90 degrees per second, added to the starting 90.
    s.TickN(99, 0.01f);
    EXPECT_NEAR(s.object->GetTransform().EulerAngles().y, 180.0f, 0.05f);
}

class MoveHandler : public Component, public IAnimatorMoveHandler {
public:
    int calls = 0;
    Vec3 total{0.0f};
    void OnAnimatorMove(Animator& a) override {
        ++calls;
        total += a.DeltaPosition();
    }
};

TEST(AnimatorRootMotion, MoveHandlerTakesOverAndIsSkippedWhileRootMotionIsOff) {
    Fixture s(Controller(rootMotionJson));
    auto& h = s.object->AddComponent<MoveHandler>();
    // 24 ticks of 0.05 s make one 1.2 s cycle, with one call per tick. The handler was added after
    // the animator and is still found.
    s.TickN(24, 0.05f);
    EXPECT_EQ(h.calls, 24);
    EXPECT_NEAR(h.total.z, 1.8f, 1e-4f);
    EXPECT_EQ(s.object->GetTransform().Position(), Vec3(0.0f));  // the handler decides, not the animator
    s.animator->applyRootMotion = false;
    s.TickN(5, 0.05f);
    EXPECT_EQ(h.calls, 24);
    EXPECT_GT(s.animator->DeltaPosition().z, 0.0f);  // still reported
}

TEST(AnimatorRootMotion, BlendTreeSpeedFollowsItsParameter) {
    // Thresholds as a locomotion tree: idle 0, walk 1.5 m/s at 0.5, run 4 m/s at 1.
    Fixture s(Controller(R"({
      "parameters": [{"name": "Forward", "type": "float"}],
      "clips": [ {"name": "idle", "length": 2.0, "loop": true},
                 {"name": "walk", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 1.5]}]},
                 {"name": "run", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 4]}]} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "Grounded", "motion": {"blend1D": "Forward", "children": [
           {"threshold": 0, "motion": "idle"}, {"threshold": 0.5, "motion": "walk"}, {"threshold": 1, "motion": "run"}]}} ]} ]
    })"));
    s.animator->applyRootMotion = false;
    struct Case {
        float forward, speed;
    };
    // 0.75 lies half-way between walk and run: (1.5 + 4) / 2 = 2.75. A value of 2 is beyond the
    // last threshold and gives plain run speed. The idle clip has no root motion and counts as
    // standing still.
    for (const Case c : {Case{0, 0}, Case{0.5f, 1.5f}, Case{0.75f, 2.75f}, Case{1, 4}, Case{2, 4}}) {
        s.animator->SetFloat("Forward", c.forward);
        s.Tick(0.1f);
        EXPECT_NEAR(s.animator->Velocity().z, c.speed, 1e-3f) << c.forward;
    }
}

}  // namespace

namespace {

TEST(AnimatorRootMotion, TwoDimensionalBlendIsExactAtItsChildrenAndLinearBetweenNeighbours) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "FlyX", "type": "float"}, {"name": "FlyZ", "type": "float"}],
      "clips": [ {"name": "hover", "length": 1, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 0]}]},
                 {"name": "fwd", "length": 1, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 1]}]},
                 {"name": "back", "length": 1, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, -1]}]},
                 {"name": "left", "length": 1, "loop": true, "rootMotion": [{"time": 0, "velocity": [-1, 0, 0]}]},
                 {"name": "right", "length": 1, "loop": true, "rootMotion": [{"time": 0, "velocity": [1, 0, 0]}]} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "Fly", "motion": {"blend2D": ["FlyX", "FlyZ"], "children": [
          {"position": [0, 0], "motion": "hover"}, {"position": [0, 1], "motion": "fwd"}, {"position": [0, -1], "motion": "back"},
          {"position": [-1, 0], "motion": "left"}, {"position": [1, 0], "motion": "right"}]}} ]} ]
    })"));
    s.animator->applyRootMotion = false;
    struct Case {
        float x, z;
        Vec3 velocity;
    };
    // (0, -0.25) is a quarter back and three quarters hover, so the speed is a quarter. (3, 0)
    // lies outside the children and is held to right at full weight, not extrapolated to 3 m/s.
    for (const Case c : {Case{0, 1, {0, 0, 1}}, Case{-1, 0, {-1, 0, 0}}, Case{0, 0, {0, 0, 0}},
                         Case{0.5f, 0, {0.5f, 0, 0}}, Case{0, -0.25f, {0, 0, -0.25f}}, Case{3, 0, {1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        s.animator->SetFloat("FlyX", c.x);
        s.animator->SetFloat("FlyZ", c.z);
        s.Tick(0.1f);
        EXPECT_NEAR(glm::length(s.animator->Velocity() - c.velocity), 0.0f, 1e-4f);
    }
}

}  // namespace

namespace {

TEST(AnimatorEvents, AStateReplacedBeforeItPlaysFiresNothing) {
    Fixture s(Controller(R"({
      "clips": [ {"name": "a", "length": 1, "events": [{"function": "AEnter", "time": 0}]},
                 {"name": "b", "length": 1, "events": [{"function": "BEnter", "time": 0}]} ],
      "layers": [ {"name": "Base Layer", "defaultState": "A", "states": [ {"name": "A", "motion": "a"}, {"name": "B", "motion": "b"} ]} ]
    })"));
    s.animator->Play("B");  // before the first evaluation, as a pooled character's reset does
    s.Tick(0.1f);
    // A is the default and has a key at time 0, which would fire if the state were entered and
    // then replaced. Play comes before the first tick, so B is the first state to be evaluated.
    EXPECT_EQ(s.events->Count("AEnter"), 0);
    EXPECT_EQ(s.events->Count("BEnter"), 1);
}

}  // namespace
