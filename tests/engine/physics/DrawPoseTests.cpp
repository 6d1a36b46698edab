// Bodies are drawn between their last two step poses; the simulation keeps its own.
#include "PhysicsFixture.h"

#include "engine/core/DrawPoses.h"

#include <glm/gtc/matrix_transform.hpp>

using Engine::Vec3;

namespace {

struct Slider {
    Engine::World world{1};
    Engine::GameObject* body = nullptr;
    Engine::GameObject* limb = nullptr;
    Engine::Rigidbody* rb = nullptr;
    Slider() {
        // Gravity and drag are both zero so that the speed stays at 3 m/s. Every step of 0.02 s
        // then moves the body by the same 0.06 m, and the expected numbers in the tests rest on
        // that.
        world.GetOrAddSystem<Engine::PhysicsWorld>().SetGravity(Vec3(0.0f));
        Engine::GameObject& o = world.CreateObject("Body");
        body = &o;
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
        rb = &o.AddComponent<Engine::Rigidbody>();
        rb->SetDrag(0.0f);
        limb = &world.CreateObject("Limb", &o);
        limb->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        world.FlushCreations();
        rb->SetVelocity({3.0f, 0.0f, 0.0f});  // 6 cm a step
    }
    Engine::DrawPoses& Draw() { return Engine::DrawPoses::Of(world); }
};

}  // namespace

TEST(DrawPoses, FramesBetweenStepsMoveTheDrawnBodyEvenlyWhileTheSimulationSteps) {
    Slider s;
    // A tenth of a second runs several steps first, so there are two step poses to blend between
    // when the first drawn position is read.
    s.world.Tick(0.1f);
    // 60 Hz frames over 50 Hz steps: every sixth frame runs no step at all.
    float lastDrawn = s.Draw().DrawnPosition(*s.body).x, lastSimulated = s.body->GetTransform().Position().x;
    int stillFrames = 0;
    for (int i = 0; i < 60; ++i) {
        s.world.Tick(1.0f / 60.0f);
        const float drawn = s.Draw().DrawnPosition(*s.body).x;
        const float simulated = s.body->GetTransform().Position().x;
        EXPECT_NEAR(drawn - lastDrawn, 3.0f / 60.0f, 0.002f) << "frame " << i;
        // Exact equality is enough here: a frame that runs no step leaves the position bit for bit
        // as it was.
        stillFrames += simulated == lastSimulated ? 1 : 0;
        EXPECT_LE(simulated - drawn, 0.06f + 1e-4f) << "drawn at most one step behind";
        EXPECT_GE(simulated - drawn, -1e-4f) << "never ahead of the simulation";
        lastDrawn = drawn;
        lastSimulated = simulated;
    }
    // Sixty frames last one second, which holds fifty steps, so ten frames are left without one.
    EXPECT_EQ(stillFrames, 10) << "the simulated pose stands still on every sixth frame";
}

TEST(DrawPoses, ChildrenAreDrawnWithTheirBodyAndATeleportIsNotSweptAcross) {
    Slider s;
    s.world.Tick(0.02f);
    s.world.Tick(0.01f);  // half a step past the last one
    // 0.03 s have been ticked in all: one full step of 0.02 s, and 0.01 s left over, which is half
    // of the next.
    ASSERT_NEAR(s.world.GetTime().StepFraction(), 0.5f, 1e-3f);
    s.Draw().Prepare();
    const Vec3 drawnBody = s.Draw().DrawnPosition(*s.body);
    // Half a step at 3 m/s is 0.03 m, so the drawn body trails the simulated one by that much.
    EXPECT_NEAR(s.body->GetTransform().Position().x - drawnBody.x, 0.03f, 1e-3f);
    const Vec3 drawnLimb = Vec3(s.Draw().DrawnMatrix(*s.limb)[3]);
    EXPECT_NEAR(glm::length(drawnLimb - (drawnBody + Vec3(0.0f, 1.0f, 0.0f))), 0.0f, 1e-4f);

    // Game code moves the body after the step: drawn where it is, at once.
    s.body->GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    EXPECT_EQ(s.Draw().DrawnPosition(*s.body), Vec3(20.0f, 0.0f, 0.0f));
    s.world.Tick(0.02f);
    const Vec3 afterTeleport = s.Draw().DrawnPosition(*s.body);
    // By now 0.05 s have been ticked, two and a half steps, so the body is drawn about halfway
    // along its 0.06 m step from x = 20, near 20.03. A blend that began at the pose before the
    // teleport would land far below 20.
    EXPECT_GT(afterTeleport.x, 19.99f) << "the next step starts the drawing at the new place";
    EXPECT_LT(afterTeleport.x, 20.07f);
}

TEST(DrawPoses, DrawnPlacementAndOpacityReachEverythingBelowAndLeaveTheTransformAlone) {
    Slider s;
    Engine::GameObject& cam = s.world.CreateObject("Camera");
    Engine::GameObject& lens = s.world.CreateObject("Lens", &cam);
    lens.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    s.Draw().SetDrawnPlacement(cam, {1.0f, 2.0f, 3.0f}, Engine::QuatIdentity());
    s.Draw().SetDrawnOpacity(*s.body, 0.4f);
    s.Draw().SetDrawnOpacity(*s.limb, 0.0f);
    s.Draw().Prepare();
    EXPECT_EQ(cam.GetTransform().Position(), Vec3(0.0f));
    // The lens sits 0.5 along Z from its parent, so placing only the camera at (1, 2, 3) has to
    // draw the lens at (1, 2, 3.5).
    EXPECT_NEAR(glm::length(Vec3(s.Draw().DrawnMatrix(lens)[3]) - Vec3(1.0f, 2.0f, 3.5f)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.Draw().DrawnOpacity(*s.body), 0.4f);
    EXPECT_FLOAT_EQ(s.Draw().DrawnOpacity(*s.limb), 0.0f) << "the deeper setting wins below it";
    EXPECT_FLOAT_EQ(s.Draw().DrawnOpacity(lens), 1.0f);
    s.Draw().SetDrawnOpacity(*s.body, 1.0f);
    s.Draw().Prepare();
    EXPECT_FLOAT_EQ(s.Draw().DrawnOpacity(*s.body), 1.0f);
}
