/*
 * Feeds controller JSON to the parser and checks both outcomes: a usable controller with names
 * resolved to indices, or a null result with an error in the log. Accepted controllers are then
 * inspected directly or run in a Fixture, which shows that parsed defaults, layer weights and
 * state behaviours reach the live Animator. The JSON refers to library poses and behaviours by
 * name, so those tests put them into the shared registries before parsing.
 */
#include "AnimationTestUtil.h"

#include "engine/animation/AnimatorStateBehaviour.h"
#include "engine/animation/ClipPoseLibrary.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The default state is not the first in its list, so a reader that ignored defaultState would
// start in NullState and fail the checks below.
const char* validJson = R"({
  "name": "Test",
  "parameters": [ {"name": "Forward", "type": "float", "default": 0.5}, {"name": "Gun", "type": "int", "default": 2},
                  {"name": "Fight", "type": "bool", "default": true}, {"name": "Shot", "type": "trigger"} ],
  "clips": [ {"name": "walk", "length": 1.0, "loop": true} ],
  "layers": [ {"name": "Base Layer", "defaultState": "Grounded", "states": [ {"name": "NullState"}, {"name": "Grounded", "motion": "walk", "tag": "Move"} ]},
              {"name": "Torso", "weight": 0.25, "mask": ["Chest"], "states": [ {"name": "Aim"} ]} ]
})";

TEST(AnimatorControllerLoad, ValidControllerGivesParametersLayersAndStates) {
    auto c = AnimatorController::Parse(validJson, "valid.json");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parameters.size(), 4u);
    EXPECT_EQ(c->layers.size(), 2u);
    // Indices follow the order in the JSON: NullState is 0 and Grounded is 1. A full path and the
    // hash of the short name both find the same state.
    EXPECT_EQ(c->FindState(0, "Base Layer.Grounded"), 1);
    EXPECT_EQ(c->FindState(0, AnimatorHash("Grounded")), 1);
    EXPECT_EQ(c->FindState(1, "Torso.Aim"), 0);

    AnimTest::Fixture s(c);
    EXPECT_FLOAT_EQ(s.animator->GetFloat("Forward"), 0.5f);
    EXPECT_EQ(s.animator->GetInteger("Gun"), 2);
    EXPECT_TRUE(s.animator->GetBool("Fight"));
    EXPECT_FLOAT_EQ(s.animator->GetLayerWeight(1), 0.25f);
    EXPECT_EQ(s.animator->GetLayerIndex("Torso"), 1);
    s.Tick(0.02f);
    EXPECT_TRUE(s.InState("Base Layer.Grounded"));
    EXPECT_TRUE(s.animator->GetCurrentAnimatorStateInfo(0).IsTag("Move"));
    EXPECT_TRUE(s.animator->GetCurrentAnimatorStateInfo(0).loop);
    EXPECT_FLOAT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);
}

TEST(AnimatorControllerLoad, ProblemsAreReportedWithFileAndPathAndRefuseTheAsset) {
    struct Case {
        const char* json;
        const char* expect;  // part of the error line
    };
    // The expected text pins the path down to the array index: /parameters/1/name blames the
    // second of two parameters called X, since the first is legal by itself. In the same way
    // /transitions/0/to points at a bad target, and /transitions/0 at the transition as a whole.
    const Case cases[] = {
        {R"({"layers": []})", "bad.json: /layers: expected a non-empty array of layers"},
        {R"({"parameters": [{"name": "X", "type": "double"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "bad.json: /parameters/0/type: unknown parameter type"},
        {R"({"parameters": [{"name": "X", "type": "bool"}, {"name": "X", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "/parameters/1/name: duplicate parameter"},
        {R"({"clips": [{"name": "c", "length": -1}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "/clips/0/length: clip length must be a positive"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"function": "F", "time": 1.5}]}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "/clips/0/events/0/time: normalised time must be within [0, 1]"},
        {R"({"clips": [{"name": "c", "length": 1, "pose": "No/Such"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "/clips/0/pose: unknown pose"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "motion": "missing"}]}]})",
         "/layers/0/states/0/motion: unknown clip \"missing\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
         "/layers/0/states/0/transitions/0/to: unknown state or state machine \"B\""},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "if"}]}]}]}]})",
         "/conditions/0/mode: mode \"if\" does not apply"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "/layers/0/states/0/transitions/0: a transition needs an exit time or at least one condition"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})", "duplicate state \"L.A\""},
        {R"({"parameters": [{"name": "F", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A", "motion": {"blend1D": "F", "children": []}}]}]})",
         "/layers/0/states/0/motion/blend1D: parameter \"F\" must be a float or an int"},
        {R"({"layers": [{"name": "L", "defaultState": "Z", "states": [{"name": "A"}]}]})",
         "/layers/0/defaultState: unknown state"},
        {R"([1, 2])", "bad.json: /: expected an object"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "speed": "fast"}]}]})",
         "/layers/0/states/0/speed: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture per case, opened before Parse, keeps an error from an earlier case from
        // satisfying this one.
        LogCapture log;
        EXPECT_FALSE(AnimatorController::Parse(c.json, "bad.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expect)) << (log.Lines().empty() ? "" : log.Lines().front().text);
    }
}

