/*
 * Steps a physics-driven hero through short scenes and compares ground detection, jumping,
 * turning, animator damping and footsteps with numbers worked out by hand. Tests either feed the
 * stick through the fixture's Frame, or call Move directly between ticks to isolate one
 * calculation. Every table row builds its own World, so no state carries over between rows. Where
 * a result depends on physics steps and not on frames, the test counts the steps or uses frames of
 * 0.02 s, so that one frame is one step.
 */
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
        // Frames without a physics step are skipped, as are the first three after the jump, and
        // the speed must be clearly upwards before the short ray is expected.
        if (vy > 1.0f && w.world.GetTime().StepsThisFrame() > 0 && i > 2) {
            sawRising = true;
            EXPECT_FLOAT_EQ(w.locomotion->m_GroundCheckDistance, 0.15f) << "rising";
        }
        // Counts physics steps in a row with downward speed and starts again at 0 when he rises.
        // Two are required before the ray length is checked, so the frame around the top of the
        // jump is not judged.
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
        // The jump is pressed for one frame only, the first one past z = 32; jumped then blocks
        // further presses. The stick is released after 150 frames, leaving the second half of the
        // run for landing and coming to rest.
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
        // The push points to +X, a quarter turn from the +Z he faces at the start. Without the
        // block, 50 such calls would swing him far beyond the allowed degree.
        w.locomotion->Move({1.0f, 0.0f, 0.0f}, false, false);
        w.world.Tick(1.0f / 60.0f);
        // Set again after the tick, so the next Move sees it as true whatever the tick did to it.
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
    // With a kinematic body and no control, the animator flag must keep its value through ten
    // frames of being carried.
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
        // A change in the counter marks a new footstep, whose clip is compared with the one
        // before. The first has an empty string to compare with, so it does not count as a repeat.
        if (w.locomotion->FootstepsPlayed() != played) {
            played = w.locomotion->FootstepsPlayed();
            repeats += w.locomotion->LastFootstep() == last ? 1 : 0;
            last = w.locomotion->LastFootstep();
        }
    }
    EXPECT_GT(played, 5);
    EXPECT_EQ(repeats, 0);

    // The kick is held until the gate opens and then released, so the footstep count is taken
    // right at the start of the pause.
    w.anim->SetKick(true);
    while (!w.locomotion->KickGateOpen()) w.Frame(0.0f, 1.0f);
    w.anim->SetKick(false);
    const int atKick = w.locomotion->FootstepsPlayed();
    for (int i = 0; i < 36; ++i) w.Frame(0.0f, 1.0f);  // 0.6 s
    EXPECT_EQ(w.locomotion->FootstepsPlayed(), atKick) << "no footstep within 0.7 s of a kick";
    // Together with the 36 frames before, this is 1.6 s after the gate opened: the pause is over,
    // the gate is closed again and footsteps have resumed.
    for (int i = 0; i < 60; ++i) w.Frame(0.0f, 1.0f);
    EXPECT_FALSE(w.locomotion->KickGateOpen());
    EXPECT_GT(w.locomotion->FootstepsPlayed(), atKick);
}

