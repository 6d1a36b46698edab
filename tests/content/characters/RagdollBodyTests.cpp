// The humanoid's ragdoll: its parts, a fall that stays human and comes to rest, and the stand-up.
#include "RagdollFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "game/player/PlayerAnimatorHandler.h"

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
        EXPECT_EQ(part.rigidbody->Enabled(), hips) << "and a body: the others touch nothing";
        if (Engine::Joint* j = o->GetComponent<Engine::Joint>()) {
            EXPECT_TRUE(j->connectedBody.IsSet());
        }
        if (hips) {
            EXPECT_TRUE(part.collider->IsTrigger());
        }
        kg += part.rigidbody->Mass();
        if (o->GetComponent<Engine::Joint>()) ++joints;
    }
    EXPECT_EQ(joints, 10);
    b.helper->SetRagdolled(true);
    b.Run(0.1f);
    for (const auto& part : b.helper->bodyParts) {
        EXPECT_TRUE(part.rigidbody->IsActiveAndEnabled());
        EXPECT_FALSE(part.rigidbody->IsKinematic());
        EXPECT_TRUE(part.collider->Enabled());
        EXPECT_FALSE(part.collider->IsTrigger());
        if (Engine::Joint* j = part.transform->GetComponent<Engine::Joint>()) {
            EXPECT_TRUE(j->IsBuilt());
        }
    }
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
    const Throw throws[] = {
        {{0, 3, 12}, {0, 0, 0}}, {{9, 4, -2}, {0, 6, 0}}, {{-6, 6, 6}, {8, 0, 3}}, {{0, 1, -4}, {0, 0, 0}}};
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
        // A car's blow may force a joint past its stop for a moment (the elbows' is 8 degrees past
        // straight), never far; at rest every joint is back within its range.
        EXPECT_LT(worstKnee, 25.0f) << "knees bend one way only";
        EXPECT_LT(worstElbow, 25.0f) << "elbows bend one way only";
        for (HumanBone j :
             {HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg, HumanBone::LeftLowerArm, HumanBone::RightLowerArm}) {
            const float bend = Bend(*b.Bone(j), *b.Bone(*Engine::HumanBoneParent(j)));
            const float forward = (j == HumanBone::LeftLowerArm || j == HumanBone::RightLowerArm) ? bend : -bend;
            EXPECT_GT(forward, -10.0f) << Engine::HumanBoneName(j) << " at rest";
            EXPECT_LT(forward, 145.0f) << Engine::HumanBoneName(j) << " at rest";
        }
        EXPECT_LT(worstSpine, 50.0f);
        EXPECT_GT(lowest, -0.1f) << "no part sinks into the road";
        EXPECT_GE(restedAt, 0.0f);
        EXPECT_LT(restedAt, 4.0f);
        const Vec3 still = b.HipsPosition();
        b.Run(1.0f);
        EXPECT_LT(glm::length(b.HipsPosition() - still), 0.01f) << "at rest it stays put, no jitter";
    }
}

namespace {

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

// Tips the standing body over (a positive pitch falls on the belly, a negative one on the back) and
// turns the ragdoll on.
void TipOver(Body& b, float pitch, float yaw) {
    b.character->GetTransform().SetRotation(Engine::EulerToQuat({pitch, yaw, 0.0f}));
    b.Run(Frame);
    b.helper->SetRagdolled(true);
}

}  // namespace