TEST(AnimatorControllerLoad, MalformedTextIsRefusedWithoutThrowing) {
    LogCapture log;
    // The text stops inside an open array. The check asks for an error but not for its wording; an
    // exception escaping Parse would fail the test.
    EXPECT_FALSE(AnimatorController::Parse("{\"layers\": [", "broken.json"));
    EXPECT_GT(log.Count(LogLevel::Error), 0);
}

TEST(AnimatorControllerLoad, LibraryPosesAreMergedWithInlineKeys) {
    // Parse looks the pose up by name and refuses an unknown one, so registration has to come
    // first.
    ClipPoseLibrary::Register("Test/Wave", {BoneTrack{"Arm", {{0, EulerToQuat({0, 90, 0})}}, {}},
                                            BoneTrack{"Leg", {{0, EulerToQuat({10, 0, 0})}}, {}}});
    auto c = AnimatorController::Parse(R"({
      "clips": [ {"name": "wave", "length": 1, "pose": "Test/Wave", "keys": [{"time": 0, "bones": {"Leg": [0, 0, 20]}}]} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "W", "motion": "wave"} ]} ] })",
                                       "pose.json");
    ASSERT_TRUE(c);
    const auto& tracks = c->clips[0].tracks;
    ASSERT_EQ(tracks.size(), 2u);
    for (const BoneTrack& t : tracks) {
        // One key per track shows that the inline Leg key replaces the library's key at time 0
        // instead of being added beside it. Arm has no inline key and keeps its 90 degrees of yaw;
        // Leg ends at 20 degrees about z, with nothing left of the 10 about x.
        ASSERT_EQ(t.rotations.size(), 1u);
        const Vec3 e = t.bone == "Arm" ? Vec3(0, 90, 0) : Vec3(0, 0, 20);
        EXPECT_LT(AngleBetween(t.rotations[0].rotation, EulerToQuat(e)), 0.01f) << t.bone;
    }
}

// Holds no state of its own: the flag lives in the Animator's parameters, where conditions and
// tests can read it.
class Status : public AnimatorStateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool("PlayingAnim", true); }
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool("PlayingAnim", false); }
};

TEST(AnimatorStateBehaviours, EnterAndExitMirrorAPlayingFlag) {
    AnimatorStateBehaviours::Register("TestStatus", [] { return std::make_unique<Status>(); });
    AnimTest::Fixture s(AnimatorController::Parse(R"({
      "parameters": [{"name": "PlayingAnim", "type": "bool"}, {"name": "Open", "type": "trigger"}],
      "clips": [ {"name": "open", "length": 0.5} ],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "Closed", "transitions": [{"to": "Opening", "duration": 0, "conditions": [{"parameter": "Open", "mode": "if"}]}]},
          {"name": "Opening", "motion": "open", "behaviours": ["TestStatus"], "transitions": [{"to": "Closed", "exitTime": 1, "duration": 0}]} ]} ]
    })",
                                                  "door.json"));
    s.Tick(0.1f);
    EXPECT_FALSE(s.animator->GetBool("PlayingAnim"));
    s.animator->SetTrigger("Open");
    // The trigger moves Closed to Opening with duration 0, so the enter callback has run by the
    // end of this tick.
    s.Tick(0.1f);
    EXPECT_TRUE(s.animator->GetBool("PlayingAnim"));
    // At most four ticks have played by now, 0.4 s of the 0.5 s clip, which is short of exit time
    // 1.
    s.TickN(3, 0.1f);
    EXPECT_TRUE(s.animator->GetBool("PlayingAnim"));
    // Now at least 0.5 s has played, the exit time is reached and the exit callback clears the
    // flag.
    s.TickN(2, 0.1f);
    EXPECT_FALSE(s.animator->GetBool("PlayingAnim"));
    EXPECT_TRUE(s.InState("Closed"));
}

}  // namespace
