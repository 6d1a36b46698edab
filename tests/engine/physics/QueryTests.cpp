/*
 * Checks what rays, swept spheres and overlap spheres report about colliders placed at known
 * spots, so that each expected distance can be worked out by hand. Many tests share one row of
 * boxes along +Z and compare the names of the objects that were hit, filtered by layer mask and by
 * whether triggers count. Shapes that contain the start of a ray or a sweep are expected to be
 * left out of the result. Other tests change a collider through its transform, its layer or its
 * enabled state and then query again, some after a step and some at once.
 */
#include "PhysicsFixture.h"
#include "engine/core/Log.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

using namespace PhysicsTest;
using Engine::Vec3;

namespace {

// Three unit boxes along +Z at z = 5, 10, 15 on layers 0, 11, 12, and a trigger at z = 7.5 on layer 13.
struct Row : Scene {
    // The base scene is constructed before these references, so its world already exists when they
    // create their objects.
    Engine::GameObject& a = Object("A", Vec3(0, 0, 5));
    Engine::GameObject& b = Object("B", Vec3(0, 0, 10));
    Engine::GameObject& c = Object("C", Vec3(0, 0, 15));
    Engine::GameObject& t = Object("T", Vec3(0, 0, 7.5f));
    Row() {
        Box(a, Vec3(1));
        Box(b, Vec3(1));
        Box(c, Vec3(1));
        Box(t, Vec3(1), true);
        // Layers are set before the flush, because most tests on this row query it without running
        // a step first.
        b.SetLayer(11);
        c.SetLayer(12);
        t.SetLayer(13);
        Flush();
    }
    // Looks along +Z and gives the name of the nearest collider within 100 m that passes the mask
    // and the trigger option, or "none". Names make the expected values in the tests easy to read.
    std::string FirstHit(const Vec3& origin, Engine::LayerMask mask,
                         Engine::QueryTriggers q = Engine::QueryTriggers::Include) {
        Engine::RaycastHit hit;
        if (!physics.Raycast(origin, Vec3(0, 0, 1), hit, 100.0f, mask, q)) return "none";
        return hit.collider->Owner().Name();
    }
};

}  // namespace

TEST(Queries, RayHonoursLayerMasksAndTriggerOption) {
    Row s;
    using Engine::LayerBit;
    struct Case {
        Engine::LayerMask mask;
        Engine::QueryTriggers q;
        const char* expected;
    };
    const Case cases[] = {
        {Engine::AllLayers, Engine::QueryTriggers::Include, "A"},
        {LayerBit(11) | LayerBit(12) | LayerBit(13), Engine::QueryTriggers::Include, "T"},
        {LayerBit(11) | LayerBit(12) | LayerBit(13), Engine::QueryTriggers::Ignore, "B"},
        {LayerBit(12), Engine::QueryTriggers::Include, "C"},
        {LayerBit(5), Engine::QueryTriggers::Include, "none"},
    };
    // The mask is printed on failure because it tells the cases apart, except for the two that
    // differ only in the trigger option.
    for (const Case& c : cases) EXPECT_EQ(s.FirstHit(Vec3(0), c.mask, c.q), c.expected) << c.mask;
}

TEST(Queries, RayReportsPointNormalDistance) {
    Row s;
    Engine::RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in world units, 4.5
    // to the near face of A (5 - 0.5), and not be scaled by that length.
    ASSERT_TRUE(s.physics.Raycast(Vec3(0.2f, 0.1f, 0), Vec3(0, 0, 2), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The boxes of the row have no rigidbody, so a hit on one carries a null body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Too short to reach.
    EXPECT_FALSE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 4.4f));
    // The near face of A is 4.5 away, so a reach of 4.4 falls short and 4.6 gets there.
    EXPECT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 4.6f));
}

TEST(Queries, RayStartingInsideAColliderPassesThroughIt) {
    Row s;
    // From inside A: A is not reported, the trigger behind it is.
    EXPECT_EQ(s.FirstHit(Vec3(0, 0, 5), Engine::AllLayers), "T");
    // With triggers left out the next shape along the ray is the solid B, so A is skipped under
    // both options.
    EXPECT_EQ(s.FirstHit(Vec3(0, 0, 5), Engine::AllLayers, Engine::QueryTriggers::Ignore), "B");
    std::vector<Engine::RaycastHit> all = s.physics.RaycastAll(Vec3(0, 0, 5), Vec3(0, 0, 1), 100.0f);
    // A holds the origin and is left out here as well, which leaves three of the four shapes in
    // the row.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->Owner().Name(), "T");
    EXPECT_EQ(all[1].collider->Owner().Name(), "B");
    EXPECT_EQ(all[2].collider->Owner().Name(), "C");
}

