// The humanoid's ragdoll: its parts, a fall that stays human and comes to rest, and the stand-up.
#include "RagdollFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Joint.h"

#include <gtest/gtest.h>


using namespace RagdollTest;
using Engine::HumanBone;
using Engine::Vec3;

namespace {

// Bend of a knee or elbow from straight, degrees: positive when the lower bone swings forward of the
// upper one (its hanging axis turns towards the upper bone's +Z). A knee bends negative, an elbow positive.
float Bend(const Engine::GameObject& child, const Engine::GameObject& parent) {
    const Vec3 down = -child.GetTransform().Up();
    const Vec3 local = parent.GetTransform().InverseTransformDirection(down);
    return std::atan2(local.z, -local.y) * Engine::Rad2Deg;
}

float AngleBetweenUps(const Engine::GameObject& a, const Engine::GameObject& b) {
    return Engine::AngleBetween(a.GetTransform().Up(), b.GetTransform().Up());
}

}  // namespace

TEST(HumanoidRagdoll, ElevenTaggedPartsWithCollidersBodiesAndJointsWeighAsAPerson) {
    Body b;
    ASSERT_NE(b.helper, nullptr);
    ASSERT_NE(b.interactor, nullptr);
    EXPECT_EQ(b.helper->bodyParts.size(), 11u);
    float kg = 0.0f;
    int joints = 0;
    for (const auto& part : b.helper->bodyParts) {
        Engine::GameObject* o = part.transform.Get();
        ASSERT_NE(o, nullptr);
        SCOPED_TRACE(o->Name());
        EXPECT_TRUE(o->CompareTag(App::Tags::RagdollPart));
        ASSERT_NE(part.collider.Get(), nullptr);
        ASSERT_NE(part.rigidbody.Get(), nullptr);
        EXPECT_TRUE(part.rigidbody->IsKinematic()) << "animated: the parts follow the animation";
        const bool hips = o == b.Bone(HumanBone::Hips);
        EXPECT_EQ(part.collider->Enabled(), hips) << "only the hips keep a collider while animated";
        if (hips) {
            EXPECT_TRUE(part.collider->IsTrigger());
        }
        kg += part.rigidbody->Mass();
        if (o->GetComponent<Engine::Joint>()) ++joints;
    }
    EXPECT_EQ(joints, 10);
    EXPECT_GT(kg, 60.0f);
    EXPECT_LT(kg, 90.0f);
    EXPECT_EQ(b.helper->pelvis.Get(), b.Bone(HumanBone::Hips));
}

TEST(HumanoidRagdoll, AThrownBodyStaysHumanAndComesToRestWithinAFewSeconds) {
    // Thrown sideways and forward at car speeds, with a spin: every joint stays within a human range
    // through the fall, and the body lies still on the ground within 4 s.
    struct Throw {
        Vec3 velocity;
        Vec3 spin;
    };
    const Throw throws[] = {{{0, 3, 12}, {0, 0, 0}}, {{9, 4, -2}, {0, 6, 0}}, {{-6, 6, 6}, {8, 0, 3}}, {{0, 1, -4}, {0, 0, 0}}};
    for (const Throw& t : throws) {
        SCOPED_TRACE(testing::Message() << "velocity " << t.velocity.x << "," << t.velocity.y << "," << t.velocity.z);
        Body b;
        b.interactor->standUpBlocked = true;
        b.helper->SetRagdolled(true);
        b.helper->SetRagdollVelocity(t.velocity);
        b.PartBody(HumanBone::Chest)->SetAngularVelocity(t.spin);
        float worstKnee = -180, worstElbow = -180, worstSpine = 0, lowest = 10;
        float restedAt = -1.0f;
        for (int i = 0; i < 6 * 60; ++i) {
            b.world.Tick(Frame);
            // Degrees past the human range: a knee straighter than straight or folded past 150.
            for (HumanBone knee : {HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg}) {
                const float bend = -Bend(*b.Bone(knee), *b.Bone(*Engine::HumanBoneParent(knee)));
                worstKnee = std::max({worstKnee, -bend, bend - 150.0f});
            }
            for (HumanBone elbow : {HumanBone::LeftLowerArm, HumanBone::RightLowerArm}) {
                const float bend = Bend(*b.Bone(elbow), *b.Bone(*Engine::HumanBoneParent(elbow)));
                worstElbow = std::max({worstElbow, -bend, bend - 150.0f});
            }
            worstSpine = std::max(worstSpine, AngleBetweenUps(*b.Bone(HumanBone::Chest), *b.Bone(HumanBone::Hips)));
            for (const auto& p : Content::HumanoidRagdollParts()) {
                lowest = std::min(lowest, b.Bone(p.bone)->GetTransform().Position().y);
            }
            if (restedAt < 0 && b.FastestPart() < 0.05f) restedAt = i * Frame;
            if (restedAt >= 0 && b.FastestPart() >= 0.2f) restedAt = -1.0f;  // only a lasting rest counts
        }
        // A car's blow may force a joint a little past its stop for a moment, never far.
        EXPECT_LT(worstKnee, 20.0f) << "knees bend one way only";
        EXPECT_LT(worstElbow, 20.0f) << "elbows bend one way only";
        EXPECT_LT(worstSpine, 50.0f);
        EXPECT_GT(lowest, -0.1f) << "no part sinks into the road";
        EXPECT_GE(restedAt, 0.0f);
        EXPECT_LT(restedAt, 4.0f);
        const Vec3 still = b.HipsPosition();
        b.Run(1.0f);
        EXPECT_LT(glm::length(b.HipsPosition() - still), 0.01f) << "at rest it stays put, no jitter";
    }
}
