/*
 * Checks the bone hierarchy, size and mass of the humanoid rig, and that the animator finds and
 * moves its bones. The first test builds the rig directly and compares it with the bone tables;
 * the other two go through AddHumanoidAnimator, which works with a rig already on the object or on
 * a bare one. Poses change only when the world ticks, so the animation test reads its rotations
 * between ticks.
 */
#include "content/rig/HumanoidAnimator.h"
#include "content/rig/HumanoidRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using Content::HumanoidRig;

namespace {

TEST(HumanoidRig, EveryBoneIsANamedChildOfItsParentBone) {
    World world;
    GameObject& hero = world.CreateObject("Hero");
    HumanoidRig& rig = Content::BuildHumanoidRig(hero);
    for (int i = 0; i < HumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        GameObject* o = rig.Bone(bone);
        ASSERT_NE(o, nullptr) << HumanBoneName(bone);
        EXPECT_EQ(o->Name(), HumanBoneName(bone));
        const auto parent = HumanBoneParent(bone);
        // The topmost bone has no parent in the table, so it must hang directly from the hero
        // object.
        EXPECT_EQ(o->Parent(), parent ? rig.Bone(*parent) : &hero) << HumanBoneName(bone);
        EXPECT_GT(rig.Shape(bone).mass, 0.0f);
    }
    // Standing on the ground, about 1.8 m tall, left on -X.
    EXPECT_NEAR(rig.Bone(HumanBone::LeftFoot)->GetTransform().Position().y, 0.06f, 1e-4f);
    EXPECT_NEAR(rig.Bone(HumanBone::Head)->GetTransform().Position().y, 1.62f, 0.05f);
    EXPECT_LT(rig.Bone(HumanBone::LeftHand)->GetTransform().Position().x, 0.0f);
    EXPECT_GT(rig.Bone(HumanBone::RightUpperLeg)->GetTransform().Position().x, 0.0f);
    EXPECT_GT(rig.FeetPosition().z, 0.0f);
    float mass = 0.0f;
    // Single masses need only be positive, but together they must come to between 70 and 80.
    for (int i = 0; i < HumanBoneCount; ++i) mass += rig.Shape(static_cast<HumanBone>(i)).mass;
    EXPECT_NEAR(mass, 75.0f, 5.0f);
}

TEST(HumanoidRig, ProportionsScaleTheSkeletonAndTheAnimatorFindsEveryBone) {
    World world;
    GameObject& child = world.CreateObject("Child");
    Content::BuildHumanoidRig(child, {1.2f});
    Animator& a = Content::AddHumanoidAnimator(child);
    ASSERT_TRUE(a.Controller());
    for (int i = 0; i < HumanBoneCount; ++i) EXPECT_NE(a.GetBoneTransform(static_cast<HumanBone>(i)), nullptr) << i;
    // The hips sit at 0.95 m in a body 1.8 m tall, and heights scale in proportion. At 1.2 m that
    // gives 0.95 * 1.2 / 1.8 = 0.633 m.
    EXPECT_NEAR(a.GetBoneTransform(HumanBone::Hips)->GetTransform().LocalPosition().y, 0.95f * 1.2f / 1.8f, 1e-4f);
    EXPECT_EQ(child.GetComponents<HumanoidRig>().size(), 1u);  // the helper keeps an existing rig
}

TEST(HumanoidRig, AnimationWritesBoneRotationsEachFrameAndIKPullsAHandToItsGoal) {
    class Reach : public Component, public IAnimatorIKHandler {
    public:
        Vec3 goal{0.45f, 1.1f, 0.35f};
        void OnAnimatorIK(Animator& a, int layer) override {
            // The callback carries a layer number. The goal is set for the base layer alone and
            // left untouched for the others.
            if (layer != 0) return;
            a.SetIKPosition(AvatarIKGoal::RightHand, goal);
            a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        }
    };
    World world;
    GameObject& hero = world.CreateObject("Hero");
    Animator& a = Content::AddHumanoidAnimator(hero);
    a.applyRootMotion = false;
    a.SetFloat("Forward", 0.5f);
    auto& reach = hero.AddComponent<Reach>();
    world.Tick(0.1f);
    GameObject* leftLeg = a.GetBoneTransform(HumanBone::LeftUpperLeg);
    // Kept as a copy, because the next tick writes a new rotation into the same bone.
    const Quat first = leftLeg->GetTransform().LocalRotation();
    EXPECT_GT(AngleBetween(first, QuatIdentity()), 1.0f);
    world.Tick(0.25f);
    EXPECT_GT(AngleBetween(first, leftLeg->GetTransform().LocalRotation()), 5.0f);  // the gait moves on
    // The goal is a world position within the arm's reach. Root motion is off, so the hero does
    // not walk away from it, and the hand must come within 2 mm.
    EXPECT_LT(glm::length(a.GetBoneTransform(HumanBone::RightHand)->GetTransform().Position() - reach.goal), 2e-3f);
}

}  // namespace