TEST(Queries, RayStartingInsideASphereAndACapsule) {
    Scene s;
    auto& ball = s.Object("Ball", Vec3(0));
    s.Sphere(ball, 1.0f);
    auto& pill = s.Object("Pill", Vec3(5, 0, 0));
    auto& cap = pill.AddComponent<Engine::CapsuleCollider>();
    cap.SetRadius(0.5f);
    cap.SetHeight(3.0f);
    s.Flush();
    Engine::RaycastHit hit;
    // The origin is 0.5 from the centre of a ball of radius 1, so the ray starts inside and only
    // leaves it.
    EXPECT_FALSE(s.physics.Raycast(Vec3(0.5f, 0, 0), Vec3(0, 1, 0), hit, 10.0f));
    // A height of 3 counts the round ends, so the upper cap is centred at y = 1 with radius 0.5.
    // The origin at y = 1.2 lies within that cap, which tests the round part and not just the
    // straight middle.
    EXPECT_FALSE(s.physics.Raycast(Vec3(5, 1.2f, 0), Vec3(1, 0, 0), hit, 10.0f));
    // From outside they are hit.
    ASSERT_TRUE(s.physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10.0f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ASSERT_TRUE(s.physics.Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit, 10.0f));
    // The top of the capsule is at half its height, 1.5, so the ray from y = 5 travels 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST(Queries, RaycastAllNearestFirstAndLinecastStopsAtTheEnd) {
    Row s;
    auto all = s.physics.RaycastAll(Vec3(0), Vec3(0, 0, 1), 100.0f);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.collider->Owner().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "T", "B", "C"}));
    // The names already fix the order; this also checks that the reported distances grow strictly
    // from one hit to the next.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
    Engine::RaycastHit hit;
    // C begins at z = 14.5, so a line ending at 14.4 stops just short of it and one ending at 14.6
    // reaches it.
    EXPECT_FALSE(s.physics.Linecast(Vec3(0, 0, 11), Vec3(0, 0, 14.4f), hit));
    ASSERT_TRUE(s.physics.Linecast(Vec3(0, 0, 11), Vec3(0, 0, 14.6f), hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "C");
}

TEST(Queries, OverlapSphereReturnsExactlyTheCollidersInside) {
    Scene s;
    // Unit spheres on the X axis at x = 0, 2, 4, 6 (S1 a trigger); a query sphere of radius r at the
    // origin touches S_i once r >= 2i - 1.
    std::vector<Engine::GameObject*> balls;
    for (int i = 0; i < 4; ++i) {
        auto& o = s.Object(Numbered("S", i), Vec3(2.0f * i, 0, 0));
        s.Sphere(o, 1.0f, i == 1);
        balls.push_back(&o);
    }
    s.Flush();
    struct Case {
        float radius;
        Engine::QueryTriggers q;
        std::vector<std::string> expected;
    };
    // The radii sit 0.1 to either side of the touching distances 1, 3 and 5. The two smallest
    // query spheres lie wholly inside S0, so containment has to count as overlap even where no
    // surfaces cross.
    const Case cases[] = {
        {0.5f, Engine::QueryTriggers::Include, {"S0"}},
        {0.9f, Engine::QueryTriggers::Include, {"S0"}},
        {1.1f, Engine::QueryTriggers::Include, {"S0", "S1"}},
        {2.9f, Engine::QueryTriggers::Include, {"S0", "S1"}},
        {3.1f, Engine::QueryTriggers::Include, {"S0", "S1", "S2"}},
        {3.1f, Engine::QueryTriggers::Ignore, {"S0", "S2"}},
        {5.1f, Engine::QueryTriggers::Include, {"S0", "S1", "S2", "S3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Engine::Collider* col : s.physics.OverlapSphere(Vec3(0), c.radius, Engine::AllLayers, c.q))
            names.push_back(col->Owner().Name());
        // Comparing vectors checks the order too: the results are expected in the order the balls
        // were created, which is also their order along X.
        EXPECT_EQ(names, c.expected) << "radius " << c.radius;
    }
    balls[2]->SetLayer(12);
    s.Step();  // layer changes are picked up by the next step
    // Filled with five nulls beforehand, so leftovers would show up in the size check below.
    std::vector<Engine::Collider*> masked{nullptr, nullptr, nullptr, nullptr, nullptr};
    // The mask is every layer except 12, which drops S2. S1 is a trigger and is still expected, so
    // triggers count when the option isn't given.
    s.physics.OverlapSphere(Vec3(0), 3.1f, masked, ~Engine::LayerBit(12));
    ASSERT_EQ(masked.size(), 2u);  // the list is replaced, not appended to
    EXPECT_EQ(masked[0]->Owner().Name(), "S0");
    EXPECT_EQ(masked[1]->Owner().Name(), "S1");
}

TEST(Queries, SphereCastSkipsWhatItStartsInAndHitsWhatItSweepsInto) {
    Row s;
    Engine::RaycastHit hit;
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0), 0.25f, Vec3(0, 0, 1), hit, 100.0f));
    EXPECT_EQ(hit.collider->Owner().Name(), "A");
    // The distance is how far the centre of the sphere travels: it touches the face at 4.5 while
    // still its radius of 0.25 away, so 4.25.
    EXPECT_NEAR(hit.distance, 4.25f, 1e-2f);
    // Passing beside the row: a thin sphere misses, a fat one grazes.
    EXPECT_FALSE(s.physics.SphereCast(Vec3(1.0f, 0, 0), 0.4f, Vec3(0, 0, 1), hit, 100.0f));
    // The side of each box is at x = 0.5, half a metre from the path of the centre, so a radius of
    // 0.4 clears it and 0.6 does not.
    EXPECT_TRUE(s.physics.SphereCast(Vec3(1.0f, 0, 0), 0.6f, Vec3(0, 0, 1), hit, 100.0f));
    // Starting inside A.
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0, 0, 5), 0.25f, Vec3(0, 0, 1), hit, 100.0f, Engine::AllLayers,
                                     Engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Owner().Name(), "B");
}

