/*
 * Steps small physics scenes a fixed number of times and compares the velocities, positions and
 * tilts with values worked out from the step length. Many of the single-body tests use FreeBody,
 * while those that need a floor, several bodies or child colliders build a Scene themselves. The
 * usual path is to create objects, flush, step, change or push a body, and step again before
 * reading the result, because pushes and transform writes reach the body in a step. Each scene is
 * local to its test or loop pass, so no state carries over.
 */
#include "PhysicsFixture.h"

#include "engine/core/Time.h"

#include <cmath>

using namespace PhysicsTest;
using Engine::ForceMode;
using Engine::Vec3;

namespace {
// Expected values are written in terms of Dt, so they follow the engine's fixed step. The examples
// below take it as 0.02 s.
constexpr float Dt = Engine::Time::FixedStep;

// One sphere at y = 10 with nothing near it to hit. Gravity is off unless a test turns it on.
struct FreeBody : Scene {
    // Must stay above rb: members are initialised in declaration order, and rb's initialiser
    // passes o to Body.
    Engine::GameObject& o = Object("Body", Vec3(0, 10, 0));
    Engine::Rigidbody& rb;
    explicit FreeBody(float mass = 2.0f) : rb(Body(o, mass, false)) {
        Sphere(o, 0.5f);
        // Without this a velocity would shrink in each step and miss the expected values. Angular
        // drag is not touched here.
        rb.SetDrag(0.0f);
        Flush();
    }
};
}  // namespace

