/*
 * Checks what the animator writes into bone transforms: keyed poses from clips, trees, transitions
 * and layers, then IK goals and look-at on top of them, and mirrored playback. A test builds the
 * fixture, adds child objects whose names match bones in the JSON, ticks, and reads rotations or
 * positions back. The animator exists before those children do, so the helpers call Rebind once
 * they have created them. IK goals are set from inside the animator's callback during the tick,
 * with the handler's fields filled in beforehand.
 */
#include "AnimationTestUtil.h"

#include "engine/animation/IKSolver.h"

#include <gtest/gtest.h>

using namespace Engine;
using AnimTest::Controller;
using AnimTest::Fixture;

namespace {

float AngleTo(const Quat& q, const Vec3& euler) { return AngleBetween(q, EulerToQuat(euler)); }

// Base layer: "Arm" pitched 30 degrees. Upper layer (masked to Arm and Spine): Arm yawed 90 degrees.
const char* layeredJson = R"({
  "clips": [ {"name": "base", "length": 1.0, "loop": true, "keys": [{"time": 0, "bones": {"Arm": [30, 0, 0], "Leg": [10, 0, 0]}}]},
             {"name": "wave", "length": 1.0, "loop": true, "keys": [{"time": 0, "bones": {"Arm": [0, 90, 0], "Leg": [0, 0, 45]}}]} ],
  "layers": [ {"name": "Base Layer", "states": [ {"name": "Idle", "motion": "base"} ]},
              {"name": "Upper", "weight": 0, "mask": ["Arm", "Spine"], "states": [ {"name": "Wave", "motion": "wave"} ]} ]
})";

struct Rig {
    GameObject* arm;
    GameObject* leg;
};

Rig AddLimbs(Fixture& s) {
    GameObject& arm = s.world.CreateObject("Arm", s.object);
    GameObject& leg = s.world.CreateObject("Leg", s.object);
    s.animator->Rebind();
    return {&arm, &leg};
}

TEST(AnimatorPose, LayerWeightZeroLeavesTheBasePoseUntouchedAndMasksLimitTheLayer) {
    struct Case {
        float weight;
        Vec3 arm;  // expected local euler of the arm
    };
    // Both layers key Arm, and at weight 1 the upper one replaces the base pose outright. wave
    // also keys Leg at 45 degrees, but Leg is missing from the mask and keeps the base layer's 10.
    for (const Case c : {Case{0.0f, {30, 0, 0}}, Case{1.0f, {0, 90, 0}}}) {
        SCOPED_TRACE(c.weight);
        Fixture s(Controller(layeredJson));
        Rig r = AddLimbs(s);
        s.animator->SetLayerWeight(1, c.weight);
        s.Tick(0.1f);
        EXPECT_LT(AngleTo(r.arm->GetTransform().LocalRotation(), c.arm), 0.01f);
        EXPECT_LT(AngleTo(r.leg->GetTransform().LocalRotation(), {10, 0, 0}), 0.01f);  // not in the mask
    }
    Fixture s(Controller(layeredJson));
    Rig r = AddLimbs(s);
    s.animator->SetLayerWeight(1, 0.5f);
    s.Tick(0.1f);
    // At equal weights a normalised sum of two quaternions equals their slerp midpoint, so the
    // tolerance can be tight here.
    const Quat half = glm::slerp(EulerToQuat({30, 0, 0}), EulerToQuat({0, 90, 0}), 0.5f);
    EXPECT_LT(AngleBetween(r.arm->GetTransform().LocalRotation(), half), 0.01f);
}