TEST(HumanoidRagdoll, StandsUpByTheSideTheHipsFaceAtTheHipsOnTheGroundFacingAlongTheBody) {
    struct Case {
        float pitch, yaw;
        bool fromBack;
    };
    for (const Case c : {Case{-70, 0, true}, Case{70, 0, false}, Case{-70, 120, true}, Case{70, -45, false}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
        Body b;
        int offEvents = 0, doneEvents = 0;
        auto offConn = b.helper->OnRaggdolled.Connect([&](bool on) { offEvents += on ? 0 : 1; });
        auto doneConn = b.helper->OnStandUpDone.Connect([&] { ++doneEvents; });
        const Vec3 standing = b.character->GetTransform().Position();
        TipOver(b, c.pitch, c.yaw);
        // The interactor stands a living body up after 2 s of lying.
        const float lay = b.RunUntil(3.0f, [&] { return b.helper->state == App::Player::RagdollState::blendToAnim; });
        EXPECT_NEAR(lay, 2.0f, 0.1f);
        const Vec3 hips = b.helper->ragdolledHipPosition;
        const Vec3 body = Flat(b.helper->ragdolledHeadPosition - b.helper->ragdolledFeetPosition);
        b.Run(Frame);
        auto* anim = b.character->GetComponent<App::Player::Definition::PlayerAnimatorHandler>();
        EXPECT_EQ(anim->StandUpFromBackState.Running(), c.fromBack);
        EXPECT_EQ(anim->StandUpFromBellyState.Running(), !c.fromBack);
        const Engine::Transform& root = b.character->GetTransform();
        // The root is put under the lying hips (the lying pose holds the hips a hand's width off the root),
        // not left where the body stood.
        EXPECT_LT(glm::length(Flat(root.Position() - hips)), 0.2f) << "the root is put where the hips lay";
        EXPECT_GT(glm::length(Flat(root.Position() - standing)), 0.5f);
        EXPECT_NEAR(root.Position().y, 0.0f, 0.02f) << "on the ground below them";
        const Vec3 facing = glm::normalize(c.fromBack ? -body : body);
        EXPECT_GT(glm::dot(Flat(root.Forward()), facing), 0.99f);
        EXPECT_NEAR(root.Up().y, 1.0f, 1e-4f) << "upright";
        EXPECT_TRUE(b.helper->StandingUp());

        // The animation takes over within the blend time, the stand-up ends and he is in control again.
        b.Run(0.5f);
        EXPECT_EQ(b.helper->state, App::Player::RagdollState::animated);
        const float rest = b.RunUntil(3.0f, [&] { return !b.helper->Ragdolled(); });
        EXPECT_GE(rest, 0.0f);
        EXPECT_FALSE(b.helper->StandingUp());
        EXPECT_EQ(doneEvents, 1);
        EXPECT_GT(offEvents, 1) << "the interactor re-asserts off while the stand-up plays";
        EXPECT_TRUE(anim->GroundedState.Running());
        // Re-asserting changed nothing: no second stand-up later.
        b.Run(4.0f);
        EXPECT_EQ(b.helper->state, App::Player::RagdollState::animated);
        EXPECT_EQ(doneEvents, 1);
        EXPECT_LT(glm::length(Flat(root.Position() - hips)), 0.3f);
    }
}

TEST(HumanoidRagdoll, TheBlendFollowsTheRagdollPoseLinearlyIntoTheAnimation) {
    Body b;
    b.interactor->standUpBlocked = true;
    TipOver(b, -70, 0);
    b.Run(2.0f);
    Engine::GameObject* hips = b.Bone(HumanBone::Hips);
    const Engine::Quat lying = hips->GetTransform().Rotation();
    b.helper->SetRagdolled(false);
    b.Run(Frame);
    // Just after: still the ragdoll's pose.
    EXPECT_LT(Engine::AngleBetween(hips->GetTransform().Rotation(), lying), 5.0f);
    b.Run(0.25f);
    EXPECT_EQ(b.helper->state, App::Player::RagdollState::blendToAnim);
    b.Run(0.25f + Frame);
    EXPECT_EQ(b.helper->state, App::Player::RagdollState::animated) << "within ragdollToAnimationBlendTime";
}

TEST(HumanoidRagdoll, WritingTheStateItHasChangesNothingButIsAnnounced) {
    Body b;
    std::vector<bool> events;
    auto conn = b.helper->OnRaggdolled.Connect([&](bool on) { events.push_back(on); });
    b.helper->SetRagdolled(false);  // already animated
    EXPECT_EQ(b.helper->state, App::Player::RagdollState::animated);
    EXPECT_FALSE(b.helper->standUpStarted);
    b.helper->SetRagdolled(true);
    b.helper->SetRagdolled(true);
    EXPECT_EQ(b.helper->state, App::Player::RagdollState::ragdolled);
    EXPECT_EQ(events, (std::vector<bool>{false, true, true}));
}

TEST(HumanoidRagdoll, ResetReturnsALimpBodyToAnimatedAndItStaysUp) {
    Body b;
    b.helper->SetRagdolled(true);
    b.Run(0.5f);
    const Vec3 root = b.character->GetTransform().Position();
    b.helper->ResetStates();
    b.interactor->ResetStates();
    b.health->ResetStates();
    EXPECT_EQ(b.helper->state, App::Player::RagdollState::animated);
    EXPECT_FALSE(b.helper->Ragdolled());
    EXPECT_TRUE(b.animator->Enabled());
    for (const auto& part : b.helper->bodyParts) EXPECT_TRUE(part.rigidbody->IsKinematic());
    EXPECT_FALSE(b.character->GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(b.character->GetComponent<Engine::Collider>()->Enabled());
    // No stand-up snaps him somewhere 2 s later.
    b.Run(3.0f);
    EXPECT_EQ(b.helper->state, App::Player::RagdollState::animated);
    EXPECT_FALSE(b.helper->standUpStarted);
    EXPECT_LT(glm::length(b.character->GetTransform().Position() - root), 0.1f);
}

TEST(HumanoidRagdoll, WithNoGroundBelowTheRootKeepsItsHeight) {
    Body b;
    // A platform 5 m up; the body lies on it, then the platform goes before the stand-up.
    Engine::GameObject& platform = b.Box("Platform", Vec3(0, 4.5f, 0), Vec3(20, 1, 20));
    b.character->GetTransform().SetPosition(Vec3(0, 5, 0));
    b.interactor->standUpBlocked = true;
    b.Run(0.2f);
    TipOver(b, -70, 0);
    b.Run(3.0f);
    ASSERT_GT(b.HipsPosition().y, 5.0f);
    platform.SetActive(false);
    b.ground->SetActive(false);
    b.helper->SetRagdolled(false);
    b.Run(Frame);
    EXPECT_GT(b.character->GetTransform().Position().y, 4.8f) << "not teleported to height 0";
}
