// How colliders join bodies: children, followers, layers per child, re-parenting, scale, destruction.
#include "PhysicsFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

using namespace PhysicsTest;
using Engine::Vec3;

TEST(Structure, TriggerOnAChildRidesWithTheBodyAndTellsBoth) {
    Scene s;
    ContactLog log;
    auto& zone = s.Object("Pickup", Vec3(0, 0, 10));
    s.Sphere(zone, 0.5f);  // static, solid-less pickups are triggers on the other side here
    auto& hero = s.Object("Hero", Vec3(0));
    auto& rb = s.Body(hero, 70.0f, false);
    hero.AddComponent<ContactProbe>(log, "hero");
    auto& sensor = s.Object("Sensor", Vec3(0, 0, 1), &hero);
    s.Sphere(sensor, 0.5f, true);
    sensor.AddComponent<ContactProbe>(log, "sensor");
    s.Flush();
    rb.SetVelocity(Vec3(0, 0, 5));
    // At 5 m/s the hero covers 0.1 m a step. The loop ends on the first enter call, so the
    // position checked below is the one at the moment of contact; 150 steps are only a bound, in
    // case the call never comes.
    for (int i = 0; i < 150 && log.Count("sensor.triggerEnter:Pickup") == 0; ++i) s.Step();
    EXPECT_EQ(log.Count("sensor.triggerEnter:Pickup"), 1);
    // The hero has no collider of its own, yet its probe is told too, because the trigger on its
    // child belongs to its body.
    EXPECT_EQ(log.Count("hero.triggerEnter:Pickup"), 1);
    // The sensor moved with the body: it met the pickup about 8 m down the road.
    EXPECT_NEAR(hero.GetTransform().Position().z, 8.0f, 0.3f);
    // The spheres touch when their centres are 1 m apart, with the sensor at z = 9. The sensor
    // rides 1 m ahead, which puts the hero at z = 8.
    EXPECT_EQ(sensor.GetComponent<Engine::SphereCollider>()->AttachedRigidbody(), &rb);
}

TEST(Structure, EachChildColliderKeepsItsOwnLayer) {
    Scene s;
    auto& floor = s.Floor();
    floor.SetLayer(20);
    auto& root = s.Object("Dumbbell", Vec3(0, 1, 0));
    s.Body(root, 2.0f);
    auto& left = s.Object("L", Vec3(-1, 1, 0), &root);
    auto& right = s.Object("R", Vec3(1, 1, 0), &root);
    s.Sphere(left, 0.5f);
    s.Sphere(right, 0.5f);
    left.SetLayer(11);
    // Only the pair of layers 11 and 20 is switched off. The right ball stays on its default layer
    // and still meets the floor, so a body that used one layer for all its shapes would fail one
    // of the two checks below.
    s.physics.IgnoreLayerCollision(11, 20);
    s.Flush();
    s.Step(100);
    // The right ball rests on the floor; the left one passes through it and the bar tips over.
    EXPECT_NEAR(right.GetTransform().Position().y, 0.5f, 0.1f);
    EXPECT_LT(left.GetTransform().Position().y, 0.0f);
}

