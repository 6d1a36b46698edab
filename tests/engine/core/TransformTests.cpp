/*
 * Pins down the rotation conventions, the parent and child maths of Transform, and the version
 * number by which readers notice that a world pose changed. The small tests use poses that can be
 * worked out by hand. The last one drives a tree of eight objects with random moves, reads and
 * re-parenting, and compares it with a plain model kept in local arrays.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <string>

using namespace Engine;

namespace {

// Compares each component on its own, with an absolute tolerance that absorbs the rounding of
// sines and cosines.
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
    // Positive roll lifts the right-hand side: +X turns towards +Y.
    ExpectVec(EulerToQuat({0, 0, 90}) * WorldRight(), {0, 1, 0});
}

TEST(Euler, RoundTripsIntoZeroTo360) {
    // Mixes angles already in range with negative ones, which must come back wrapped.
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
    // Both negative angles wrap by a full turn: -10 + 360 = 350 and -90 + 360 = 270.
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
    // The parent's 90 degree yaw turns the local offset (0, 0, 2) into (2, 0, 0), and its position
    // adds 10 on x.
    ExpectVec(child.GetTransform().Position(), {12, 0, 0});
    ExpectVec(child.GetTransform().Forward(), {1, 0, 0});
    ExpectVec(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 2});
    // A direction ignores the parent's position; as a point, the same input would land at (11, 0,
    // 0).
    ExpectVec(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});

    uint64_t v = child.GetTransform().Version();
    parent.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NE(child.GetTransform().Version(), v) << "moving a parent changes the child's world pose";
    // The parent keeps its yaw, so the offset still points along +X.
    ExpectVec(child.GetTransform().Position(), {2, 0, 0});
}

TEST(TransformTest, EveryChangeAboveOrAtATransformChangesItsVersionWhileItsSubtreeIsStillDirty) {
    World world;
    GameObject& root = world.CreateObject("root");
    GameObject& middle = world.CreateObject("middle", &root);
    GameObject& leaf = world.CreateObject("leaf", &middle);
    GameObject& elsewhere = world.CreateObject("elsewhere");
    leaf.GetTransform().SetLocalPosition({0, 0, 1});
    // Reading the pose brings the chain up to date, so the first write below starts from a clean
    // state.
    ExpectVec(leaf.GetTransform().Position(), {0, 0, 1});  // all clean
    uint64_t seen = leaf.GetTransform().Version();
    // Also stores the version it has just read, so each call reports changes since the previous
    // call. An extra call between a write and its check would swallow the change.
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
    // The sum of the local offsets: (2, 0, 0) + (0, 1, 0) + (0, 0, 2).
    ExpectVec(leaf.GetTransform().Position(), {2, 1, 2});
    EXPECT_FALSE(changed()) << "reading the pose changes nothing";
    // The world pose is kept by default. With elsewhere at x = 5 the leaf's local position becomes
    // (-3, 1, 2), which is why moving elsewhere to x = 6 later puts it at (3, 1, 2).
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
    // The local position was recomputed to hold the world pose: 1 - 5 = -4 on x.
    ExpectVec(b.GetTransform().LocalPosition(), {-4, 1, 1});
    // With false the local values stay as they are, so (-4, 1, 1) becomes the world position at
    // the root.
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
    // The full turn is 90 degrees, so a 30 degree limit stops a third of the way.
    EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 30.0f), from), 30.0f, 1e-3f);
    // A limit larger than the remaining angle ends exactly on the target instead of overshooting
    // it.
    EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 120.0f), to), 0.0f, 1e-3f);
}

TEST(TransformTest, FindChildByPath) {
    World world;
    GameObject& hips = world.CreateObject("Hips");
    GameObject& spine = world.CreateObject("Spine", &hips);
    GameObject& chest = world.CreateObject("Chest", &spine);
    // The path is relative to hips and names each level, whereas FindDescendant below needs only
    // the bare name at any depth.
    EXPECT_EQ(hips.FindChild("Spine/Chest"), &chest);
    EXPECT_EQ(hips.FindChild("Spine/Nope"), nullptr);
    EXPECT_EQ(hips.FindDescendant("Chest"), &chest);
    // No component was added to the chain, so null also shows that an object's own transform is
    // not found as a Component.
    EXPECT_EQ(chest.GetComponentInParent<Component>(), nullptr);
}

// Against a model: after any sequence of moves, version reads, pose reads and re-parenting in a small tree,
// a version read earlier differs from the current one exactly when the transform or one of its ancestors
// was changed since, and every world position is the product of the local ones.
TEST(TransformTest, VersionsChangeExactlyWhenSomethingAboveWasMoved) {
    World world;
    constexpr int N = 8;
    GameObject* nodes[N];
    // Every parent has a lower index than its child, so nodes[parentOf[i]] already exists when
    // node i is created. -1 marks a root.
    int parentOf[N] = {-1, 0, 1, 2, 1, -1, 5, 6};  // two chains, one with a branch
    for (int i = 0; i < N; ++i)
        nodes[i] = &world.CreateObject("n" + std::to_string(i), parentOf[i] >= 0 ? nodes[parentOf[i]] : nullptr);
    uint64_t seen[N];
    bool movedSince[N];
    for (int i = 0; i < N; ++i) seen[i] = nodes[i]->GetTransform().Version(), movedSince[i] = false;
    // Counts a node as below itself, so a move of node i marks i along with its descendants.
    auto isBelow = [&](int i, int top) {
        for (int k = i; k >= 0; k = parentOf[k])
            if (k == top) return true;
        return false;
    };
    // Walks from the node up to its root, putting each parent's matrix on the left. It uses only
    // local values, so it does not depend on any cached world pose. Scale is left out because no
    // step sets one.
    auto modelPosition = [&](int i) {
        Mat4 m(1.0f);
        for (int k = i; k >= 0; k = parentOf[k]) {
            const Transform& t = nodes[k]->GetTransform();
            m = glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) * m;
        }
        return Vec3(m[3]);
    };
    // The fixed seed repeats the same sequence on every run, so a step number in a failure message
    // can be reached again.
    Random rng(7);
    for (int step = 0; step < 4000; ++step) {
        const int i = rng.Range(0, N);
        switch (rng.Range(0, 5)) {
            case 0:
            case 1: {  // a move, as the animator writes a bone or the physics a body
                Transform& t = nodes[i]->GetTransform();
                if (rng.Range(0, 2) == 0) t.SetLocalRotation(EulerToQuat({0.0f, rng.Range(0.0f, 360.0f), 0.0f}));
                else t.SetLocalPosition({rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)});
                for (int k = 0; k < N; ++k)
                    if (isBelow(k, i)) movedSince[k] = true;
                break;
            }
            case 2: {  // a reader compares its version
                const uint64_t v = nodes[i]->GetTransform().Version();
                // Checks both directions: a missed change fails, and so does a new version without
                // a move above. Pose reads by other steps must not show up here either.
                ASSERT_EQ(v != seen[i], movedSince[i]) << "step " << step << ", node " << i;
                // Only this node's record is renewed; its relatives keep their own older versions
                // and flags.
                seen[i] = v;
                movedSince[i] = false;
                break;
            }
            case 3: {  // a world pose is read
                const Vec3 expected = modelPosition(i);
                const Vec3 p = nodes[i]->GetTransform().Position();
                ASSERT_NEAR(glm::length(p - expected), 0.0f, 1e-3f) << "step " << step << ", node " << i;
                break;
            }
            default: {  // re-parented under another node that is not below it, keeping its local pose
                // -1 makes the node a root. The draw is skipped if the parent would stay the same
                // or if the new parent is the node itself or lies below it, which would close a
                // loop.
                int to = rng.Range(-1, N);
                if (to == parentOf[i] || (to >= 0 && isBelow(to, i))) break;
                nodes[i]->SetParent(to >= 0 ? nodes[to] : nullptr, false);
                // The model has to follow the real tree, since isBelow and modelPosition both walk
                // parentOf.
                parentOf[i] = to;
                for (int k = 0; k < N; ++k)
                    if (isBelow(k, i)) movedSince[k] = true;
                break;
            }
        }
    }
}
