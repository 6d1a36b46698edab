// The street vehicle's brain: the probe rays and what they make it do (steer away, wait and honk, brake,
// reverse, resume), braking for the hero, queueing behind a car a signal holds, and the update throttle.
// Walls are static boxes; the world is stepped by hand.
#include "TrafficFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

namespace TrafficTest {
namespace {

using App::Vehicles::WayMove;

// A car at the origin facing +Z (the probe origin at its own position, 0.7 m up), aiming at a point far
// ahead, with the hero near so that the brain runs every frame after its first run.
struct Yard : Crossing {
    Yard() {
        Car({0.0f, 0.7f, 0.0f}, 0.0f, north, northInner, WayMove::Right, "PreviousPoint");
        hero->GetTransform().SetPosition({0.0f, 0.0f, -30.0f});
    }
    Engine::GameObject& Wall(const Vec3& centre, const Vec3& size) {
        Engine::GameObject& w = world.CreateObject("Wall");
        w.GetTransform().SetPosition(centre);
        w.AddComponent<Engine::BoxCollider>().SetSize(size);
        return w;
    }
    // Up to the brain's first run: a new vehicle first runs at its 30th frame (then every frame, near).
    void Start() { Frames(30); }
};

TEST(ProbeRays, AnObstacleOnOneSideSteersTowardsTheOther) {
    struct Case {
        float wallX;  // centre of a 2.4 m wide wall 4 m ahead, clear of the centre ray
        bool leftHit;
    };
    for (const Case c : {Case{-1.9f, true}, Case{1.9f, false}}) {
        Yard y;
        y.Wall({c.wallX, 0.7f, 5.0f}, {2.4f, 2.0f, 0.2f});
        y.Start();
        EXPECT_TRUE(y.car->hitting);
        if (c.leftHit) {
            EXPECT_GT(y.car->LeftHitDistance, 0.0f);
            EXPECT_EQ(y.car->RightHitDistance, 0.0f);
        } else {
            EXPECT_LT(y.car->RightHitDistance, 0.0f);
            EXPECT_EQ(y.car->LeftHitDistance, 0.0f);
        }
        y.Frames(10);
        EXPECT_EQ(y.car->raycastSteer > 0.0f, c.leftHit) << "left obstacles steer right";
        EXPECT_FALSE(y.car->RearGear);  // farther than 0.5 m: no back-up
        // The side rays' slow-down needs vehicleSpeed, which nothing writes: it never happens.
        EXPECT_FALSE(y.car->slowDownReservations[0]);
    }
}

TEST(ProbeRays, SideRaySlowDownOnlyWithAReportedSpeed) {
    Yard y;
    y.car->vehicleSpeed = 11.0f;
    y.Wall({-1.9f, 0.7f, 5.0f}, {2.4f, 2.0f, 0.2f});
    y.Start();
    EXPECT_TRUE(y.car->slowDownReservations[0]);
}

TEST(Manoeuvre, NoseToAWallWaitsHonksBrakesReversesAndResumes) {
    Yard y;
    Engine::GameObject& wall = y.Wall({0.0f, 0.7f, 3.1f}, {1.0f, 2.0f, 0.2f});  // centre ray: 3 m
    y.Start();
    AIVehicle& car = *y.car;
    ASSERT_TRUE(car.RearGear);
    EXPECT_GE(car.waitingTime, 5.0f - Frame);
    EXPECT_LT(car.waitingTime, 10.0f);
    EXPECT_EQ(car.honks, 1);
    EXPECT_EQ(car.AIAccel, 0.0f);  // standing: no throttle (the car control then holds the handbrake)
    const float wait = car.waitingTime;
    // Waiting and honking once, then braking while the wall stays, for 3 s.
    y.Frames(static_cast<int>(wait / Frame) + 2);
    EXPECT_EQ(car.waitingTime, 0.0f);
    EXPECT_EQ(car.honks, 1);
    EXPECT_TRUE(car.AIBrake);
    EXPECT_EQ(car.AIAccel, 0.0f);
    y.Frames(static_cast<int>(2.9f / Frame));
    EXPECT_LT(car.stopTimer, 3.0f);
    EXPECT_EQ(car.AIAccel, 0.0f);
    y.Frames(12);
    EXPECT_EQ(car.stopTimer, 3.0f);
    EXPECT_FLOAT_EQ(car.AIAccel, -car.currentFwdSpeed / 100.0f);  // reverse at a hundredth
    EXPECT_NEAR(car.AISteer, -car.targetAngle / 40.0f, 1e-4f);    // steering inverted
    // The wall gone: 1 s after the rays clear the manoeuvre ends and the car drives on.
    wall.SetActive(false);
    y.Frames(static_cast<int>(0.3f / Frame) + 1);
    EXPECT_FALSE(car.hitting);
    EXPECT_TRUE(car.RearGear);
    y.Frames(static_cast<int>(1.0f / Frame) + 2);
    EXPECT_FALSE(car.RearGear);
    EXPECT_EQ(car.stopTimer, 0.0f);
    EXPECT_GT(car.AIAccel, 0.0f);
}

TEST(Manoeuvre, WaitRangesByRay) {
    struct Case {
        Vec3 wall, size;
        float low, high;
    };
    const Case cases[] = {
        {{0.0f, 0.7f, 4.8f}, {0.6f, 2.0f, 0.2f}, 5.0f, 10.0f},   // centre under 5 m
        {{-1.0f, 0.7f, 0.45f}, {0.3f, 2.0f, 0.2f}, 2.0f, 5.0f},  // left under 0.5 m
        {{1.0f, 0.7f, 0.45f}, {0.3f, 2.0f, 0.2f}, 2.5f, 5.0f},   // right under 0.5 m
    };
    for (const Case& c : cases) {
        float lo = 1e9f, hi = 0.0f;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            Yard y;
            y.world.GetRandom().Seed(seed);
            y.Wall(c.wall, c.size);
            y.Start();
            ASSERT_TRUE(y.car->RearGear) << c.low;
            // The first run already counted down the 30 frames it covers.
            const float drawn = y.car->waitingTime + 30.0f * Frame;
            lo = std::min(lo, drawn);
            hi = std::max(hi, drawn);
        }
        EXPECT_GE(lo, c.low) << c.low;
        EXPECT_LT(hi, c.high + 1e-4f) << c.low;
        EXPECT_LT(lo, c.low + (c.high - c.low) * 0.25f) << c.low;
        EXPECT_GT(hi, c.high - (c.high - c.low) * 0.25f) << c.low;
    }
}

TEST(HeroInFront, BrakesWithinFiveMetresOfTheNose) {
    for (const auto& [gap, brakes] : {std::pair{4.9f, true}, std::pair{5.1f, false}}) {
        Yard y;
        y.hero->GetTransform().SetPosition({0.0f, 0.7f, gap});
        y.Start();
        EXPECT_EQ(y.car->AIBrake, brakes) << gap;
        EXPECT_EQ(y.car->breakReservations[0], brakes) << gap;
        y.Frames(5);  // held until the next sweep looks again
        EXPECT_EQ(y.car->AIBrake, brakes) << gap;
    }
}

TEST(Queueing, CopiesTheBrakeOfACarASignalHoldsWhenAlignedWithIt) {
    struct Case {
        float leaderYaw;
        bool trafficStop, leaderBrake;
        bool copied;
    };
    // "Aligned" is the absolute dot product of the two rotations (quaternions) above 0.5: a yaw difference
    // under 120 degrees. A car facing the other way does not count, whatever its brake.
    const Case cases[] = {{0.0f, true, true, true},    {90.0f, true, true, true},   {115.0f, true, true, true},
                          {125.0f, true, true, false}, {180.0f, true, true, false}, {0.0f, false, true, false},
                          {0.0f, true, false, false}};
    for (const Case& c : cases) {
        Yard y;
        AIVehicle* follower = y.car;
        Engine::GameObject& leader = y.Wall({0.0f, 0.7f, 7.0f}, {1.8f, 1.4f, 4.0f});
        leader.GetTransform().SetRotation(Engine::EulerToQuat({0.0f, c.leaderYaw, 0.0f}));
        AIVehicle& other = leader.AddComponent<AIVehicle>();
        other.vehicleStatus = VehicleStatus::EmptyOff;  // its own brain stays off: the test sets its state
        y.Start();
        other.trafficStop = c.trafficStop;
        other.AIBrake = c.leaderBrake;
        follower->raycastTimer.FakeDone(AIVehicle::ProbeInterval);
        follower->FrameOptimalUpdate(Frame);
        EXPECT_EQ(follower->breakReservations[0], c.copied) << c.leaderYaw << c.trafficStop << c.leaderBrake;
        EXPECT_EQ(follower->AIBrake, c.copied) << c.leaderYaw << c.trafficStop << c.leaderBrake;
    }
}

TEST(Throttle, RunIntervalByQualityAndDistance) {
    struct Case {
        int quality;
        float heroDistance;
        int interval;
    };
    const Case cases[] = {{0, 100.0f, 30}, {1, 100.0f, 15}, {2, 100.0f, 7}, {1, 69.0f, 1}, {0, 69.0f, 1}};
    for (const Case& c : cases) {
        Engine::PreferenceStore::Instance().SetInt("Quality", c.quality);
        Yard y;
        y.hero->GetTransform().SetPosition({0.0f, 0.0f, -c.heroDistance});
        y.Frames(30);
        EXPECT_EQ(y.car->omezeni, c.interval) << c.quality << " at " << c.heroDistance;
        // A run's first probe and route step happen at once, and the hero's distance is measured.
        EXPECT_NEAR(y.car->distance, c.heroDistance, 0.8f);
    }
    // Quality 0: once near, the vehicle keeps running every frame.
    Engine::PreferenceStore::Instance().SetInt("Quality", 0);
    Yard y;
    y.Frames(31);
    y.hero->GetTransform().SetPosition({0.0f, 0.0f, -200.0f});
    y.Frames(30);
    EXPECT_EQ(y.car->omezeni, 1);
    Engine::PreferenceStore::Instance().DeleteKey("Quality");
}

TEST(Throttle, AFarCarsWaitLastsAsLongAsANearOnes) {
    Engine::PreferenceStore::Instance().SetInt("Quality", 1);
    Yard y;
    y.hero->GetTransform().SetPosition({0.0f, 0.0f, -200.0f});
    y.Wall({0.0f, 0.7f, 3.1f}, {1.0f, 2.0f, 0.2f});
    y.Start();
    ASSERT_TRUE(y.car->RearGear);
    EXPECT_EQ(y.car->omezeni, 15);
    const float wait = y.car->waitingTime;
    y.Frames(static_cast<int>((wait + 1.0f) / Frame));
    EXPECT_EQ(y.car->waitingTime, 0.0f) << "the throttled brain counts the frames it skipped";
    Engine::PreferenceStore::Instance().DeleteKey("Quality");
}

}  // namespace
}  // namespace TrafficTest
