/*
 * Drives the helicopter's lever, tilt, steering cut-off and camera mount with scripted axes in a
 * small engine world. Each test builds a Rig, adds its own objects, flushes creations, then ticks
 * 0.02 s at a time. The lever's verticalAxis links the pieces: the tilt and camera tests write it
 * directly and check the resulting angle.
 */
#include "game/core/Health.h"
#include "game/player/AccelerationJoystick.h"
#include "game/player/CameraPositionRotator.h"
#include "game/player/PlayerControlDeactivator.h"
#include "game/player/TiltController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

using namespace App::Player;

namespace {

struct Rig {
    // Must stay above kit, whose initializer reads it; members are initialized in declaration
    // order.
    Engine::World world{5};
    Engine::TouchControls* kit = &Engine::TouchControls::Of(world);
    AccelerationJoystick* lever = nullptr;
    Rig() {
        lever = &world.CreateObject("Lever").AddComponent<AccelerationJoystick>();
        world.FlushCreations();
    }
    // A negative viewV raises the lever. The axes go in after BeginFrame and before Tick so that
    // this tick sees them; an omitted h or v writes a centred stick.
    void Step(float viewV, float h = 0.0f, float v = 0.0f) {
        kit->BeginFrame();
        kit->SetAxis("Vertical", viewV, Engine::InputSource::Script);
        kit->SetAxis("HorizontalJoystick", h, Engine::InputSource::Script);
        kit->SetAxis("VerticalJoystick", v, Engine::InputSource::Script);
        world.Tick(0.02f);
    }
};

}  // namespace

TEST(AccelerationJoystickTest, IntegratesTheViewPadAndStaysWhereLeft) {
    Rig r;
    r.Step(-1.0f);  // one step: 1/10 of the way
    EXPECT_NEAR(r.lever->verticalAxis, 0.1f, 1e-6f);
    // With the first step this makes 21 steps of 0.1, or 2.1 unclamped.
    for (int i = 0; i < 20; ++i) r.Step(-1.0f);
    EXPECT_FLOAT_EQ(r.lever->verticalAxis, 1.0f) << "clamped";
    for (int i = 0; i < 5; ++i) r.Step(0.0f);
    EXPECT_FLOAT_EQ(r.lever->verticalAxis, 1.0f) << "left where it was";
    // Going from 1 to -1 takes 20 steps; the other 10 push against the lower clamp.
    for (int i = 0; i < 30; ++i) r.Step(1.0f);
    EXPECT_FLOAT_EQ(r.lever->verticalAxis, -1.0f);
}

TEST(TiltControllerTest, TurnsTowardsTheTiltAtItsSpeed) {
    Rig r;
    Engine::GameObject& body = r.world.CreateObject("Body");
    TiltController& tilt = body.AddComponent<TiltController>();
    r.world.FlushCreations();
    r.Step(0.0f, 1.0f, 0.0f);  // full right: roll -20 degrees, at most 50 deg/s * 0.02 s per step
    EXPECT_NEAR(Engine::AngleBetween(body.GetTransform().LocalRotation(), Engine::QuatIdentity()), 1.0f, 1e-3f);
    for (int i = 0; i < 100; ++i) r.Step(0.0f, 1.0f, 0.0f);
    Engine::Vec3 e = body.GetTransform().LocalEulerAngles();
    // A roll of -20 degrees reads back as 360 - 20 = 340.
    EXPECT_NEAR(e.z, 340.0f, 0.01f);
    // Forward with the lever fully down: pitch = 10 + 1 * 1 * 20.
    r.lever->verticalAxis = 1.0f;
    for (int i = 0; i < 100; ++i) {
        r.kit->BeginFrame();
        r.kit->SetAxis("VerticalJoystick", 1.0f, Engine::InputSource::Script);
        r.world.Tick(0.02f);
    }
    EXPECT_NEAR(body.GetTransform().LocalEulerAngles().x, 30.0f, 0.05f);
    (void)tilt;
}

TEST(PlayerControlDeactivatorTest, SwitchesSteeringOffAtExactlyZeroHealth) {
    Rig r;
    Engine::GameObject& heli = r.world.CreateObject("Helicopter");
    Engine::GameObject& body = r.world.CreateObject("Body", &heli);
    TiltController& tilt = body.AddComponent<TiltController>();
    auto& health = body.AddComponent<App::Util::Health>();
    health.maxHealth = 100.0f;
    struct Flight : Engine::Component {};
    Flight& flight = heli.AddComponent<Flight>();
    PlayerControlDeactivator& off = heli.AddComponent<PlayerControlDeactivator>();
    // Only flight is handed over; the deactivator has to find tilt, on the child object, by
    // itself.
    off.controller = &flight;
    r.world.FlushCreations();
    r.Step(0.0f);
    health.ApplyDamage(60.0f);
    r.Step(0.0f);
    EXPECT_TRUE(flight.Enabled());
    EXPECT_TRUE(tilt.Enabled());
    // 100 - 60 left 40, so this hit overshoots by 20 and must still count as zero.
    health.ApplyDamage(60.0f);
    r.Step(0.0f);
    EXPECT_FALSE(flight.Enabled());
    EXPECT_FALSE(tilt.Enabled());
}

TEST(CameraPositionRotatorTest, PitchFollowsTheLever) {
    Rig r;
    Engine::GameObject& mount = r.world.CreateObject("Mount");
    CameraPositionRotator& rot = mount.AddComponent<CameraPositionRotator>();
    rot.verticalAngleOffset = 5.0f;
    r.world.FlushCreations();
    // Step with viewV 0 leaves the lever alone, so the expected pitch is 14 + 5 = 19 degrees.
    r.lever->verticalAxis = 0.5f;
    r.Step(0.0f);
    EXPECT_NEAR(mount.GetTransform().LocalEulerAngles().x, 0.5f * 28.0f + 5.0f, 0.3f);
}