TEST(Structure, ReparentingAStaticColliderUnderABodyMakesItPartOfIt) {
    Scene s;
    auto& crate = s.Object("Crate", Vec3(0, 5, 0));
    auto& rb = s.Body(crate, 1.0f, false);
    auto& plank = s.Object("Plank", Vec3(3, 5, 0));
    auto& box = s.Box(plank, Vec3(1));
    s.Flush();
    s.Step();
    // Without a body on the object or above it, the collider is static and reports no body.
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    plank.SetParent(&crate);
    // The new parent is checked only after a step has run, and the collider is then expected to
    // name the body of the crate.
    s.Step();
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    rb.SetVelocity(Vec3(0, 0, 1));
    s.Step(50);
    // Fifty steps of 0.02 s at 1 m/s carry the crate 1 m, and the plank has to come along.
    EXPECT_NEAR(plank.GetTransform().Position().z, 1.0f, 0.05f);
    Engine::RaycastHit hit;
    // The ray checks that the shape itself moved, and not just the transform of the plank, and
    // that a hit on it names the body it joined.
    ASSERT_TRUE(s.physics.Raycast(Vec3(3, 10, plank.GetTransform().Position().z), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, &rb);
}

TEST(Structure, ShapesFollowTheObjectsScale) {
    Scene s;
    auto& o = s.Object("Wall", Vec3(0));
    s.Box(o, Vec3(1));
    o.GetTransform().SetLocalScale(Vec3(4, 1, 1));
    s.Flush();
    Engine::RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(10, 0, 0), Vec3(-1, 0, 0), hit));
    // Scaled by 4, the unit box reaches x = 2, so the ray from x = 10 travels 8 m.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    o.GetTransform().SetLocalScale(Vec3(2, 1, 1));
    // This scale changed after the shape was made, so a step runs before the query. The box then
    // reaches x = 1 and the distance grows to 9.
    s.Step();
    ASSERT_TRUE(s.physics.Raycast(Vec3(10, 0, 0), Vec3(-1, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

TEST(Structure, ColliderCentreOffsetsTheShape) {
    Scene s;
    auto& o = s.Object("Post", Vec3(0));
    auto& box = s.Box(o, Vec3(1));
    box.SetCenter(Vec3(0, 0, 3));
    s.Flush();
    Engine::RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), hit));
    // The shape is centred at z = 3 while its object stays at the origin, so the near face is at 3
    // - 0.5 = 2.5.
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
}

namespace {
// Destroys whatever touches its owner from within the contact call itself, while the step is still
// handing out contacts, and counts how often it was called.
class DestroyOnContact : public Engine::Component {
public:
    void OnCollisionEnter(const Engine::Collision& c) override {
        GetWorld().Destroy(&c.collider->Owner());
        ++calls;
    }
    int calls = 0;
};
}  // namespace