TEST(Bodies, ForceModesGiveTheWrittenVelocityChange) {
    // Mass 2 kg, no gravity, no drag; a value of 10 along +X in each mode, one step.
    struct Case {
        ForceMode mode;
        float expected;
    };
    // At 0.02 s these are 0.1, 5, 10 and 0.2 m/s. The four differ, so mixing up two modes fails
    // the test.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * Dt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
        {ForceMode::Acceleration, 10.0f * Dt},
    };
    for (const Case& c : cases) {
        FreeBody s;
        s.Step();
        s.rb.AddForce(Vec3(10, 0, 0), c.mode);
        EXPECT_NEAR(s.rb.Velocity().x, 0.0f, 1e-6f) << "queued, not applied before the step";
        s.Step();
        EXPECT_NEAR(s.rb.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Applied once: the next step keeps the velocity.
        s.Step();
        EXPECT_NEAR(s.rb.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(Bodies, ForceMovesTheBodyByTheIntegratedDistance) {
    FreeBody s;
    s.Step();
    const float x0 = s.o.GetTransform().Position().x;
    // With no mode given the push acts as a force: 100 N on 2 kg gives 1 m/s after one step, and
    // so 0.02 m. Moving by the old velocity would give 0, and the exact integral half as much.
    s.rb.AddForce(Vec3(100, 0, 0));  // 50 m/s² for one step
    s.Step();
    // Semi-implicit Euler: the step's new velocity moves the body.
    EXPECT_NEAR(s.o.GetTransform().Position().x - x0, 50.0f * Dt * Dt, 1e-4f);
}

TEST(Bodies, GravityPullsOnlyBodiesThatUseIt) {
    for (bool gravity : {true, false}) {
        Scene s;
        auto& o = s.Object("B", Vec3(0, 10, 0));
        s.Sphere(o, 0.5f);
        auto& rb = s.Body(o, 1.0f, gravity);
        rb.SetDrag(0.0f);
        s.Step(10);
        // Ten steps each add -9.81 * Dt, about -1.96 m/s in total. This matches only because drag
        // is zero.
        EXPECT_NEAR(rb.Velocity().y, gravity ? -9.81f * 10 * Dt : 0.0f, 1e-3f);
    }
}

TEST(Bodies, DragFollowsTheWrittenFormula) {
    for (float drag : {0.0f, 0.5f, 5.0f, 1000.0f}) {
        FreeBody s;
        s.rb.SetDrag(drag);
        s.rb.SetVelocity(Vec3(10, 0, 0));
        s.Step(3);
        // Each step divides the velocity by 1 + drag * Dt. Drag 5 gives 10 / 1.1^3, about 7.51
        // m/s. Drag 1000 gives 10 / 21^3, about 0.001, where a factor of 1 - drag * Dt would be
        // -19 and turn the body round.
        const float expected = 10.0f / std::pow(1.0f + drag * Dt, 3.0f);
        EXPECT_NEAR(s.rb.Velocity().x, expected, 1e-3f * 10.0f) << "drag " << drag;
        EXPECT_GE(s.rb.Velocity().x, 0.0f);
    }
}

TEST(Bodies, AngularDragFollowsTheSameFormula) {
    FreeBody s;
    s.rb.SetAngularDrag(2.0f);
    s.rb.SetAngularVelocity(Vec3(0, 4, 0));
    s.Step(5);
    // Five divisions by 1.04 take 4 rad/s down to about 3.29.
    EXPECT_NEAR(s.rb.AngularVelocity().y, 4.0f / std::pow(1.0f + 2.0f * Dt, 5.0f), 1e-3f);
}

TEST(Bodies, ExplosionPushesNearBodiesMoreAndNothingBeyondTheRadius) {
    Scene s;
    std::vector<Engine::Rigidbody*> bodies;
    const float distances[] = {2.0f, 5.0f, 9.0f, 11.0f};
    for (float d : distances) {
        auto& o = s.Object("B", Vec3(d, 0, 0));
        s.Sphere(o, 0.25f);
        auto& rb = s.Body(o, 1.0f, false);
        rb.SetDrag(0.0f);
        bodies.push_back(&rb);
    }
    s.Flush();
    s.Step();
    for (auto* rb : bodies) rb->AddExplosionForce(100.0f, Vec3(0), 10.0f, 0.0f, ForceMode::Impulse);
    s.Step();
    for (size_t i = 0; i < bodies.size(); ++i) {
        const float d = distances[i];
        // Strength falls linearly with the distance to the body's centre: 80, 50 and 10 m/s at 2,
        // 5 and 9 m, then 0 at 11 m. The mass is 1 kg, so the impulse and the velocity have the
        // same number.
        const float expected = d > 10.0f ? 0.0f : 100.0f * (1.0f - d / 10.0f);
        EXPECT_NEAR(bodies[i]->Velocity().x, expected, 1e-3f) << "at " << d;
        EXPECT_NEAR(bodies[i]->Velocity().y, 0.0f, 1e-4f);
    }
    EXPECT_GT(bodies[0]->Velocity().x, bodies[1]->Velocity().x);
    EXPECT_GT(bodies[1]->Velocity().x, bodies[2]->Velocity().x);
}

TEST(Bodies, ExplosionUpwardsModifierLiftsTheDirection) {
    FreeBody s;
    // FreeBody starts at y = 10. This puts it level with the explosion, and the step hands the new
    // pose to the body before the push.
    s.o.GetTransform().SetPosition(Vec3(3, 0, 0));
    s.Step();
    s.rb.AddExplosionForce(10.0f, Vec3(0), 0.0f, 3.0f, ForceMode::VelocityChange);
    s.Step();
    // Radius 0: full strength; direction from (0, -3, 0) to (3, 0, 0): 45 degrees up.
    EXPECT_NEAR(s.rb.Velocity().x, 10.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(s.rb.Velocity().y, 10.0f / std::sqrt(2.0f), 1e-3f);
}

TEST(Bodies, CapsuleWithFrozenRotationStaysUprightWhenPushed) {
    for (bool frozen : {true, false}) {
        Scene s;
        s.Floor();
        auto& hero = s.Object("Hero", Vec3(0, 1.0f, 0));
        auto& cap = hero.AddComponent<Engine::CapsuleCollider>();
        cap.SetRadius(0.3f);
        cap.SetHeight(2.0f);
        auto& rb = s.Body(hero, 70.0f);
        if (frozen) rb.SetConstraints(Engine::FreezeRotation);
        s.Flush();
        // Lets the capsule settle on the floor first, so that the tilt measured later comes from
        // the shove.
        s.Step(10);
        // A shove at shoulder height.
        rb.AddForceAtPosition(Vec3(0, 0, 400), hero.GetTransform().Position() + Vec3(0, 0.8f, 0), ForceMode::Impulse);
        s.Step(60);
        const float tilt = Engine::AngleBetween(hero.GetTransform().Up(), Engine::WorldUp());
        if (frozen) {
            EXPECT_LT(tilt, 0.01f);
            EXPECT_GT(hero.GetTransform().Position().z, 1.0f);  // it slid instead
        } else {
            EXPECT_GT(tilt, 30.0f);  // without the freeze the same push topples it
        }
    }
}

TEST(Bodies, RotationFreezeIsAboutTheBodysOwnAxes) {
    // Lying on its side (rolled 90 degrees), a body frozen about its own X and Z may only turn about its
    // own Y, which now points along world X.
    FreeBody s;
    s.o.GetTransform().SetRotation(Engine::EulerToQuat(Vec3(0, 0, 90)));
    s.rb.SetConstraints(Engine::FreezeRotationX | Engine::FreezeRotationZ);
    s.Step();
    s.rb.AddTorque(Vec3(1, 1, 1), ForceMode::Impulse);
    s.Step();
    // The angular velocity is in world space, so it is turned into the body's axes before the
    // frozen ones are checked. The roll points local Y along world -X, which makes the spin left
    // over negative, hence the abs below.
    Vec3 local = glm::inverse(s.o.GetTransform().Rotation()) * s.rb.AngularVelocity();
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.z, 0.0f, 1e-4f);
    EXPECT_GT(std::abs(local.y), 0.1f);
}

TEST(Bodies, TransformWriteTeleportsAndStepsWriteThePoseBack) {
    FreeBody s;
    s.rb.SetVelocity(Vec3(1, 0, 0));
    s.Step();
    EXPECT_NEAR(s.o.GetTransform().Position().x, 1.0f * Dt, 1e-5f);
    s.o.GetTransform().SetPosition(Vec3(100, 0, 0));
    s.Step();
    // The write is taken in before the step moves the body. Had the old pose won, x would be 2 *
    // Dt.
    EXPECT_NEAR(s.o.GetTransform().Position().x, 100.0f + Dt, 1e-4f);
    EXPECT_NEAR(s.rb.Velocity().x, 1.0f, 1e-5f);  // velocity kept across the teleport
}

TEST(Bodies, ChildCollidersFormOneCompoundBody) {
    Scene s;
    s.Floor();
    auto& root = s.Object("Dumbbell", Vec3(0, 3, 0));
    auto& rb = s.Body(root, 2.0f);
    // Positions are given in world space even with a parent, so both balls start level with the
    // root.
    auto& left = s.Object("L", Vec3(-1, 3, 0), &root);
    auto& right = s.Object("R", Vec3(1, 3, 0), &root);
    auto& leftBall = s.Sphere(left, 0.5f);
    auto& rightBall = s.Sphere(right, 0.5f);
    s.Flush();
    s.Step();
    EXPECT_EQ(leftBall.AttachedRigidbody(), &rb);
    EXPECT_EQ(rightBall.AttachedRigidbody(), &rb);
    // The fall of 2.5 m takes about 36 steps; the rest is for settling.
    s.Step(150);
    // Resting on both balls: the root 0.5 m above the floor, level.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(left.GetTransform().Position().y, right.GetTransform().Position().y, 0.02f);
    Engine::RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), hit));
    // The hit names the child's own collider, but the rigidbody of the parent that carries it.
    EXPECT_EQ(hit.collider, &rightBall);
    EXPECT_EQ(hit.rigidbody, &rb);
}

