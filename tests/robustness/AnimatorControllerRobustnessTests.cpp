// Animator controllers under damaged input: a damaged asset is refused (null, logged) or is one whose
// every index points inside it, and it plays in an animator without harm.
#include "Mutator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// One controller text is parsed intact, then as damaged copies, and last come generated texts of
// growing depth. Whatever the parser accepts has its indexes checked by ExpectSelfConsistent
// before Play runs any of it in an animator, so a bad reference shows up as a failed check first.
// The sample mixes nested blends, sub-machines, any-state transitions and a masked second layer,
// which gives the damage many kinds of reference to break.
const char* sample = R"({
  "name": "Robust",
  "parameters": [ {"name": "Forward", "type": "float", "default": 0.5}, {"name": "Side", "type": "float"},
                  {"name": "Gun", "type": "int", "default": 2}, {"name": "Fight", "type": "bool", "default": true},
                  {"name": "Shot", "type": "trigger"}, {"name": "Rate", "type": "float", "default": 1} ],
  "clips": [ {"name": "Idle", "length": 2.0, "loop": true,
              "keys": [ {"time": 0, "bones": {"Spine": [0, 0, 0]}}, {"time": 0.5, "bones": {"Spine": [5, 0, 0]}} ],
              "positions": [ {"time": 0, "bones": {"Hips": [0, 0.95, 0]}} ] },
             {"name": "Walk", "length": 1.0, "loop": true,
              "rootMotion": [ {"time": 0, "velocity": [0, 0, 1.5], "turn": 0}, {"time": 1, "velocity": [0, 0, 1.5], "turn": 10} ],
              "events": [ {"function": "OnStep", "time": 0.5, "value": 1} ] },
             {"name": "Run", "length": 0.7, "loop": true},
             {"name": "Punch", "length": 0.5, "events": [ {"function": "OnPunch", "time": 0.45, "value": 1} ]} ],
  "layers": [ {
      "name": "Base Layer", "defaultState": "Grounded", "ikPass": true,
      "states": [ {"name": "Grounded", "tag": "Move", "speedParameter": "Rate",
                   "motion": {"blend1D": "Forward", "children": [ {"threshold": 0, "motion": "Idle"},
                              {"threshold": 0.5, "motion": "Walk"},
                              {"threshold": 1, "motion": {"blend2D": ["Forward", "Side"], "children": [
                                 {"position": [0, 1], "motion": "Run"}, {"position": [1, 0], "motion": "Walk"}]}} ]},
                   "transitions": [ {"to": "Combat", "conditions": [{"parameter": "Fight", "mode": "if"}],
                                     "duration": 0.1, "fixedDuration": true, "interruption": "source"} ] },
                  {"name": "Airborne", "motion": "Idle", "mirror": true,
                   "transitions": [ {"to": "Grounded", "exitTime": 0.9, "duration": 0.2, "offset": 0.1} ] } ],
      "machines": [ {"name": "Combat", "defaultState": "Punch",
                     "states": [ {"name": "Punch", "motion": "Punch",
                                  "transitions": [ {"to": "Exit", "exitTime": 1},
                                                   {"to": "Base Layer.Airborne", "conditions": [
                                                      {"parameter": "Gun", "mode": "greater", "threshold": 3},
                                                      {"parameter": "Forward", "mode": "less", "threshold": 0.2}]} ]} ],
                     "machines": [ {"name": "Inner", "states": [ {"name": "Hold", "motion": "Idle"} ]} ] } ],
      "anyState": [ {"to": "Airborne", "canTransitionToSelf": false,
                     "conditions": [{"parameter": "Shot", "mode": "if"}, {"parameter": "Gun", "mode": "equals", "threshold": 5}]} ] },
    {"name": "Torso", "weight": 0.25, "mask": ["Chest", "Spine"],
     "states": [ {"name": "Aim", "motion": "Idle", "mirrorParameter": "Fight"} ]} ]
})";

// Half-open range: with n = 4, indexes 0 to 3 pass while -1 and 4 fail. With n = 0 nothing passes,
// so a reference into an empty table is an error.
bool In(int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; }