TEST(CharacterControl, PedestrianModeCastsNoRayAndDoesNotTurnItself) {
    World w;
    w.locomotion->optimizedForAI = true;
    w.hero->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});  // in the air: a ray would miss
    // Without gravity he stays at 5 m, so Grounded can be true only because this mode assumes it.
    w.body->SetUseGravity(false);
    const Engine::Quat before = w.hero->GetTransform().Rotation();
    w.locomotion->Move({1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_TRUE(w.locomotion->Grounded());
    EXPECT_LT(Engine::AngleBetween(before, w.hero->GetTransform().Rotation()), 0.01f);
    // Turning is a separate switch in this mode: the same push that left the heading alone above
    // must now rotate him.
    w.locomotion->ApplyRotationForAI = true;
    w.world.Tick(0.02f);
    w.locomotion->Move({1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_GT(Engine::AngleBetween(before, w.hero->GetTransform().Rotation()), 0.5f);
}

namespace {

// Signed turn from one yaw to another, wrapped into -180 to 180. From 350 to 10 the raw difference
// is -340, which becomes 20 and not a turn the long way round.
float YawDelta(float from, float to) {
    float d = to - from;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

TEST(CharacterControl, TheAirHasTwiceTheWorldsGravityAndALittleForwardControlUpTo1MetrePerSecond) {
    struct Case {
        float push;             // joystick forward in the air
        float speedAfterTenth;  // m/s, 5 steps after the push starts
    };
    // 300 N of air control on the fixture's 70 kg: 4.29 m/s^2 while slower than 1 m/s forward.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 300.0f / 70.0f * 0.1f}, {0.5f, 150.0f / 70.0f * 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        World w;
        w.Frames(30);
        // Frames of 0.02 s run one physics step each, so the loop index below counts steps. The
        // jump is pressed in this frame and the speed is read after the next.
        w.Frame(0, 0, true, 0.02f);
        w.Frame(0, 0, false, 0.02f);  // take-off
        // At 11 m/s or more he outlasts the 40 steps: in 0.8 s at 19.62 m/s^2 he is still about
        // 2.5 m up (8.8 - 6.3), so the airborne check in the loop holds.
        ASSERT_GT(w.body->Velocity().y, 11.0f);
        float lastVy = w.body->Velocity().y, topSpeed = 0.0f;
        for (int step = 0; step < 40; ++step) {
            w.Frame(0.0f, c.push, false, 0.02f);
            ASSERT_FALSE(w.locomotion->Grounded());
            const float vy = w.body->Velocity().y;
            // Each step takes 0.392 m/s off the vertical speed. The push must not show up here, as
            // it acts only horizontally.
            EXPECT_NEAR(vy - lastVy, -2.0f * 9.81f * 0.02f, 0.01f) << "step " << step;
            lastVy = vy;
            // Step 4 is the fifth with the push, 0.1 s in: about 0.43 m/s for the full stick and
            // 0.21 for half. The tolerance of 0.06 is smaller than one full-push step of 0.086, so
            // a step too many or too few fails.
            if (step == 4) {
                EXPECT_NEAR(w.HorizontalSpeed(), c.speedAfterTenth, 0.06f);
            }
            topSpeed = std::max(topSpeed, w.HorizontalSpeed());
        }
        // The limit is tested before a step adds its force, so the speed may pass 1 m/s by at most
        // one step of 0.086. Half a push would reach 1.7 m/s in 0.8 s without the limit, so both
        // pushes must end near 1.
        EXPECT_LT(topSpeed, c.push > 0.0f ? 1.1f : 0.01f) << "air control stops adding at 1 m/s";
        if (c.push > 0.0f) {
            EXPECT_GT(topSpeed, 0.95f);
        }
    }
}

TEST(CharacterControl, TurnsAtTheStationaryRateStandingAndTheMovingRateWhilePushingForward) {
    struct Case {
        Engine::Vec3 move;  // in the hero's frame (he faces +Z)
        float turnSpeed;    // degrees per second per radian of turn: 180 + (360 - 180) * clamp(forward, 0, 1)
    };
    // The turn in one call is the angle to the push in radians times the rate times the frame
    // time. At 60 frames per second (1, 0, 0) gives 1.571 * 180 / 60 = 4.7 degrees, and (0.6, 0,
    // 0.8) gives 0.644 * 324 / 60 = 3.5. A push with a backward part has its forward amount
    // clamped to 0 and turns at 180.
    const Case cases[] = {{{1.0f, 0.0f, 0.0f}, 180.0f},
                          {{-1.0f, 0.0f, 0.0f}, 180.0f},
                          {{0.6f, 0.0f, 0.8f}, 180.0f + 180.0f * 0.8f},
                          {{0.8f, 0.0f, -0.6f}, 180.0f},
                          {{0.1f, 0.0f, 0.995f}, 180.0f + 180.0f * 0.995f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move.x);
        World w;
        w.Frames(10);
        // The yaw is read right before and right after one Move with no tick between, so nothing
        // but that call's own turn is measured.
        const float before = w.hero->GetTransform().EulerAngles().y;
        const float dt = w.world.GetTime().DeltaTime();
        w.locomotion->Move(c.move, false, false);
        const float turned = YawDelta(before, w.hero->GetTransform().EulerAngles().y);
        EXPECT_NEAR(turned, std::atan2(c.move.x, c.move.z) * c.turnSpeed * dt, 0.01f);
    }
}

TEST(CharacterControl, ForwardAndTurnAreDampedOverATenthOfASecond) {
    struct Case {
        Engine::Vec3 move;
        const char* parameter;
        float target;
    };
    const Case cases[] = {{{0.0f, 0.0f, 1.0f}, "Forward", 1.0f}, {{1.0f, 0.0f, 0.0f}, "Turn", 1.5707964f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        World w;
        w.Frames(10);
        ASSERT_NEAR(w.animator->GetFloat(c.parameter), 0.0f, 1e-4f);
        const float dt = w.world.GetTime().DeltaTime();
        // Facing +Z makes the world-space push equal to the local one, so the targets are 1 for
        // forward and a quarter turn in radians for the side.
        w.hero->GetTransform().SetRotation(Engine::QuatIdentity());
        w.locomotion->BlockRotation = true;  // keep the local push the same over the calls
        w.locomotion->Move(c.move, false, false);
        // One call covers 1 - exp(-dt / 0.1) of the distance: at 60 frames per second that is
        // about 0.154, giving 0.154 for Forward and 0.241 for Turn.
        EXPECT_NEAR(w.animator->GetFloat(c.parameter), c.target * (1.0f - std::exp(-dt / 0.1f)), 1e-3f);
        // With the first call this makes 60, one second at 60 frames per second. The part left
        // over is exp(-10), far below the one percent allowed.
        for (int i = 0; i < 59; ++i) w.locomotion->Move(c.move, false, false);
        EXPECT_NEAR(w.animator->GetFloat(c.parameter), c.target, 0.01f * c.target) << "there after a second";
    }
}

TEST(CharacterControl, TheLeadingLegFollowsTheRunCycleOffsetByAFifth) {
    World w;
    // Two seconds of running let the forward amount and the animation settle before the phase is
    // sampled.
    w.Frames(120, 0.0f, 1.0f);
    int forward = 0, back = 0;
    for (int i = 0; i < 60; ++i) {
        w.Frame(0.0f, 1.0f);
        const float t = w.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // Called again after the time was read, with no tick between, so Move computes the leg
        // from the same phase as the test.
        w.locomotion->Move(w.hero->GetTransform().Forward(), false, false);
        float cycle = t + 0.2f;
        // Only the fraction of the cycle counts. A time of 3.9 gives 4.1, then 0.1, the positive
        // half; 0.35 gives 0.55, the negative half.
        cycle -= std::floor(cycle);
        const float expected = (cycle < 0.5f ? 1.0f : -1.0f) * w.locomotion->ForwardAmount();
        EXPECT_NEAR(w.animator->GetFloat("JumpLeg"), expected, 1e-4f) << "t " << t;
        (cycle < 0.5f ? forward : back) += 1;
    }
    // Guards the test itself: without samples from both halves of the cycle, one of the two signs
    // would go unchecked.
    EXPECT_GT(forward, 5);
    EXPECT_GT(back, 5);
}

TEST(CharacterControl, OnASlopeThePushIsProjectedOntoTheGround) {
    struct Case {
        float pitch;  // degrees of the ramp
    };
    for (const Case c : {Case{0.0f}, Case{20.0f}, Case{35.0f}}) {
        SCOPED_TRACE(c.pitch);
        World w;
        Engine::GameObject& ramp = w.world.CreateObject("Ramp");
        ramp.SetLayer(App::Layers::Ground);
        ramp.GetTransform().SetPositionAndRotation({100.0f, 0.0f, 0.0f}, Engine::EulerToQuat({c.pitch, 0.0f, 0.0f}));
        ramp.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        // No tick runs before Move here, so the ramp and its collider have to be brought into the
        // world by hand.
        w.world.FlushCreations();
        const Engine::Vec3 normal = ramp.GetTransform().Up();
        // The box is 1 m thick around its centre, so half a metre along the normal puts his feet
        // exactly on the upper face.
        w.hero->GetTransform().SetPositionAndRotation(Engine::Vec3(100.0f, 0.0f, 0.0f) + normal * 0.5f,
                                                      Engine::QuatIdentity());
        w.locomotion->BlockRotation = true;
        w.locomotion->Move({0.0f, 0.0f, 1.0f}, false, false);
        ASSERT_TRUE(w.locomotion->Grounded());
        // Projecting (0, 0, 1) onto the plane leaves 1 - nz * nz along z, where nz is the sine of
        // the pitch: 1 on the flat, 0.883 at 20 degrees and 0.671 at 35.
        EXPECT_NEAR(w.locomotion->ForwardAmount(), 1.0f - normal.z * normal.z, 1e-3f);
    }
}

TEST(CharacterControl, TheGroundRayFindsGroundTheBodyHasSunkIntoAndEndsAt0Point2MetresBelowTheFeet) {
    struct Case {
        float height;  // of the feet above the ground, metres
        bool grounded;
    };
    // The ray ends 0.1 m above the feet minus the fixture's 0.3 m length.
    const Case cases[] = {{-0.4f, true}, {-0.2f, true}, {-0.05f, true}, {0.0f, true}, {0.15f, true}, {0.25f, false}};
    // At -0.4 m the ray begins 0.3 m below the surface and must still report ground. At the other
    // end it reaches 0.2 m below the feet, so 0.15 m is grounded and 0.25 m is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        World w;
        w.Frames(5);
        w.hero->GetTransform().SetPosition({0.0f, c.height, 0.0f});
        Engine::RaycastHit hit;
        EXPECT_EQ(w.locomotion->IsGroundedRaw(hit), c.grounded);
        // Move must come to the same answer as the raw query for the same position, with no push
        // to disturb it.
        w.locomotion->Move(Engine::Vec3(0.0f), false, false);
        EXPECT_EQ(w.locomotion->Grounded(), c.grounded);
    }
}