TEST(Bodies, RemovingTheRigidbodyMakesItsCollidersStatic) {
    Scene s;
    auto& o = s.Object("Crate", Vec3(0, 5, 0));
    auto& box = s.Box(o, Vec3(1));
    auto& rb = s.Body(o);
    s.Flush();
    s.Step(5);
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    const float y = o.GetTransform().Position().y;
    EXPECT_LT(y, 5.0f);
    // Disabling the component is enough to detach the collider at the next step. The crate then
    // hangs where it was, because nothing moves a static collider.
    rb.SetEnabled(false);
    s.Step(5);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, y);
}

TEST(Bodies, KinematicMovePushesDynamicBodies) {
    Scene s;
    auto& pusher = s.Object("Pusher", Vec3(0));
    s.Box(pusher, Vec3(1));
    auto& kin = s.Body(pusher, 1.0f, false);
    kin.SetIsKinematic(true);
    auto& ball = s.Object("Ball", Vec3(1.0f, 0, 0));
    s.Sphere(ball, 0.4f);
    auto& rb = s.Body(ball, 1.0f, false);
    s.Flush();
    for (int i = 1; i <= 20; ++i) {
        // The target is an absolute position, reached in the next step. The box face starts at 0.5
        // and the ball's near side at 0.6, so they meet after about two steps.
        kin.MovePosition(Vec3(0.05f * i, 0, 0));  // 2.5 m/s
        s.Step();
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_GT(ball.GetTransform().Position().x, 1.5f);
    // The ball must take on speed from the pusher, not just be shifted out of the overlap.
    EXPECT_GT(rb.Velocity().x, 1.0f);
}

TEST(Bodies, SwitchingKinematicToDynamicStartsAtRestAndFalls) {
    FreeBody s;
    s.rb.SetUseGravity(true);
    s.rb.SetIsKinematic(true);
    s.Step(10);
    EXPECT_FLOAT_EQ(s.o.GetTransform().Position().y, 10.0f);
    s.o.GetTransform().SetPosition(Vec3(0, 20, 0));  // animated
    s.Step();
    EXPECT_FLOAT_EQ(s.o.GetTransform().Position().y, 20.0f);
    // The 10 m jump made while kinematic would be 500 m/s if it were kept as a velocity. The check
    // below allows only ten steps of gravity.
    s.rb.SetIsKinematic(false);
    s.Step(10);
    EXPECT_LT(s.o.GetTransform().Position().y, 20.0f);
    EXPECT_NEAR(s.rb.Velocity().y, -9.81f * 10 * Dt, 1e-3f);
}

TEST(Bodies, CentreOfMassIsWhereForcesActWithoutTurning) {
    FreeBody s;
    s.rb.SetCenterOfMass(Vec3(0, 1, 0));
    s.Step();
    // The centre of mass is set relative to the body, so 1 becomes 10 + 1 in the world.
    EXPECT_NEAR(s.rb.WorldCenterOfMass().y, 11.0f, 1e-4f);
    s.rb.AddForceAtPosition(Vec3(10, 0, 0), s.rb.WorldCenterOfMass(), ForceMode::Impulse);
    s.Step();
    EXPECT_NEAR(glm::length(s.rb.AngularVelocity()), 0.0f, 1e-5f);
    // The same push through the sphere's middle passes 1 m below the centre of mass, and that arm
    // makes it turn.
    s.rb.AddForceAtPosition(Vec3(10, 0, 0), Vec3(0, 10, 0), ForceMode::Impulse);
    s.Step();
    EXPECT_GT(glm::length(s.rb.AngularVelocity()), 0.1f);
}

TEST(Bodies, SleepAndWake) {
    FreeBody s;
    s.rb.SetUseGravity(true);
    s.Step();
    s.rb.Sleep();
    EXPECT_TRUE(s.rb.IsSleeping());
    const float y = s.o.GetTransform().Position().y;
    s.Step(5);
    // Gravity is on, so an unchanged height shows that the steps skip a sleeping body.
    EXPECT_FLOAT_EQ(s.o.GetTransform().Position().y, y);
    s.rb.WakeUp();
    s.Step(5);
    EXPECT_FALSE(s.rb.IsSleeping());
    EXPECT_LT(s.o.GetTransform().Position().y, y);
}

TEST(Bodies, FrozenPositionAxisDoesNotMove) {
    FreeBody s;
    s.rb.SetUseGravity(true);
    s.rb.SetConstraints(Engine::FreezePositionY);
    s.rb.AddForce(Vec3(1, 1, 1), ForceMode::VelocityChange);
    s.Step(10);
    // The frozen axis holds against both gravity and the Y part of the push, while X moves about
    // 0.2 m.
    EXPECT_FLOAT_EQ(s.o.GetTransform().Position().y, 10.0f);
    EXPECT_GT(s.o.GetTransform().Position().x, 0.1f);
}

TEST(Bodies, BadNumbersAreClampedOrIgnored) {
    FreeBody s;
    s.rb.SetMass(-5.0f);
    EXPECT_GT(s.rb.Mass(), 0.0f);
    s.rb.SetDrag(-1.0f);
    EXPECT_EQ(s.rb.Drag(), 0.0f);
    s.rb.AddForce(Vec3(NAN, 0, 0), ForceMode::Impulse);
    s.Step();
    // A NaN that got into the velocity would spread to the position and stay there, so both are
    // checked.
    EXPECT_TRUE(std::isfinite(s.rb.Velocity().x));
    EXPECT_TRUE(std::isfinite(s.o.GetTransform().Position().x));
}
