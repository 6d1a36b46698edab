#include "HeroFixture.h"

#include <gtest/gtest.h>

using namespace App::Player;
using HeroTest::World;

TEST(CharacterControl, TakeOffShortensTheRayAndLandsOnlyWhenFalling) {
    World w;
    w.Frames(30);
    ASSERT_TRUE(w.locomotion->Grounded());
    w.Frame(0, 0, true);
    bool sawRising = false, sawFalling = false, landed = false;
    int fallingSteps = 0;
    for (int i = 0; i < 300 && !landed; ++i) {
        w.Frame();
        const float vy = w.body->Velocity().y;
        if (w.locomotion->Grounded()) {
            landed = true;
            break;
        }
        if (vy > 1.0f && w.world.GetTime().StepsThisFrame() > 0 && i > 2) {
            sawRising = true;
            EXPECT_FLOAT_EQ(w.locomotion->m_GroundCheckDistance, 0.15f) << "rising";
        }
        fallingSteps = vy < 0.0f ? fallingSteps + w.world.GetTime().StepsThisFrame() : 0;
        if (fallingSteps >= 2) {
            sawFalling = true;
            EXPECT_FLOAT_EQ(w.locomotion->m_GroundCheckDistance, 0.3f) << "the scene's length while falling";
            EXPECT_GT(w.Position().y, -0.05f) << "never sinks into the ground";
        }
    }
    EXPECT_TRUE(sawRising);
    EXPECT_TRUE(sawFalling);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(w.Position().y, 0.0f, 0.25f);
}

TEST(CharacterControl, JumpsOntoAKerbAndStaysGrounded) {
    World w;
    w.hero->GetTransform().SetPosition({0.0f, 0.0f, 28.0f});
    bool jumped = false;
    for (int i = 0; i < 300; ++i) {
        const bool jump = !jumped && w.Position().z > 32.0f;
        jumped |= jump;
        w.Frame(0.0f, i < 150 ? 1.0f : 0.0f, jump);
    }
    EXPECT_TRUE(jumped);
    EXPECT_GT(w.Position().z, 36.0f);
    EXPECT_NEAR(w.Position().y, 0.15f, 0.08f) << "on top of the 0.15 m kerb";
    EXPECT_TRUE(w.locomotion->Grounded());
}

TEST(CharacterControl, BlockRotationKeepsTheHeading) {
    World w;
    w.Frames(10);
    w.locomotion->BlockRotation = true;
    const Engine::Quat before = w.hero->GetTransform().Rotation();
    // Move directly: the controller would reset the flag each frame.
    for (int i = 0; i < 50; ++i) {
        w.locomotion->Move({1.0f, 0.0f, 0.0f}, false, false);
        w.world.Tick(1.0f / 60.0f);
        w.locomotion->BlockRotation = true;
    }
    EXPECT_LT(Engine::AngleBetween(before, w.hero->GetTransform().Rotation()), 1.0f);
}

TEST(CharacterControl, OnGroundStaysTrueWhileAttachedUnderAnotherObject) {
    World w;
    Engine::GameObject& seat = w.world.CreateObject("Seat");
    seat.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    w.Frames(5);
    w.hero->SetParent(&seat, false);
    w.body->SetIsKinematic(true);
    w.controller->controlled = false;
    w.Frames(10);
    EXPECT_TRUE(w.animator->GetBool("OnGround"));
}

TEST(CharacterControl, FootstepsNeverRepeatAClipAndPauseAfterAKick) {
    World w;
    std::string last;
    int repeats = 0;
    int played = 0;
    for (int i = 0; i < 600; ++i) {
        w.Frame(0.0f, 1.0f);
        if (w.locomotion->FootstepsPlayed() != played) {
            played = w.locomotion->FootstepsPlayed();
            repeats += w.locomotion->LastFootstep() == last ? 1 : 0;
            last = w.locomotion->LastFootstep();
        }
    }
    EXPECT_GT(played, 5);
    EXPECT_EQ(repeats, 0);

    w.anim->SetKick(true);
    while (!w.locomotion->KickGateOpen()) w.Frame(0.0f, 1.0f);
    w.anim->SetKick(false);
    const int atKick = w.locomotion->FootstepsPlayed();
    for (int i = 0; i < 36; ++i) w.Frame(0.0f, 1.0f);  // 0.6 s
    EXPECT_EQ(w.locomotion->FootstepsPlayed(), atKick) << "no footstep within 0.7 s of a kick";
    for (int i = 0; i < 60; ++i) w.Frame(0.0f, 1.0f);
    EXPECT_FALSE(w.locomotion->KickGateOpen());
    EXPECT_GT(w.locomotion->FootstepsPlayed(), atKick);
}

TEST(CharacterControl, PedestrianModeCastsNoRayAndDoesNotTurnItself) {
    World w;
    w.locomotion->optimizedForAI = true;
    w.hero->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});  // in the air: a ray would miss
    w.body->SetUseGravity(false);
    const Engine::Quat before = w.hero->GetTransform().Rotation();
    w.locomotion->Move({1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_TRUE(w.locomotion->Grounded());
    EXPECT_LT(Engine::AngleBetween(before, w.hero->GetTransform().Rotation()), 0.01f);
    w.locomotion->ApplyRotationForAI = true;
    w.world.Tick(0.02f);
    w.locomotion->Move({1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_GT(Engine::AngleBetween(before, w.hero->GetTransform().Rotation()), 0.5f);
}