TEST(Structure, DestroyingTheOtherObjectInsideAContactCallIsSafe) {
    Scene s;
    ContactLog log;
    auto& floor = s.Floor();
    auto& killer = floor.AddComponent<DestroyOnContact>();
    for (int i = 0; i < 3; ++i) {
        // A ball of radius 0.5 at y = 0.45 starts 5 cm deep in the floor, so contact is there from
        // the start. At 2 m apart the balls don't touch each other and only the floor takes part.
        auto& o = s.Object(Numbered("Ball", i), Vec3(i * 2.0f, 0.45f, 0));
        s.Sphere(o, 0.5f);
        s.Body(o);
        o.AddComponent<ContactProbe>(log, "ball");
    }
    s.Flush();
    s.Step(5);
    EXPECT_EQ(killer.calls, 3);
    // The floor has no rigidbody and isn't counted, so zero means that all three balls are gone.
    EXPECT_EQ(s.physics.Stats().bodies, 0);
    EXPECT_EQ(log.Count("ball.collisionExit:Floor"), 0);  // gone objects are told nothing
    Engine::RaycastHit hit;
    // This ray goes down through the spot where the first ball was, so a shape left behind would
    // be hit before the floor.
    EXPECT_TRUE(s.physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Floor");
}

TEST(Structure, RestingBodiesKeepReportingStayWhileAsleep) {
    Scene s;
    ContactLog log;
    s.Floor();
    auto& crate = s.Object("Crate", Vec3(0, 0.5f, 0));
    s.Box(crate, Vec3(1));
    auto& rb = s.Body(crate);
    crate.AddComponent<ContactProbe>(log, "crate");
    s.Flush();
    s.Step(200);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(log.Count("crate.collisionEnter:Floor"), 1);
    // One stay call for each of the 200 steps: the step that reports the enter reports a stay too,
    // and falling asleep must not interrupt them.
    EXPECT_EQ(log.Count("crate.collisionStay:Floor"), 200);
    EXPECT_EQ(log.Count("crate.collisionExit:Floor"), 0);
}

TEST(Structure, NestedBodiesEachFollowTheirOwnMotion) {
    // A body under another body's object (a ragdoll's bones): the parent's write-back moves the child's
    // transform; the child must still end where its own body is, whichever body was added first.
    for (bool childFirst : {false, true}) {
        Scene s;
        auto& hips = s.Object("Hips", Vec3(0, 10, 0));
        s.Sphere(hips, 0.2f);
        auto& thigh = s.Object("Thigh", Vec3(3, 12, 0), &hips);
        s.Sphere(thigh, 0.2f);
        Engine::Rigidbody* hipsBody = &s.Body(hips);
        s.Body(thigh);
        // Disabling the hips for the flush and enabling them afterwards reverses the order in
        // which the two bodies are registered, without changing the hierarchy.
        if (childFirst) hipsBody->SetEnabled(false);
        s.Flush();
        hipsBody->SetEnabled(true);  // now registered after the thigh
        hipsBody->SetVelocity(Vec3(2, 0, 0));
        s.Step(25);
        const float t = 25 * Engine::Time::FixedStep;
        // For 25 steps t is 0.5 s and the fall is about 1.23 m. The checks on height allow 0.05 m,
        // since a simulation that adds up speed step by step doesn't land exactly on this formula.
        const float fall = 0.5f * 9.81f * t * t;
        EXPECT_NEAR(hips.GetTransform().Position().y, 10.0f - fall, 0.05f) << childFirst;
        EXPECT_NEAR(hips.GetTransform().Position().x, 2.0f * t, 1e-3f) << childFirst;
        EXPECT_NEAR(thigh.GetTransform().Position().y, 12.0f - fall, 0.05f) << childFirst;
        // The parent's sideways motion is not the child's.
        EXPECT_NEAR(thigh.GetTransform().Position().x, 3.0f, 1e-3f) << childFirst;
    }
}

TEST(Structure, BodiesSlideOverMeshSeamsWithoutBumping) {
    // A floor of 1 m triangles (both windings); a capsule and a box pushed across it at 5 m/s must not
    // catch on the edges between triangles (without edge smoothing they hop at 1 m/s and more).
    for (bool flipped : {false, true}) {
        Scene s;
        std::vector<Vec3> v;
        std::vector<uint32_t> idx;
        const int n = 40;
        // A grid of 41 by 41 points, 1 m apart, covers x and z from -20 to 20. It is stored row by
        // row, which the index arithmetic below depends on.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) v.push_back({-20.0f + x, 0.0f, -20.0f + z});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // The corners of one cell: b is next to a along x, c is one row further along z.
                // For x = 2, z = 1 that gives a = 43, b = 44, c = 84 and d = 85.
                uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                if (flipped) idx.insert(idx.end(), {a, b, c, b, d, c});
                else idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        auto& ground = s.Object("Ground", Vec3(0));
        ground.AddComponent<Engine::MeshCollider>().SetMesh(v, idx);
        // Half the height of 1.8 is 0.9, so the capsule starts 5 cm above the floor and drops onto
        // it. The crate runs in a lane 5 m away, so the two never meet.
        auto& hero = s.Object("Hero", Vec3(-15, 0.95f, 0.3f));
        auto& cap = hero.AddComponent<Engine::CapsuleCollider>();
        cap.SetRadius(0.3f);
        cap.SetHeight(1.8f);
        auto& box = s.Object("Crate", Vec3(-15, 0.5f, 5.3f));
        s.Box(box, Vec3(0.6f, 1.0f, 0.6f));
        Engine::Rigidbody* bodies[2] = {&s.Body(hero, 70.0f), &s.Body(box, 70.0f)};
        // With rotation frozen neither body can tip over, so vertical speed comes from the floor
        // and gravity alone.
        for (auto* rb : bodies) rb->SetConstraints(Engine::FreezeRotation);
        s.Flush();
        // Lets the landing die out before measuring, or its vertical speed would count as a bump.
        s.Step(30);
        float bump = 0.0f;
        for (int i = 0; i < 200; ++i) {
            // Only the sideways speed is renewed against friction. The vertical speed is passed
            // through as it is, since overwriting it would wipe out the very hop being measured.
            for (auto* rb : bodies) rb->SetVelocity(Vec3(5, rb->Velocity().y, 0));
            s.Step();
            for (auto* rb : bodies) bump = std::max(bump, std::abs(rb->Velocity().y));
        }
        EXPECT_LT(bump, 0.3f) << (flipped ? "flipped" : "upward") << " winding";
        EXPECT_NEAR(hero.GetTransform().Position().y, 0.9f, 0.05f);
        // Without losses 200 steps at 5 m/s cover 20 m, from x = -15 to 5, so passing 3 shows that
        // the crate was not held up at an edge.
        EXPECT_GT(box.GetTransform().Position().x, 3.0f);
    }
}
