#include "PhysicsFixture.h"

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsDebugDraw.h"

#include <cmath>

using namespace PhysicsTest;
using Engine::Vec3;

TEST(Joints, HingeTurnsAboutItsAxisWithinItsLimits) {
    Scene s;
    // A door 1 m wide hinged to the world at its left edge about the vertical axis.
    auto& door = s.Object("Door", Vec3(0.5f, 1, 0));
    s.Box(door, Vec3(1, 2, 0.1f));
    auto& rb = s.Body(door, 20.0f, false);
    auto& hinge = door.AddComponent<Engine::Joint>();
    hinge.type = Engine::JointType::Hinge;
    hinge.anchor = Vec3(-0.5f, 0, 0);
    hinge.axis = Vec3(0, 1, 0);
    hinge.lowerLimit = -45.0f;
    hinge.upperLimit = 45.0f;
    s.Flush();
    s.Step();
    ASSERT_TRUE(hinge.IsBuilt());
    for (int i = 0; i < 100; ++i) {
        rb.AddForceAtPosition(Vec3(0, 0, 50), door.GetTransform().TransformPoint(Vec3(0.5f, 0, 0)));
        s.Step();
    }
    const Vec3 edge = door.GetTransform().TransformPoint(Vec3(-0.5f, 0, 0));
    EXPECT_NEAR(glm::length(edge - Vec3(0, 1, 0)), 0.0f, 0.02f);  // the hinge edge stays put
    const float angle = Engine::AngleBetween(door.GetTransform().Right(), Vec3(1, 0, 0));
    EXPECT_GT(angle, 30.0f);
    EXPECT_LT(angle, 50.0f);
    EXPECT_NEAR(door.GetTransform().Up().y, 1.0f, 1e-2f);  // only about the hinge axis
}

TEST(Joints, ConeTwistHoldsTheAnchorAndLimitsTheSwing) {
    Scene s;
    auto& upper = s.Object("Upper", Vec3(0, 2, 0));
    s.Box(upper, Vec3(0.2f));
    auto& upperBody = s.Body(upper, 5.0f);
    upperBody.SetIsKinematic(true);
    auto& lower = s.Object("Lower", Vec3(0, 1.5f, 0));
    s.Box(lower, Vec3(0.2f, 1.0f, 0.2f));
    s.Body(lower, 2.0f);
    auto& joint = lower.AddComponent<Engine::Joint>();
    joint.connectedBody = &upperBody;
    joint.anchor = Vec3(0, 0.5f, 0);
    joint.axis = Vec3(0, -1, 0);
    joint.swing1Limit = 20.0f;
    joint.swing2Limit = 20.0f;
    joint.twistLimit = 10.0f;
    s.Flush();
    s.Step();
    ASSERT_TRUE(joint.IsBuilt());
    lower.GetComponent<Engine::Rigidbody>()->AddForce(Vec3(30, 0, 0), Engine::ForceMode::VelocityChange);
    s.Step(100);
    const Vec3 anchor = lower.GetTransform().TransformPoint(Vec3(0, 0.5f, 0));
    EXPECT_LT(glm::length(anchor - Vec3(0, 2, 0)), 0.05f);
    EXPECT_LT(Engine::AngleBetween(lower.GetTransform().Up(), Vec3(0, 1, 0)), 25.0f);

    // Debug lines exist for the shapes and the joint.
    auto lines = Engine::CollectDebugLines(s.physics, Engine::DebugDrawShapes);
    EXPECT_GE(lines.size(), 24u);  // two boxes
    auto withJoint = Engine::CollectDebugLines(s.physics);
    EXPECT_GT(withJoint.size(), lines.size());
}

TEST(Joints, JointWaitsForItsConnectedBody) {
    Scene s;
    auto& a = s.Object("A", Vec3(0));
    s.Sphere(a, 0.2f);
    s.Body(a);
    auto& b = s.Object("B", Vec3(0, 1, 0));
    s.Sphere(b, 0.2f);
    auto& rbB = s.Body(b);
    rbB.SetEnabled(false);
    auto& j = a.AddComponent<Engine::Joint>();
    j.connectedBody = &rbB;
    s.Flush();
    s.Step();
    EXPECT_FALSE(j.IsBuilt());
    rbB.SetEnabled(true);
    s.Step();
    EXPECT_TRUE(j.IsBuilt());
    // Destroying the connected body takes the joint down with it, safely.
    s.world.Destroy(&b);
    s.Step(2);
    EXPECT_FALSE(j.IsBuilt());
}

TEST(Joints, LimitsStayMeasuredFromTheRestPoseAcrossAKinematicSwitch) {
    // Animated (kinematic) bones bent far past the limit, then switched to dynamic: the joint pulls the
    // lower bone back within its limits around the pose the joint was built in.
    Scene s;
    auto& upper = s.Object("Upper", Vec3(0, 2, 0));
    s.Box(upper, Vec3(0.2f));
    auto& upperBody = s.Body(upper, 5.0f, false);
    upperBody.SetIsKinematic(true);
    auto& lower = s.Object("Lower", Vec3(0, 1.5f, 0));
    s.Box(lower, Vec3(0.2f, 1.0f, 0.2f));
    auto& lowerBody = s.Body(lower, 2.0f, false);
    lowerBody.SetIsKinematic(true);
    auto& knee = lower.AddComponent<Engine::Joint>();
    knee.type = Engine::JointType::Hinge;
    knee.connectedBody = &upperBody;
    knee.anchor = Vec3(0, 0.5f, 0);
    knee.axis = Vec3(1, 0, 0);
    knee.lowerLimit = -10.0f;
    knee.upperLimit = 10.0f;
    s.Flush();
    s.Step();
    ASSERT_TRUE(knee.IsBuilt());
    // The animation bends the knee 60 degrees about the hinge.
    const Engine::Quat bent = Engine::AngleAxis(60.0f, Vec3(1, 0, 0));
    lower.GetTransform().SetPositionAndRotation(Vec3(0, 2, 0) + bent * Vec3(0, -0.5f, 0), bent);
    s.Step();
    lowerBody.SetIsKinematic(false);
    s.Step(150);
    EXPECT_LT(Engine::AngleBetween(lower.GetTransform().Rotation(), upper.GetTransform().Rotation()), 15.0f);
    const Vec3 anchor = lower.GetTransform().TransformPoint(Vec3(0, 0.5f, 0));
    EXPECT_LT(glm::length(anchor - Vec3(0, 2, 0)), 0.05f);
}
