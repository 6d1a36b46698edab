/*
 * Drives a simulated four-wheeled car over a flat plane in fixed physics steps and checks what its
 * wheels, rigidbody and controller report. Each test builds its own CarScene and steps it first so
 * the car settles on its suspension; later stages carry on from the state the earlier ones left.
 * Input goes through Drive, which calls the controller before every step, or straight into the
 * wheels' fields when there is no controller.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>

using namespace PhysicsTest;
using Engine::Vec3;

namespace {

// A 1200 kg car on a flat plane, facing +Z.
struct CarScene : Scene {
    Engine::GameObject* car = nullptr;
    Engine::Rigidbody* rb = nullptr;
    // Stays null when the scene is built without a controller; Drive dereferences it, so such
    // scenes must use Step alone.
    Engine::VehicleController* controller = nullptr;
    // Same order as the mounts: index 0 is at x -0.8, z 1.3 and index 3 at x 0.8, z -1.3.
    std::vector<Engine::WheelCollider*> wheels;

    explicit CarScene(bool withController = true) {
        auto& ground = Object("Ground", Vec3(0));
        ground.AddComponent<Engine::MeshCollider>().SetMesh(
            {{-500, 0, -500}, {500, 0, -500}, {500, 0, 500}, {-500, 0, 500}}, {0, 2, 1, 0, 3, 2});
        car = &Object("Car", Vec3(0, 1.0f, 0));
        rb = &Body(*car, 1200.0f);
        rb->SetCenterOfMass(Vec3(0, -0.2f, 0));
        auto& body = Object("Body", Vec3(0, 1.2f, 0), car);
        Box(body, Vec3(1.8f, 0.6f, 4.0f));
        // Suspension tops inside the chassis, so a ray never starts below the ground.
        const Vec3 mounts[4] = {{-0.8f, 0.95f, 1.3f}, {0.8f, 0.95f, 1.3f}, {-0.8f, 0.95f, -1.3f}, {0.8f, 0.95f, -1.3f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            auto& w = Object(names[i], mounts[i], car);
            wheels.push_back(&w.AddComponent<Engine::WheelCollider>());
            wheels.back()->suspensionDistance = 0.4f;
        }
        if (withController) {
            controller = &car->AddComponent<Engine::VehicleController>();
            for (int i = 0; i < 4; ++i) controller->wheels[i] = wheels[i];
        }
        Flush();
    }
    void Drive(float seconds, float steer, float accel, float brake, float handbrake) {
        // Rounds instead of truncating: a quotient that float division leaves at 49.9999 must
        // still give 50 steps, not 49.
        int steps = static_cast<int>(std::lround(seconds / Engine::Time::FixedStep));
        for (int i = 0; i < steps; ++i) {
            // A negative accel is also sent as the foot brake, and the brake argument is then
            // ignored: accel -1 gives Move(steer, -1, -1, handbrake).
            controller->Move(steer, accel, accel < 0 ? accel : brake, handbrake);
            Step();
        }
    }
    float Yaw() const { return car->GetTransform().EulerAngles().y; }
};

}  // namespace

TEST(Vehicles, SettlesOnItsWheels) {
    CarScene s;
    s.Step(100);
    for (auto* w : s.wheels) {
        EXPECT_TRUE(w->IsGrounded());
        Engine::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // The mounts sit inside the chassis, so this also checks that a wheel looks past the car's
        // own box.
        EXPECT_EQ(hit.collider->Owner().Name(), "Ground");
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        Vec3 pos;
        Engine::Quat rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, w->radius, 0.03f);  // the wheel's centre one radius above the ground
        // At standard gravity 1200 kg weighs about 11,770 N, some 2,940 N a wheel; 1000 allows an
        // uneven share but not a wheel that barely touches.
        EXPECT_GT(hit.force, 1000.0f);
    }
    EXPECT_LT(s.controller->CurrentSpeed(), 0.5f);
    EXPECT_NEAR(s.Yaw(), 0.0f, 0.5f);
}

TEST(Vehicles, FullThrottleSpeedsUpSteersAndTheHandbrakeStopsIt) {
    CarScene s;
    s.Step(50);
    s.Drive(3.0f, 0, 1, 0, 0);
    const float speed = s.controller->CurrentSpeed();
    EXPECT_GT(speed, 30.0f);
    EXPECT_GT(s.controller->ForwardSpeed(), 8.0f);
    EXPECT_GT(s.car->GetTransform().Position().z, 10.0f);
    EXPECT_NEAR(s.car->GetTransform().Position().x, 0.0f, 0.5f);
    EXPECT_GT(s.controller->Revs(), 0.0f);
    for (auto* w : s.wheels) EXPECT_GT(w->Rpm(), 50.0f);

    // Positive steering turns right: yaw grows, the car drifts towards +X.
    const float x0 = s.car->GetTransform().Position().x;
    s.Drive(1.0f, 1, 0.3f, 0, 0);
    EXPECT_GT(s.Yaw(), 10.0f);
    // If angles are reported from 0 to 360, a slight left turn reads about 350 and passes the
    // lower bound alone; this bound rejects it.
    EXPECT_LT(s.Yaw(), 180.0f);
    EXPECT_GT(s.car->GetTransform().Position().x, x0 + 1.0f);

    s.Drive(5.0f, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(s.controller->HandbrakeInput(), 1.0f);
    EXPECT_LT(s.controller->CurrentSpeed(), 0.5f);
}

TEST(Vehicles, FootBrakeBrakesThenReverses) {
    CarScene s;
    s.Step(50);
    s.Drive(2.0f, 0, 1, 0, 0);
    ASSERT_GT(s.controller->ForwardSpeed(), 5.0f);
    float before = s.controller->ForwardSpeed();
    s.Drive(0.5f, 0, -1, -1, 0);
    EXPECT_LT(s.controller->ForwardSpeed(), before - 1.0f);
    // Drive passed -1, but the controller reports the pedal as a positive amount.
    EXPECT_GT(s.controller->BrakeInput(), 0.9f);
    // The same input is simply held: it first brakes, then drives the car backwards once it has
    // slowed.
    s.Drive(6.0f, 0, -1, -1, 0);
    EXPECT_LT(s.controller->ForwardSpeed(), -0.5f);  // reversing now
}

TEST(Vehicles, GearsClimbWithSpeed) {
    CarScene s;
    s.controller->topSpeed = 60.0f;
    s.Step(50);
    EXPECT_EQ(s.controller->CurrentGear(), 0);
    s.Drive(8.0f, 0, 1, 0, 0);
    EXPECT_GE(s.controller->CurrentGear(), 2);
    // 66 is the limit of 60 plus ten percent, because cutting the torque stops the push but does
    // not hold the speed down.
    EXPECT_LE(s.controller->CurrentSpeed(), 66.0f);  // drive torque cut above the top speed
}

TEST(Vehicles, GenericWheelsTakeTorqueBrakeAndSteer) {
    CarScene s(false);
    s.Step(50);
    for (auto* w : s.wheels) w->motorTorque = 400.0f;
    s.Step(100);
    EXPECT_GT(s.rb->Velocity().z, 3.0f);
    // The motor torque stays on a wheel until it is changed, so it must be cleared or it would
    // work against the brake.
    for (auto* w : s.wheels) w->motorTorque = 0.0f, w->brakeTorque = 3000.0f;
    s.Step(150);
    EXPECT_LT(glm::length(s.rb->Velocity()), 0.2f);

    s.wheels[0]->steerAngle = 30.0f;
    s.Step();
    Vec3 pos;
    Engine::Quat rot;
    s.wheels[0]->GetWorldPose(pos, rot);
    // The wheel's own +Z in world space. Measuring it against the car's forward leaves out any
    // heading the car picked up earlier.
    const Vec3 rolling = rot * Vec3(0, 0, 1);
    EXPECT_NEAR(Engine::SignedAngle(s.car->GetTransform().Forward(), rolling, Engine::WorldUp()), 30.0f, 1.0f);

    // Lifted off the ground, no wheel touches.
    s.car->GetTransform().SetPosition(s.car->GetTransform().Position() + Vec3(0, 5, 0));
    s.Step();
    for (auto* w : s.wheels) EXPECT_FALSE(w->IsGrounded());
}

TEST(Vehicles, DisabledWheelLeavesTheVehicle) {
    CarScene s(false);
    s.Step(50);
    // A chassis point beside the mount of wheels[3], kept in world space so the drop can be
    // measured once that wheel is gone.
    const Vec3 rearRight = s.car->GetTransform().TransformPoint(Vec3(0.8f, 0, -1.3f));
    s.wheels[3]->Owner().SetActive(false);
    s.Step(50);
    EXPECT_FALSE(s.wheels[3]->IsGrounded());
    EXPECT_EQ(s.wheels[3]->AttachedRigidbody(), nullptr);
    // That corner drops onto the chassis.
    EXPECT_LT(s.car->GetTransform().TransformPoint(Vec3(0.8f, 0, -1.3f)).y, rearRight.y - 0.05f);
    s.wheels[3]->Owner().SetActive(true);
    // The car may have fallen asleep leaning on three wheels; awake, it can be lifted by the
    // returning one.
    s.rb->WakeUp();
    s.Step(100);
    for (auto* w : s.wheels) EXPECT_TRUE(w->IsGrounded()) << w->Owner().Name();
    EXPECT_EQ(s.wheels[3]->AttachedRigidbody(), s.rb);
}

TEST(Vehicles, ParkedCarSleepsUntilDrivenAgain) {
    CarScene s;
    s.Step(50);
    // As a parking helper does it: release the controls, stop, sleep (the release queued a down-force).
    s.controller->Move(0, 0, 0, 0);
    s.rb->SetVelocity(Vec3(0));
    s.rb->Sleep();
    const Vec3 parked = s.car->GetTransform().Position();
    // Drive still calls Move on every step here, so this shows that Move without throttle does not
    // wake the body.
    s.Drive(1.0f, 0, 0, 0, 1);  // held on the handbrake
    EXPECT_TRUE(s.rb->IsSleeping());
    EXPECT_FLOAT_EQ(s.car->GetTransform().Position().y, parked.y);
    for (auto* w : s.wheels) EXPECT_TRUE(w->IsGrounded());  // the last read-out stays
    // Nothing calls WakeUp here: throttle through Move has to wake the car by itself.
    s.Drive(1.0f, 0, 1, 0, 0);
    EXPECT_FALSE(s.rb->IsSleeping());
    EXPECT_GT(s.controller->ForwardSpeed(), 1.0f);
}
