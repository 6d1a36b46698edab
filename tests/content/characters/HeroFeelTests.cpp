// Landings, kerbs and ledges, the body's shape and the camera at a wall, with the real hero in a small yard.
#include "HeroYard.h"

#include "content/rig/HumanoidRig.h"

#include "engine/core/DrawPoses.h"
#include "engine/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace HeroYard;

namespace {

// The take-off speed and the air's total gravity, as written for the locomotion.
constexpr float JumpSpeed = 12.0f;
constexpr float AirGravity = 2.0f * 9.81f;

}  // namespace

TEST(HeroFeel, LandingsNeverSinkStayGroundedAndKeepTheRunningSpeed) {
    struct Case {
        const char* name;
        float push;      // joystick forward
        float minSpeed;  // m/s on every step after touchdown
    };
    const Case cases[] = {{"standing", 0.0f, 0.0f}, {"running", 0.6f, 2.0f}, {"sprinting", 1.0f, 5.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        ASSERT_NE(y.hero, nullptr);
        for (int i = 0; i < 60; ++i) y.Frame(c.push);
        ASSERT_TRUE(y.locomotion->Grounded());
        y.Frame(c.push, true);
        int airSteps = 0;
        bool landed = false, leftLand = false;
        float peak = 0.0f;
        for (int step = 0; step < 150; ++step) {
            y.Frame(c.push);
            peak = std::max(peak, y.Position().y);
            if (!landed && !y.locomotion->Grounded()) {
                ++airSteps;
                continue;
            }
            if (!landed) {
                landed = true;
                EXPECT_TRUE(y.InState("Base Layer.Land")) << "the first grounded step lands";
            }
            // Every step after touchdown, not only the landing one.
            EXPECT_GE(y.Position().y, y.GroundBelow() - 0.01f) << "sank into the ground, step " << step;
            EXPECT_TRUE(y.locomotion->Grounded()) << "lost the ground again, step " << step;
            EXPECT_FALSE(y.InState("Base Layer.Airborne")) << "back into the air pose, step " << step;
            EXPECT_GE(y.Speed(), c.minSpeed) << "the landing stopped the run, step " << step;
            leftLand |= y.InState("Base Layer.Grounded");
        }
        EXPECT_TRUE(landed);
        EXPECT_TRUE(leftLand) << "the landing hands back to the grounded locomotion";
        const float expectedPeak = JumpSpeed * JumpSpeed / (2.0f * AirGravity);  // 3.67 m
        EXPECT_NEAR(peak, expectedPeak, 0.06f);
        EXPECT_NEAR(airSteps * Step, 2.0f * JumpSpeed / AirGravity, 0.05f) << "time in the air";
    }
}

TEST(HeroFeel, AKerbIsWalkedUpAndDownAtAnySpeedWithoutAHopOrAStall) {
    struct Case {
        const char* name;
        float push;
        bool up;
    };
    const Case cases[] = {{"walk up", 0.5f, true},    {"run up", 0.77f, true},    {"sprint up", 1.0f, true},
                          {"walk down", 0.5f, false}, {"run down", 0.77f, false}, {"sprint down", 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Up: from the road towards the kerb's face; down: from the slab off its face.
        Yard y(Vec3(0.0f, c.up ? 0.0f : KerbHeight, c.up ? KerbStart - 10.0f : KerbStart + 10.0f),
               c.up ? 0.0f : 180.0f);
        ASSERT_NE(y.hero, nullptr);
        for (int i = 0; i < 60; ++i) y.Frame(c.push);
        const float cruise = y.Speed();
        ASSERT_GT(cruise, 1.0f);
        const float before = c.up ? 0.0f : KerbHeight, after = c.up ? KerbHeight : 0.0f;
        int sampled = 0;
        for (int step = 0; step < 600; ++step) {
            y.Frame(c.push);
            const float past = c.up ? y.Position().z - KerbStart : KerbStart - y.Position().z;
            if (past > 3.0f) break;
            if (past < -2.0f) continue;
            ++sampled;
            EXPECT_LE(y.Position().y, std::max(before, after) + 0.02f) << "thrown up, " << past << " m past the face";
            EXPECT_GE(y.Position().y, std::min(before, after) - 0.01f) << "sank, " << past << " m past the face";
            // (Rolling off the face, the ray meets the box's rounded edge for a step, whose slanted normal
            // takes a little off the forward push for a moment.)
            EXPECT_GE(y.Speed(), 0.75f * cruise) << "stalled, " << past << " m past the face";
            EXPECT_TRUE(y.locomotion->Grounded()) << past << " m past the face";
        }
        EXPECT_GT(sampled, 5);
        EXPECT_NEAR(y.Position().y, after, 0.01f) << "on the far level";
    }
}

TEST(HeroFeel, LedgesUpToTheStepHeightAreWalkedUpAndTallerOnesStopHimWithoutALift) {
    struct Case {
        const char* name;
        float height;  // m, of the slab whose face is at z = KerbStart
        float yaw;     // degrees off walking straight at the face
        float push;
        bool down = false;  // from the slab off its face
        std::vector<Block> blocks = {};
    };
    // A side wall up to the slab's face at x = 1: walking at 45 degrees the hero slides into the corner.
    const std::vector<Block> corner = {{{2.0f, 0.5f, KerbStart - 5.0f}, {2.0f, 1.0f, 10.0f}}};
    const Case cases[] = {{"kerb, walk", 0.15f, 0.0f, 0.5f},
                          {"kerb, sprint", 0.15f, 0.0f, 1.0f},
                          {"step, walk", 0.3f, 0.0f, 0.5f},
                          {"step, sprint", 0.3f, 0.0f, 1.0f},
                          {"step, sprint at 45 degrees", 0.3f, 45.0f, 1.0f},
                          {"0.35 m, sprint", 0.35f, 0.0f, 1.0f},
                          {"0.5 m, walk", 0.5f, 0.0f, 0.5f},
                          {"0.5 m, sprint", 0.5f, 0.0f, 1.0f},
                          {"1 m, walk", 1.0f, 0.0f, 0.5f},
                          {"1 m, sprint", 1.0f, 0.0f, 1.0f},
                          {"1 m, sprint at 45 degrees", 1.0f, 45.0f, 1.0f},
                          {"1 m, into a corner", 1.0f, 45.0f, 1.0f, false, corner},
                          {"6 m wall, sprint", 6.0f, 0.0f, 1.0f},
                          {"6 m wall, sprint at 45 degrees", 6.0f, 45.0f, 1.0f}};
    const float stepHeight = 0.3f;  // what the hero is lifted onto; anything taller stops him
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool steps = c.height <= stepHeight + 1e-4f;
        const float dir = c.down ? -1.0f : 1.0f;  // along z, towards the face
        Yard y(Vec3(0.0f, c.down ? c.height : 0.0f, KerbStart - 8.0f * dir), c.yaw + (c.down ? 180.0f : 0.0f), false,
               c.height, c.blocks);
        ASSERT_NE(y.hero, nullptr);
        ASSERT_NEAR(y.locomotion->stepHeight, stepHeight, 1e-6f);
        for (int i = 0; i < 40; ++i) y.Frame(c.push);
        const float cruise = y.Speed();
        ASSERT_GT(cruise, 1.0f);
        // The highest the feet may be: the top of what he can step onto, plus a few centimetres.
        const float ceiling = (steps ? c.height : 0.0f) + 0.03f;
        float nearest = 1e9f, stoppedAt = 0.0f;
        int atFace = 0;
        for (int step = 0; step < 400 && atFace < 100; ++step) {
            y.Frame(c.push);
            const Vec3 p = y.Position();
            const float past = (p.z - KerbStart) * dir;  // m beyond the face
            EXPECT_LE(p.y, ceiling) << "lifted, step " << step << ", " << past << " m past the face";
            EXPECT_GE(p.y, -0.01f) << "sank, step " << step;
            EXPECT_TRUE(y.locomotion->Grounded())
                << "left the ground, step " << step << ", " << past << " m past the face";
            if (steps) {
                if (past > 3.0f) break;
                EXPECT_GE(y.Speed(), 0.75f * cruise) << "stalled, step " << step << ", " << past << " m past the face";
            } else {
                EXPECT_LT(past, -0.2f) << "got into or over it, step " << step;
                if (!c.blocks.empty()) {
                    EXPECT_LT(p.x, 0.8f) << "into the side wall, step " << step;
                }
                nearest = std::min(nearest, -past);
                if (past > -0.4f && ++atFace == 50) stoppedAt = p.z;
            }
        }
        if (steps) {
            EXPECT_GT((y.Position().z - KerbStart) * dir, 3.0f) << "did not get past the face";
            EXPECT_NEAR(y.Position().y, c.down ? 0.0f : c.height, 0.01f) << "on the far level";
        } else {
            EXPECT_EQ(atFace, 100) << "never reached the face; nearest " << nearest << " m";
            EXPECT_NEAR(y.Position().z, stoppedAt, 0.01f) << "still moving into it";
            EXPECT_NEAR(y.Position().y, 0.0f, 0.01f) << "on the ground in front of it";
        }
    }
}

TEST(HeroFeel, TheCapsuleSpansTheBodyFromTheSolesToTheHead) {
    Yard y;
    ASSERT_NE(y.hero, nullptr);
    for (int i = 0; i < 60; ++i) y.Frame();
    auto* capsule = y.hero->GetComponent<Engine::CapsuleCollider>();
    auto* rig = y.hero->GetComponent<Content::HumanoidRig>();
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(rig, nullptr);
    const float bottom = y.Position().y + capsule->Center().y - capsule->Height() * 0.5f;
    float soles = 1e9f;
    for (Engine::HumanBone b : {Engine::HumanBone::LeftFoot, Engine::HumanBone::RightFoot, Engine::HumanBone::LeftToes,
                                Engine::HumanBone::RightToes}) {
        const Content::BoneShape& s = rig->Shape(b);
        soles = std::min(soles, rig->Bone(b)->GetTransform().Position().y + s.center.y - s.size.y * 0.5f);
    }
    EXPECT_NEAR(bottom, soles, 0.03f) << "the capsule ends at the soles";
    EXPECT_NEAR(bottom, 0.0f, 0.01f) << "standing on the ground";
    const Engine::GameObject* head = rig->Bone(Engine::HumanBone::Head);
    const float headTop = head->GetTransform().Position().y + rig->Shape(Engine::HumanBone::Head).center.y +
                          rig->Shape(Engine::HumanBone::Head).size.x;
    EXPECT_NEAR(bottom + capsule->Height(), headTop, 0.05f) << "and at the top of the head";
}

TEST(HeroFeel, BackedAgainstAWallTheCameraStaysOutOfItAndHidesTheHeroWhenItComesTooClose) {
    struct Case {
        float gap;  // m from the hero's centre to the wall behind him
        float minOpacity, maxOpacity;
    };
    // The camera looks down 15 degrees from 5 m behind; it stops 0.25 m before the wall. The hero fades
    // from 1.6 m and is hidden within 0.9 m of the camera's focus.
    const Case cases[] = {
        {0.35f, 0.0f, 0.0f}, {1.1f, 0.0f, 0.0f}, {1.45f, 0.3f, 0.7f}, {2.0f, 1.0f, 1.0f}, {8.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Yard y(Vec3(0.0f, 0.0f, WallZ + c.gap));
        ASSERT_NE(y.hero, nullptr);
        ASSERT_NE(y.camera, nullptr);
        for (int i = 0; i < 60; ++i) y.Frame(0.0f, false, 1.0f / 60.0f);
        const Engine::Vec3 cam = y.camera->GetTransform().Position();
        EXPECT_GE(cam.z, WallZ + 0.2f) << "in front of the wall, not in it";
        EXPECT_GE(y.camera->DrawnPosition().z, WallZ + 0.2f);
        EXPECT_LE(y.camera->FocusDistance(), y.camera->distance + 1e-3f);
        if (c.gap > 6.0f) {
            EXPECT_NEAR(y.camera->FocusDistance(), y.camera->distance, 0.01f) << "nothing in the way";
        }
        EXPECT_GE(y.camera->TargetOpacity(), c.minOpacity);
        EXPECT_LE(y.camera->TargetOpacity(), c.maxOpacity);
        // Never inside the hero's body while he is drawn.
        const float fromAxis = std::hypot(cam.x - y.Position().x, cam.z - y.Position().z);
        if (fromAxis < 0.4f) {
            EXPECT_EQ(y.camera->TargetOpacity(), 0.0f);
        }
    }
}

TEST(HeroFeel, PolesNearTheCameraFadeAndNeverPullItIn) {
    Yard y(Vec3(0.0f), 0.0f, /*poles=*/true);
    ASSERT_NE(y.camera, nullptr);
    for (int i = 0; i < 60; ++i) y.Frame(0.0f, false, 1.0f / 60.0f);
    EXPECT_NEAR(y.camera->FocusDistance(), y.camera->distance, 0.01f) << "a pole on the line of sight is looked past";
    Engine::DrawPoses& draw = Engine::DrawPoses::Of(y.world);
    struct Case {
        const char* name;
        float opacity;
    };
    const float faded = y.camera->propOpacity;
    for (const Case& c : {Case{"NearPole", faded}, Case{"SidePole", faded}, Case{"FarPole", 1.0f}}) {
        Engine::GameObject* pole = y.world.FindByName(c.name);
        ASSERT_NE(pole, nullptr) << c.name;
        EXPECT_FLOAT_EQ(draw.DrawnOpacityOf(*pole), c.opacity) << c.name;
    }
    EXPECT_FLOAT_EQ(y.camera->TargetOpacity(), 1.0f);
    y.camera->SetEnabled(false);
    EXPECT_FLOAT_EQ(draw.DrawnOpacityOf(*y.world.FindByName("NearPole")), 1.0f)
        << "a camera switched off fades nothing";
}