TEST(Queries, TriangleMeshIsHitFromBothSides) {
    Scene s;
    auto& ground = s.Object("Ground", Vec3(0));
    auto& mesh = ground.AddComponent<Engine::MeshCollider>();
    // Two triangles form a flat 20 by 20 square at y = 0, wound so that their geometric normals
    // point up.
    mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    s.Flush();
    Engine::RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(1, 5, 1), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(s.physics.Raycast(Vec3(1, -5, 1), Vec3(0, 1, 0), hit));
    // Seen from below, the reported normal points down: it faces the ray, whichever way the
    // triangle is wound.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    EXPECT_FALSE(s.physics.Raycast(Vec3(11, 5, 1), Vec3(0, -1, 0), hit));
}

TEST(Queries, BadMeshIsLoggedAndLeftEmpty) {
    Scene s;
    Engine::LogCapture capture;
    auto& ground = s.Object("Ground", Vec3(0));
    auto& mesh = ground.AddComponent<Engine::MeshCollider>();
    // Index 2 has no vertex behind it, as only 0 and 1 exist, so the whole mesh has to be refused.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    s.Flush();
    EXPECT_EQ(mesh.TriangleCount(), 0u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    Engine::RaycastHit hit;
    EXPECT_FALSE(s.physics.Raycast(Vec3(0.2f, 5, 0), Vec3(0, -1, 0), hit));
}

TEST(Queries, CollidersMovedByTransformAreQueriedWhereTheyAreNow) {
    Row s;
    s.a.GetTransform().SetPosition(Vec3(0, 0, 20));
    s.Step();
    // A now stands behind C at z = 20, so B is the first solid box. A hit on A would mean the
    // query still used its old place at z = 5.
    EXPECT_EQ(s.FirstHit(Vec3(0), Engine::AllLayers, Engine::QueryTriggers::Ignore), "B");
}

TEST(Queries, DisabledCollidersAreNotThere) {
    Row s;
    auto* box = s.a.GetComponent<Engine::BoxCollider>();
    // No step runs between the switches and the queries in this test, so turning a collider or its
    // object off or on has to take effect at once.
    box->SetEnabled(false);
    EXPECT_EQ(s.FirstHit(Vec3(0), Engine::AllLayers), "T");
    EXPECT_TRUE(s.physics.OverlapSphere(Vec3(0, 0, 5), 0.2f).empty());
    box->SetEnabled(true);
    EXPECT_EQ(s.FirstHit(Vec3(0), Engine::AllLayers), "A");
    s.a.SetActive(false);
    EXPECT_EQ(s.FirstHit(Vec3(0), Engine::AllLayers), "T");
}

// A ray from outside a capsule hits it where it meets its surface; only a ray that starts inside passes.
TEST(PhysicsQueries, RaysHitCapsulesFromOutsideAndPassThemFromInside) {
    Engine::World world;
    Engine::GameObject& p = world.CreateObject("Capsule");
    p.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    p.AddComponent<Engine::Rigidbody>().SetMass(75.0f);
    auto& c = p.AddComponent<Engine::CapsuleCollider>();
    c.SetHeight(1.8f);
    c.SetRadius(0.3f);
    // Raising the centre by half the height puts the foot of the capsule at the origin of its
    // object, so it covers y from 0 to 1.8.
    c.SetCenter({0.0f, 0.9f, 0.0f});
    world.Tick(0.02f);
    auto& physics = world.GetOrAddSystem<Engine::PhysicsWorld>();
    struct Case {
        Vec3 origin;
        bool hits;
        float distance;
    } cases[] = {
        {{0.0f, 0.9f, 0.0f}, true, 9.7f},    // the side, at mid height
        {{0.0f, 0.2f, 0.0f}, true, 9.7f},    // low on the straight part
        {{0.0f, 2.5f, 0.0f}, false, 0.0f},   // over its top
        {{10.0f, 0.9f, 0.0f}, false, 0.0f},  // from inside: passes
    };
    for (const Case& k : cases) {
        Engine::RaycastHit hit;
        EXPECT_EQ(physics.Raycast(k.origin, {1.0f, 0.0f, 0.0f}, hit, 40.0f), k.hits) << k.origin.y;
        // A miss has no distance to compare. The expected 9.7 is the 10 m to the axis less the
        // radius of 0.3.
        if (k.hits) {
            EXPECT_NEAR(hit.distance, k.distance, 0.02f);
        }
    }
}
