/*
 * Attaches ContactProbe components to objects, steps the scene and checks which collision and
 * trigger callbacks arrive, how often and in what order. The probes of a scene write to one shared
 * ContactLog as "probe.event:OtherObject", so its lines also give the order between objects. Tests
 * clear the log between phases to see only the new events, and read the details of a hit from the
 * probe's lastEnter.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Collider.h"

#include <cmath>

using namespace PhysicsTest;
using Engine::Vec3;

TEST(Contacts, FallingBoxEntersStaysAndExits) {
    Scene s;
    ContactLog log;
    auto& floor = s.Floor();
    floor.AddComponent<ContactProbe>(log, "floor");
    auto& crate = s.Object("Crate", Vec3(0, 0.6f, 0));
    s.Box(crate, Vec3(1));
    auto& rb = s.Body(crate, 10.0f);
    auto& probe = crate.AddComponent<ContactProbe>(log, "crate");
    s.Flush();
    // The crate's underside is 0.1 m above the floor and 5 m/s covers that in about one step, so
    // three steps are enough to land.
    rb.SetVelocity(Vec3(0, -5, 0));
    s.Step(3);
    ASSERT_EQ(log.Count("crate.collisionEnter:Floor"), 1);
    EXPECT_EQ(log.Count("floor.collisionEnter:Crate"), 1);
    // The crate was falling onto a still floor: the floor moves up relative to it.
    EXPECT_GT(probe.lastEnter.relativeVelocity.y, 3.0f);
    // The floor has no Rigidbody, so only its collider side can be reported.
    EXPECT_EQ(probe.lastEnter.rigidbody, nullptr);
    EXPECT_EQ(probe.lastEnter.thisCollider, crate.GetComponent<Engine::BoxCollider>());
    ASSERT_FALSE(probe.lastEnter.contacts.empty());
    // The normal points from the other object towards the one being told, here up from the floor.
    EXPECT_NEAR(probe.lastEnter.contacts[0].normal.y, 1.0f, 1e-3f);
    // The floor stopped ~50 N·s of downward momentum: the impulse on the crate points up.
    EXPECT_GT(probe.lastEnter.impulse.y, 10.0f);

    log.lines.clear();
    s.Step(10);
    // One stay arrives in each step, even though the crate is at rest.
    EXPECT_EQ(log.Count("crate.collisionStay:Floor"), 10);
    EXPECT_EQ(log.Count("crate.collisionExit:Floor"), 0);

    log.lines.clear();
    // Lifting the crate away reports nothing by itself; the next step finds the pair gone and
    // sends the exit to both sides.
    crate.GetTransform().SetPosition(Vec3(0, 5, 0));
    s.Step();
    EXPECT_EQ(log.Count("crate.collisionExit:Floor"), 1);
    EXPECT_EQ(log.Count("floor.collisionExit:Crate"), 1);
}

TEST(Contacts, OtherBodyIsReportedWithItsMassAndVelocity) {
    Scene s;
    ContactLog log;
    auto& a = s.Object("A", Vec3(0));
    s.Sphere(a, 0.5f);
    auto& ra = s.Body(a, 1.0f, false);
    auto& pa = a.AddComponent<ContactProbe>(log, "a");
    auto& b = s.Object("B", Vec3(1.2f, 0, 0));
    s.Sphere(b, 0.5f);
    auto& rbB = s.Body(b, 3.0f, false);
    s.Flush();
    ra.SetVelocity(Vec3(4, 0, 0));
    // The gap is 0.2 m and A covers 0.08 m a step, so they touch at about the third step. Stopping
    // at the first event keeps later contacts out of the log.
    for (int i = 0; i < 10 && log.lines.empty(); ++i) s.Step();
    ASSERT_EQ(log.Count("a.collisionEnter:B"), 1);
    ASSERT_EQ(pa.lastEnter.rigidbody, &rbB);
    EXPECT_FLOAT_EQ(pa.lastEnter.rigidbody->Mass(), 3.0f);
    // Relative velocity is the other body's minus one's own, 0 - 4, taken before the collision
    // changes either of them.
    EXPECT_NEAR(pa.lastEnter.relativeVelocity.x, -4.0f, 1e-3f);
    EXPECT_LT(pa.lastEnter.impulse.x, 0.0f);  // pushed back
}

TEST(Contacts, DeliveredToDisabledComponentsAndToTheBodysObject) {
    Scene s;
    ContactLog log;
    s.Floor();
    auto& car = s.Object("Car", Vec3(0, 0.6f, 0));
    s.Body(car, 5.0f);
    auto& rootProbe = car.AddComponent<ContactProbe>(log, "root");
    // Being disabled must not stop the callbacks, which the count for "root" checks below.
    rootProbe.SetEnabled(false);
    auto& bumper = s.Object("Bumper", Vec3(0, 0.6f, 0), &car);
    s.Box(bumper, Vec3(1));
    bumper.AddComponent<ContactProbe>(log, "bumper");
    s.Flush();
    s.Step(10);
    // The collider sits on the child and the body on the parent. Both objects are told, once each.
    EXPECT_EQ(log.Count("root.collisionEnter:Floor"), 1);
    EXPECT_EQ(log.Count("bumper.collisionEnter:Floor"), 1);
}

TEST(Contacts, StaticAndKinematicContactsAreNotCollisions) {
    Scene s;
    ContactLog log;
    auto& floor = s.Floor();
    floor.AddComponent<ContactProbe>(log, "floor");
    // The underside is at -0.1, so the box overlaps the floor from the start and the empty log is
    // not due to a gap.
    auto& lift = s.Object("Lift", Vec3(0, 0.4f, 0));
    s.Box(lift, Vec3(1));
    s.Body(lift).SetIsKinematic(true);
    s.Flush();
    s.Step(3);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Contacts, AKinematicBodyTurnedDynamicWhereItOverlapsTheFloorCollidesWithIt) {
    // No pair is made between two solids that only their own code moves; the body's switch must decide
    // its pairs again (a ragdoll going limp on the pavement must not fall through it).
    Scene s;
    ContactLog log;
    s.Floor();
    auto& crate = s.Object("Crate", Vec3(0, 0.45f, 0));
    s.Box(crate, Vec3(1));
    auto& rb = s.Body(crate, 10.0f);
    rb.SetIsKinematic(true);
    crate.AddComponent<ContactProbe>(log, "crate");
    s.Flush();
    s.Step(5);
    EXPECT_TRUE(log.lines.empty());
    rb.SetIsKinematic(false);
    // Falling freely for 30 steps would take the crate about 1.8 m down, far below the height
    // checked here.
    s.Step(30);
    EXPECT_EQ(log.Count("crate.collisionEnter:Floor"), 1);
    EXPECT_GT(crate.GetTransform().Position().y, 0.3f) << "resting on the floor, not through it";
}

namespace {
// Drops twelve balls in a heap and returns the full event log. Positions come from a generator
// seeded here, so two calls with one seed start from the same scene.
std::vector<std::string> RunPile(uint64_t seed) {
    Scene s;
    ContactLog log;
    s.Floor();
    Engine::Random random(seed);
    for (int i = 0; i < 12; ++i) {
        // Balls start 0.8 m apart in height, which is twice their radius, so none overlap at the
        // start whatever the random offsets are.
        auto& o =
            s.Object(Numbered("Ball", i), Vec3(random.Range(-1.0f, 1.0f), 1.0f + i * 0.8f, random.Range(-1.0f, 1.0f)));
        s.Sphere(o, 0.4f);
        s.Body(o, 1.0f);
        o.AddComponent<ContactProbe>(log, Numbered("b", i));
    }
    s.Flush();
    s.Step(120);
    return log.lines;
}
}  // namespace

TEST(Contacts, OrderIsTheSameInTwoRuns) {
    std::vector<std::string> first = RunPile(7);
    std::vector<std::string> second = RunPile(7);
    // Two empty or nearly empty logs would also be equal, so the pile must first have produced
    // plenty of events.
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

TEST(Contacts, PairsAreDeliveredInSerialOrderAndANewPairBelowAnOldOneStillEnters) {
    // Three trigger spheres created A, B, C (so their serials rise in that order); B and C overlap from
    // the start, A arrives later and makes two new pairs that sort before the old one.
    Scene s;
    ContactLog log;
    // Makes a trigger sphere with a probe. With body set it also gets a kinematic Rigidbody; such
    // pairs do report as triggers, although solid ones send no collisions.
    auto sphere = [&](const char* name, Vec3 at, bool body) -> Engine::GameObject& {
        Engine::GameObject& o = s.Object(name, at);
        s.Sphere(o, 0.5f, true);
        if (body) s.Body(o, 1.0f, false).SetIsKinematic(true);
        o.AddComponent<ContactProbe>(log, name);
        return o;
    };
    Engine::GameObject& a = sphere("A", {10.0f, 0.0f, 0.0f}, true);
    sphere("B", {0.0f, 0.0f, 0.0f}, false);
    sphere("C", {0.3f, 0.0f, 0.0f}, true);
    s.Flush();
    s.Step();
    // A new trigger pair sends its enter and its first stay in the same step, and in each the
    // object with the lower serial is told first.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"B.triggerEnter:C", "C.triggerEnter:B", "B.triggerStay:C", "C.triggerStay:B"}));
    log.lines.clear();
    s.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"B.triggerStay:C", "C.triggerStay:B"}));

    log.lines.clear();
    // A is now 0.15 m from both B and C, well within the 1 m at which two of these spheres touch.
    a.GetTransform().SetPosition({0.15f, 0.0f, 0.0f});
    s.Step();
    // Pairs run A-B, A-C, B-C, and each finishes its enter and stay before the next begins. B-C
    // has moved down the order but is still the old pair, so it gets only a stay.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"A.triggerEnter:B", "B.triggerEnter:A", "A.triggerStay:B", "B.triggerStay:A",
                                        "A.triggerEnter:C", "C.triggerEnter:A", "A.triggerStay:C", "C.triggerStay:A",
                                        "B.triggerStay:C", "C.triggerStay:B"}));

    log.lines.clear();
    a.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    s.Step();
    // Exits come after the stays of the pairs that remain, even though A-B and A-C sort before
    // B-C.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"B.triggerStay:C", "C.triggerStay:B", "A.triggerExit:B",
                                                   "B.triggerExit:A", "A.triggerExit:C", "C.triggerExit:A"}));
}