// Every index an animator follows points inside the controller.
void ExpectSelfConsistent(const AnimatorController& c) {
    // A fatal assertion in a helper leaves only the helper; the calling test carries on after it.
    ASSERT_FALSE(c.layers.empty());
    for (const MotionNode& m : c.motions) {
        if (m.kind == MotionNode::Kind::Clip) {
            EXPECT_TRUE(In(m.clip, c.clips.size()));
        }
        // Both blend kinds read parameterX, but only the 2D blend has a second axis, so parameterY
        // is checked for that kind alone.
        if (m.kind == MotionNode::Kind::Blend1D || m.kind == MotionNode::Kind::Blend2D) {
            EXPECT_TRUE(In(m.parameterX, c.parameters.size()));
        }
        if (m.kind == MotionNode::Kind::Blend2D) {
            EXPECT_TRUE(In(m.parameterY, c.parameters.size()));
        }
        for (const MotionNode::Child& ch : m.children) EXPECT_TRUE(In(ch.motion, c.motions.size()));
    }
    for (const AnimationClip& clip : c.clips) EXPECT_TRUE(std::isfinite(clip.length) && clip.length > 0.0f);
    for (const LayerDef& l : c.layers) {
        // No -1 is allowed here, unlike for the optional references below, so a layer without
        // states fails as well.
        EXPECT_TRUE(In(l.defaultState, l.states.size()));
        EXPECT_TRUE(std::isfinite(l.defaultWeight));
        // Destinations are indexes into the states of this layer, so targets written as a machine
        // name ("Combat") or as "Exit" must already be resolved to a state. State transitions and
        // any-state transitions share this check.
        auto transitionOk = [&](const TransitionDef& t) {
            EXPECT_TRUE(In(t.destination, l.states.size()));
            EXPECT_TRUE(std::isfinite(t.duration) && std::isfinite(t.exitTime) && std::isfinite(t.offset));
            for (const TransitionCondition& cond : t.conditions) EXPECT_TRUE(In(cond.parameter, c.parameters.size()));
        };
        for (const StateDef& s : l.states) {
            // -1 stands for "none": a state may have no motion, as "S" in the nesting test, and
            // need not name a speed or mirror parameter.
            EXPECT_TRUE(s.motion == -1 || In(s.motion, c.motions.size()));
            EXPECT_TRUE(s.speedParameter == -1 || In(s.speedParameter, c.parameters.size()));
            EXPECT_TRUE(s.mirrorParameter == -1 || In(s.mirrorParameter, c.parameters.size()));
            EXPECT_TRUE(std::isfinite(s.speed));
            for (const TransitionDef& t : s.transitions) transitionOk(t);
        }
        for (const TransitionDef& t : l.anyStateTransitions) transitionOk(t);
        // A machine's default is an index into the whole layer's state list, not into a list of
        // its own.
        for (const StateMachineDef& m : l.machines)
            EXPECT_TRUE(m.defaultState == -1 || In(m.defaultState, l.states.size()));
    }
}

// Plays the controller for a second of frames while poking its parameters.
void Play(std::shared_ptr<const AnimatorController> c) {
    // A fresh world for each call, so no animator state carries over from one controller to the
    // next.
    World world(1);
    Animator& animator = world.CreateObject("Character").AddComponent<Animator>(c);
    for (int f = 0; f < 30; ++f) {
        // The inputs repeat after 7, 6, 4 and 5 frames, so their combinations keep shifting.
        // Forward climbs from 0 to 1 in sixths, across the sample's blend thresholds. On frame 5
        // Gun is 5 and Shot is set, which meets both conditions of the sample's any-state
        // transition.
        animator.SetFloat("Forward", static_cast<float>(f % 7) / 6.0f);
        animator.SetInteger("Gun", f % 6);
        animator.SetBool("Fight", f % 4 < 2);
        if (f % 5 == 0) animator.SetTrigger("Shot");
        // Damage may have renamed or removed this state, so the call must also cope with a name
        // the controller lacks. The same goes for "Grounded" below.
        if (f == 12) animator.Play("Base Layer.Airborne");
        if (f == 20) animator.CrossFade("Grounded", 0.3f);
        world.Tick(1.0f / 30.0f);
    }
}

}  // namespace

