#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Euler, ConventionOfTheWorld) {
    // Positive yaw turns +Z towards +X; positive pitch turns the nose down.
    ExpectVec(EulerToQuat({0, 90, 0}) * WorldForward(), {1, 0, 0});
    ExpectVec(EulerToQuat({90, 0, 0}) * WorldForward(), {0, -1, 0});
    ExpectVec(EulerToQuat({0, 0, 90}) * WorldRight(), {0, 1, 0});
}

TEST(Euler, RoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 270, 5}, {-10, -90, 0}, {45, 181, 359}};
    for (const Vec3& e : cases) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever the representation.
        EXPECT_LT(AngleBetween(EulerToQuat(back), EulerToQuat(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 e = QuatToEuler(EulerToQuat({-10, -90, 0}));
    EXPECT_NEAR(e.x, 350.0f, 1e-3f);
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
}

TEST(TransformTest, ChildFollowsParentAndConvertsPoints) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    child.GetTransform().SetLocalPosition({0, 0, 2});
    ExpectVec(child.GetTransform().Position(), {12, 0, 0});
    ExpectVec(child.GetTransform().Forward(), {1, 0, 0});
    ExpectVec(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 2});
    ExpectVec(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});

    uint64_t v = child.GetTransform().Version();
    parent.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NE(child.GetTransform().Version(), v) << "moving a parent changes the child's world pose";
    ExpectVec(child.GetTransform().Position(), {2, 0, 0});
}

TEST(TransformTest, EveryChangeAboveOrAtATransformChangesItsVersionWhileItsSubtreeIsStillDirty) {
    World world;
    GameObject& root = world.CreateObject("root");
    GameObject& middle = world.CreateObject("middle", &root);
    GameObject& leaf = world.CreateObject("leaf", &middle);
    GameObject& elsewhere = world.CreateObject("elsewhere");
    leaf.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectVec(leaf.GetTransform().Position(), {0, 0, 1});  // all clean
    uint64_t seen = leaf.GetTransform().Version();
    auto changed = [&] {
        const uint64_t now = leaf.GetTransform().Version();
        const bool different = now != seen;
        seen = now;
        return different;
    };
    root.GetTransform().SetLocalPosition({1, 0, 0});  // marks the whole chain dirty
    EXPECT_TRUE(changed());
    middle.GetTransform().SetLocalPosition({0, 1, 0});  // already dirty: no walk, still a new version
    EXPECT_TRUE(changed());
    root.GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(changed());
    leaf.GetTransform().SetLocalPosition({0, 0, 2});
    EXPECT_TRUE(changed());
    elsewhere.GetTransform().SetLocalPosition({5, 0, 0});
    EXPECT_FALSE(changed()) << "an unrelated transform";
    ExpectVec(leaf.GetTransform().Position(), {2, 1, 2});
    EXPECT_FALSE(changed()) << "reading the pose changes nothing";
    leaf.SetParent(&elsewhere);
    EXPECT_TRUE(changed()) << "a new parent";
    ExpectVec(leaf.GetTransform().Position(), {2, 1, 2});
    elsewhere.GetTransform().SetLocalPosition({6, 0, 0});
    EXPECT_TRUE(changed());
    ExpectVec(leaf.GetTransform().Position(), {3, 1, 2});
}

TEST(TransformTest, ReparentKeepsWorldPoseUnlessAsked) {
    World world;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    a.GetTransform().SetPosition({5, 0, 0});
    b.GetTransform().SetPosition({1, 1, 1});
    b.SetParent(&a);
    ExpectVec(b.GetTransform().Position(), {1, 1, 1});
    ExpectVec(b.GetTransform().LocalPosition(), {-4, 1, 1});
    b.SetParent(nullptr, false);
    ExpectVec(b.GetTransform().Position(), {-4, 1, 1});
}

TEST(TransformTest, LookAtAndRotateTowards) {
    World world;
    GameObject& o = world.CreateObject("o");
    o.GetTransform().LookAt({0, 0, -5});
    ExpectVec(o.GetTransform().Forward(), {0, 0, -1});
    Quat from = QuatIdentity();
    Quat to = EulerToQuat({0, 90, 0});
    EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 30.0f), from), 30.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 120.0f), to), 0.0f, 1e-3f);
}

TEST(TransformTest, FindChildByPath) {
    World world;
    GameObject& hips = world.CreateObject("Hips");
    GameObject& spine = world.CreateObject("Spine", &hips);
    GameObject& chest = world.CreateObject("Chest", &spine);
    EXPECT_EQ(hips.FindChild("Spine/Chest"), &chest);
    EXPECT_EQ(hips.FindChild("Spine/Nope"), nullptr);
    EXPECT_EQ(hips.FindDescendant("Chest"), &chest);
    EXPECT_EQ(chest.GetComponentInParent<Component>(), nullptr);
}