TEST(AnimatorPose, TransitionsAndBlendTreesMixKeyPoses) {
    Fixture s(Controller(R"({
      "parameters": [{"name": "Blend", "type": "float", "default": 0.25}, {"name": "Go", "type": "bool"}],
      "clips": [ {"name": "a", "length": 1.0, "keys": [{"time": 0, "bones": {"Arm": [0, 0, 0]}}]},
                 {"name": "b", "length": 1.0, "keys": [{"time": 0, "bones": {"Arm": [0, 80, 0]}}]},
                 {"name": "c", "length": 1.0, "keys": [{"time": 0, "bones": {"Arm": [0, 0, 0]}}, {"time": 1, "bones": {"Arm": [0, -40, 0]}}]} ],
      "layers": [ {"name": "Base Layer", "states": [
          {"name": "Tree", "motion": {"blend1D": "Blend", "children": [{"threshold": 0, "motion": "a"}, {"threshold": 1, "motion": "b"}]},
           "transitions": [{"to": "C", "duration": 0.4, "fixedDuration": true, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
          {"name": "C", "motion": "c"} ]} ]
    })"));
    Rig r = AddLimbs(s);
    // Blend starts at its default of 0.25, and a quarter of 80 degrees is 20.
    s.Tick(0.1f);
    // Poses mix as a normalised weighted sum of quaternions: within a degree of slerp at these angles.
    EXPECT_NEAR(r.arm->GetTransform().LocalEulerAngles().y, 20.0f, 1.0f);
    s.animator->SetBool("Go", true);
    s.Tick(0.2f);  // half-way: tree at 20 degrees, C at 0.2 of its clip (-8 degrees)
    // (20 - 8) / 2 = 6. DeltaAngle gives a signed angle, so in the later check a reading of 340
    // degrees also counts as -20.
    EXPECT_NEAR(DeltaAngle(0.0f, r.arm->GetTransform().LocalEulerAngles().y), 6.0f, 1.0f);
    // 0.5 s after the start of the 0.4 s transition, C plays alone at the middle of its clip: half
    // of -40. With nothing left to mix, the tolerance drops to 0.1.
    s.Tick(0.3f);
    EXPECT_NEAR(DeltaAngle(0.0f, r.arm->GetTransform().LocalEulerAngles().y), -20.0f, 0.1f);
}

TEST(AnimatorPose, PositionTracksMoveBonesAndMissingBonesAreIgnored) {
    Fixture s(Controller(R"({
      "clips": [ {"name": "bob", "length": 1.0, "loop": true,
                  "keys": [{"time": 0, "bones": {"NoSuchBone": [0, 10, 0]}}],
                  "positions": [{"time": 0, "bones": {"Arm": [0, 1, 0]}}, {"time": 0.5, "bones": {"Arm": [0, 2, 0]}}]} ],
      "layers": [ {"name": "Base Layer", "states": [ {"name": "Bob", "motion": "bob"} ]} ]
    })"));
    Rig r = AddLimbs(s);
    // 0.25 s is half-way between the keys at 0 and 0.5, where the height goes from 1 to 2.
    s.TickN(5, 0.05f);
    EXPECT_NEAR(r.arm->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    // Arm is the one bone counted: NoSuchBone has a track but no object, Leg has an object but no
    // track.
    EXPECT_EQ(s.animator->BoundBoneCount(), 1);
}

TEST(AnimatorPose, DisabledAnimatorWritesNothing) {
    Fixture s(Controller(layeredJson));
    Rig r = AddLimbs(s);
    s.Tick(0.1f);
    s.animator->SetEnabled(false);
    r.arm->GetTransform().SetLocalRotation(EulerToQuat({0, 0, 70}));  // a ragdoll owns the bone now
    // A write from the base layer would pitch the arm back to 30 degrees and break the check.
    s.TickN(3, 0.1f);
    EXPECT_LT(AngleTo(r.arm->GetTransform().LocalRotation(), {0, 0, 70}), 0.01f);
}

// A three-bone arm hanging down from the shoulder: 0.3 m upper arm, 0.3 m forearm.
struct Arm {
    GameObject* upper;
    GameObject* lower;
    GameObject* hand;
    GameObject* head;
};

// Offsets are local to the parent, so with no rotation the hand hangs at 1.4 - 0.3 - 0.3 = 0.8 m
// and the arm's full reach is 0.6 m.
Arm BuildArm(Fixture& s) {
    GameObject& upper = s.world.CreateObject("RightUpperArm", s.object);
    upper.GetTransform().SetLocalPosition({0.2f, 1.4f, 0.0f});
    GameObject& lower = s.world.CreateObject("RightLowerArm", &upper);
    lower.GetTransform().SetLocalPosition({0.0f, -0.3f, 0.0f});
    GameObject& hand = s.world.CreateObject("RightHand", &lower);
    hand.GetTransform().SetLocalPosition({0.0f, -0.3f, 0.0f});
    GameObject& head = s.world.CreateObject("Head", s.object);
    head.GetTransform().SetLocalPosition({0.0f, 1.7f, 0.0f});
    s.animator->Rebind();
    return {&upper, &lower, &hand, &head};
}

// Sets the goals again on every callback from its public fields, so a test changes a field between
// ticks to change the pose. Position and rotation of the hand share one weight.
class Reacher : public Component, public IAnimatorIKHandler {
public:
    Vec3 target{0.0f};
    Quat handRotation = EulerToQuat({0, 90, 0});
    float weight = 1.0f;
    Vec3 lookAt{0.0f};
    float lookWeight = 0.0f;
    float clamp = 0.0f;
    // The layer index of each call, in order, which shows which layers asked for IK and how often.
    std::vector<int> layers;
    void OnAnimatorIK(Animator& a, int layer) override {
        layers.push_back(layer);
        a.SetIKPosition(AvatarIKGoal::RightHand, target);
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a.SetIKRotation(AvatarIKGoal::RightHand, handRotation);
        a.SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
        a.SetLookAtPosition(lookAt);
        a.SetLookAtWeight(lookWeight, 0.0f, 1.0f, 0.0f, clamp);
    }
};

const char* ikJson = R"({
  "clips": [ {"name": "idle", "length": 1.0, "loop": true, "keys": [{"time": 0, "bones": {"RightUpperArm": [0, 0, 0]}}]} ],
  "layers": [ {"name": "Base Layer", "ikPass": true, "states": [ {"name": "Idle", "motion": "idle"} ]} ]
})";

TEST(AnimatorIK, HandReachesAReachableGoalAndStretchesTowardsAFarOne) {
    struct Case {
        Vec3 target;
        float weight;
        bool reachable;
    };
    // From the shoulder at (0.2, 1.4, 0) the targets are about 0.47, 0.40 and 2 m away. The first
    // two are within the 0.6 m reach, the last is not.
    for (const Case c : {Case{{0.5f, 1.2f, 0.3f}, 1.0f, true}, Case{{0.2f, 1.2f, 0.35f}, 1.0f, true},
                         Case{{0.2f, 1.4f, 2.0f}, 1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
        Fixture s(Controller(ikJson));
        Arm arm = BuildArm(s);
        auto& r = s.object->AddComponent<Reacher>();
        r.target = c.target;
        r.weight = c.weight;
        s.Tick(0.05f);
        const Vec3 hand = arm.hand->GetTransform().Position();
        const Vec3 shoulder = arm.upper->GetTransform().Position();
        if (c.reachable) {
            EXPECT_LT(glm::length(hand - c.target), 1e-3f);
        } else {
            // A goal out of reach straightens the arm: the hand sits at full length on the line to
            // the target.
            EXPECT_NEAR(glm::length(hand - shoulder), 0.6f, 1e-3f);
            EXPECT_LT(AngleBetween(hand - shoulder, c.target - shoulder), 0.5f);
        }
        // The hand's rotation goal is met even where its position goal is not.
        EXPECT_LT(AngleBetween(arm.hand->GetTransform().Rotation(), r.handRotation), 0.01f);
        // Bone lengths are kept.
        EXPECT_NEAR(glm::length(arm.lower->GetTransform().Position() - shoulder), 0.3f, 1e-4f);
        EXPECT_EQ(r.layers, std::vector<int>{0});
    }
}

TEST(AnimatorIK, ZeroWeightKeepsTheAnimatedPoseAndLookAtTurnsTheHeadWithinItsClamp) {
    Fixture s(Controller(ikJson));
    Arm arm = BuildArm(s);
    auto& r = s.object->AddComponent<Reacher>();
    r.target = {0.5f, 1.2f, 0.3f};
    r.weight = 0.0f;
    r.lookAt = {5.0f, 1.7f, 5.0f};  // 45 degrees to the right
    r.lookWeight = 1.0f;
    s.Tick(0.05f);
    // With weight 0 the hand stays where BuildArm left it, although a reachable target is set.
    EXPECT_LT(glm::length(arm.hand->GetTransform().Position() - Vec3(0.2f, 0.8f, 0.0f)), 1e-4f);
    const Vec3 fwd = arm.head->GetTransform().Forward();
    EXPECT_NEAR(AngleBetween(fwd, Vec3(1, 0, 1)), 0.0f, 0.1f);

    r.lookAt = {0.0f, 1.7f, -5.0f};  // straight behind... almost: clamp 0.75 allows 45 degrees
    // Exactly behind, left and right are equally short turns; the small x offset settles the side.
    // The target is still about 174 degrees away, so the clamp decides the result.
    r.lookAt.x = 0.5f;
    r.clamp = 0.75f;
    s.Tick(0.05f);
    EXPECT_NEAR(AngleBetween(arm.head->GetTransform().Forward(), Vec3(0, 0, 1)), 45.0f, 0.1f);
}

}  // namespace

namespace {

TEST(AnimatorPose, MirroredStatesSwapSidesAndReflectRootMotion) {
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        Fixture s(Controller(R"({
          "parameters": [{"name": "Mirror", "type": "bool"}],
          "clips": [ {"name": "reach", "length": 1.0, "loop": true,
                      "keys": [{"time": 0, "bones": {"LeftUpperArm": [20, 30, 10]}}],
                      "positions": [{"time": 0, "bones": {"LeftUpperArm": [-0.2, 1.4, 0.1]}}],
                      "rootMotion": [{"time": 0, "velocity": [1, 0, 2], "turn": 20}]} ],
          "layers": [ {"name": "Base Layer", "states": [ {"name": "Reach", "motion": "reach", "mirrorParameter": "Mirror"} ]} ]
        })"));
        GameObject& left = s.world.CreateObject("LeftUpperArm", s.object);
        GameObject& right = s.world.CreateObject("RightUpperArm", s.object);
        s.animator->applyRootMotion = false;
        s.animator->SetBool("Mirror", mirror);
        s.Tick(0.1f);
        // Mirroring swaps left and right bones, so the track keyed for the left arm drives the
        // right one and the left stays at rest.
        GameObject& keyed = mirror ? right : left;
        GameObject& other = mirror ? left : right;
        // A reflection across the plane x = 0 keeps rotation about x and reverses it about y and
        // z.
        const Vec3 e = mirror ? Vec3(20, -30, -10) : Vec3(20, 30, 10);
        EXPECT_LT(AngleTo(keyed.GetTransform().LocalRotation(), e), 0.01f);
        EXPECT_LT(AngleBetween(other.GetTransform().LocalRotation(), QuatIdentity()), 0.01f);
        EXPECT_NEAR(keyed.GetTransform().LocalPosition().x, mirror ? 0.2f : -0.2f, 1e-5f);
        // 0.1 s at (1, 0, 2) m/s moves 0.1 sideways and 0.2 forward, and 20 degrees per second
        // turns 2. Mirroring flips the sideways part and the turn, not the forward part.
        EXPECT_NEAR(s.animator->DeltaPosition().x, mirror ? -0.1f : 0.1f, 1e-5f);
        EXPECT_NEAR(s.animator->DeltaPosition().z, 0.2f, 1e-5f);
        EXPECT_NEAR(DeltaAngle(0.0f, QuatToEuler(s.animator->DeltaRotation()).y), mirror ? -2.0f : 2.0f, 1e-3f);
    }
}

}  // namespace