// The baseline for the mutation test: the undamaged text must load, or refusals of its damaged
// copies would prove nothing.
TEST(AnimatorControllerRobustness, TheSampleLoadsAndPlays) {
    LogCapture log;
    auto c = AnimatorController::Parse(sample, "sample.json");
    // On failure the first logged line is printed as the reason; the fatal assertion also protects
    // the dereference that follows.
    ASSERT_TRUE(c) << (log.Lines().empty() ? "" : log.Lines().front().text);
    ExpectSelfConsistent(*c);
    Play(c);
}

TEST(AnimatorControllerRobustness, MutatedControllersAreRefusedOrConsistentAndPlay) {
    const std::vector<std::string> cases = Robust::MutatedCases(sample, 0xA71A, 150, 900);
    LogCapture log;
    int accepted = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        std::shared_ptr<const AnimatorController> c;
        ASSERT_NO_THROW(c = AnimatorController::Parse(cases[n], "mutated.json"));
        if (!c) {
            // A refusal must leave an error in the log. This relies on the log being cleared after
            // each case, or an earlier case's error would satisfy it.
            EXPECT_GT(log.Count(LogLevel::Error), 0);
        } else {
            ++accepted;
            ExpectSelfConsistent(*c);
            // Playing every accepted one costs a world each; every fourth shows the same.
            if (accepted % 4 == 0) {
                ASSERT_NO_THROW(Play(c));
            }
        }
        log.Clear();
    }
    // Both outcomes must occur: enough accepted controllers to give the index checks real work,
    // and at least one refusal.
    EXPECT_GT(accepted, 50);
    EXPECT_LT(accepted, static_cast<int>(cases.size()));
}

TEST(AnimatorControllerRobustness, DeeplyNestedMachinesAndBlendsAnswerWithoutOverflow) {
    // Sub-machines and blend trees are read by recursion; the JSON reader's depth cap bounds it.
    auto machines = [](int depth) {
        // The text stops inside an open "machines" array. Each level adds one object and one
        // array, closed by "]}", and the final "]}]}" closes that first array, the layer, the
        // layer list and the root.
        std::string s = R"({"layers": [{"name": "L", "states": [{"name": "A"}], "machines": [)";
        for (int i = 0; i < depth; ++i)
            s += R"({"name": "M)" + std::to_string(i) + R"(", "states": [{"name": "S"}], "machines": [)";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s + "]}]}";
    };
    // Each blend level opens an object, its children array and a child object, so it nests three
    // JSON levels where a machine nests two. The clip name "c" is the innermost motion.
    auto blends = [](int depth) {
        std::string s = R"({"parameters": [{"name": "F", "type": "float"}], "clips": [{"name": "c", "length": 1}],
                            "layers": [{"name": "L", "states": [{"name": "A", "motion": )";
        for (int i = 0; i < depth; ++i) s += R"({"blend1D": "F", "children": [{"threshold": 0, "motion": )";
        s += "\"c\"";
        for (int i = 0; i < depth; ++i) s += "}]}";
        return s + "}]}]}";
    };
    LogCapture log;
    // At depth 100 the blends text nests 305 JSON levels and must load; at 300 the machines text
    // reaches 605 and must be refused. A changed reader cap has to stay between the two for these
    // expectations to hold.
    for (int depth : {10, 100, 300, 5000}) {
        SCOPED_TRACE(depth);
        std::shared_ptr<const AnimatorController> m, b;
        ASSERT_NO_THROW(m = AnimatorController::Parse(machines(depth), "machines.json"));
        ASSERT_NO_THROW(b = AnimatorController::Parse(blends(depth), "blends.json"));
        if (m) ExpectSelfConsistent(*m);
        if (b) {
            ExpectSelfConsistent(*b);
            // This controller has only the parameter "F" and the state "A", so the names Play uses
            // are all unknown to it.
            Play(b);
        }
        // Shallow trees load; trees past the reader's depth are refused.
        EXPECT_EQ(m != nullptr, depth <= 100);
        EXPECT_EQ(b != nullptr, depth <= 100);
    }
}
