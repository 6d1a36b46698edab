/*
 * Checks the list of dead bodies and skeletons that a scene-wide monitor keeps, and the searches
 * made in it. The monitor rebuilds the list on a five-second timer or at once through CheckDeaths;
 * the two Find methods then walk the stored entries. Because bodies can be revived, picked up or
 * removed between rebuilds, an entry is tested for validity again when a search meets it. Tests of
 * the timer advance the world, while most others call CheckDeaths directly after setting up their
 * bodies.
 */
#include "game/ai/DeathEnemiesMonitor.h"

#include "game/core/Health.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::AI::DeathEnemiesMonitor;
using App::AI::DeathTarget;
using App::Util::Health;

namespace {

constexpr float Frame = 0.1f;

// The monitor is created first and has lived through one 0.1 s frame before a test body starts;
// the timer test has to count that frame.
struct MonitorFixture : ::testing::Test {
    World world;
    DeathEnemiesMonitor* monitor = nullptr;

    MonitorFixture() {
        App::Tags::DefineAll();
        monitor = &world.CreateObject("DeathEnemiesMonitor").AddComponent<DeathEnemiesMonitor>();
        world.Tick(Frame);
    }
    GameObject& Person(const char* name, Vec3 at, bool dead) {
        GameObject& o = world.CreateObject(name);
        o.SetTag(App::Tags::Enemy);
        o.GetTransform().SetPosition(at);
        Health& h = o.AddComponent<Health>();
        if (dead) h.Kill();
        return o;
    }
    // A skeleton is known by its tag alone and gets no Health, which is what separates the two
    // kinds of entry.
    GameObject& Skeleton(const char* name, Vec3 at) {
        GameObject& o = world.CreateObject(name);
        o.SetTag(App::Tags::Skeleton);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // Stops a hair before the full time so that rounding in the sum cannot add a frame: 0.2 s
    // gives two frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) world.Tick(Frame);
    }
};

}  // namespace

TEST_F(MonitorFixture, TheListIsBuiltFiveSecondsAfterCreationAndEveryFiveSecondsAfter) {
    Person("dead", {1, 0, 0}, true);
    Run(4.8f);  // 4.9 s after creation
    EXPECT_TRUE(monitor->deathTargets.empty());
    // This takes the age from 4.9 s to 5.1 s, across the first rebuild. The same pair of runs
    // below goes from 5.1 s to 9.9 s and then to 10.1 s, across the second.
    Run(0.2f);
    ASSERT_EQ(monitor->deathTargets.size(), 1u);

    Person("later", {2, 0, 0}, true);
    Run(4.8f);
    EXPECT_EQ(monitor->deathTargets.size(), 1u) << "the new body waits for the next rebuild";
    Run(0.2f);
    EXPECT_EQ(monitor->deathTargets.size(), 2u);
}

TEST_F(MonitorFixture, ListsDeadRootBodiesBeforeSkeletonsAndLeavesOutTheLivingTheCarriedAndTheInactive) {
    // Created before the bodies on purpose: its second place in the list then cannot come from
    // creation order.
    Skeleton("skeleton", {0, 0, 0});
    GameObject& dead = Person("dead", {5, 0, 0}, true);
    Person("alive", {1, 0, 0}, false);
    GameObject& carried = Person("carried", {1, 0, 0}, true);
    carried.SetParent(&world.CreateObject("ambulance"));
    Person("pooled", {1, 0, 0}, true).SetActive(false);
    monitor->CheckDeaths();

    ASSERT_EQ(monitor->deathTargets.size(), 2u);
    const DeathTarget& body = monitor->deathTargets[0];
    EXPECT_TRUE(body.HasHealth);
    EXPECT_EQ(body.TargetObject.Get(), &dead);
    EXPECT_EQ(body.Health.Get(), dead.GetComponent<Health>());
    // A body is aimed at through the bone its Health names, while a skeleton, having no Health, is
    // its own target.
    EXPECT_EQ(body.TargetTransform.Get(), dead.GetComponent<Health>()->GetTargetBone());
    const DeathTarget& skeleton = monitor->deathTargets[1];
    EXPECT_FALSE(skeleton.HasHealth);
    EXPECT_EQ(skeleton.Health.Get(), nullptr);
    EXPECT_EQ(skeleton.TargetTransform.Get(), skeleton.TargetObject.Get());
}

TEST_F(MonitorFixture, FindHealthTargetNeverAnswersASkeletonEvenTheClosest) {
    Skeleton("skeleton", {1, 0, 0});
    GameObject& body = Person("body", {20, 0, 0}, true);
    monitor->CheckDeaths();
    EXPECT_EQ(monitor->FindHealthTarget({0, 0, 0}, 30.0f).TargetObject.Get(), &body);
    EXPECT_TRUE(monitor->FindAnyTarget({0, 0, 0}, 30.0f).HasHealth) << "list order, not the nearest: bodies first";
    // At 19 m the body at 20 m is out of reach and the skeleton is the sole candidate, so the two
    // searches must now disagree.
    EXPECT_TRUE(monitor->FindHealthTarget({0, 0, 0}, 19.0f).Empty()) << "a skeleton at 1 m does not count";
    EXPECT_FALSE(monitor->FindAnyTarget({0, 0, 0}, 19.0f).Empty());
}

// The limit itself counts: (18, 24, 0) lies at the root of 324 + 576, exactly 30 m away. The case
// at a height of 30.5 m would pass as 0 m if height were ignored.
TEST_F(MonitorFixture, ReachIsAThreeDimensionalDistanceAndCountsAtExactlyTheLimit) {
    struct Case {
        Vec3 at;
        float maxDistance;
        bool found;
    } cases[] = {
        {{30, 0, 0}, 30.0f, true},  {{30.5f, 0, 0}, 30.0f, false}, {{0, 30.5f, 0}, 30.0f, false},
        {{18, 24, 0}, 30.0f, true}, {{0, 0, -29.9f}, 30.0f, true}, {{1, 0, 0}, 0.5f, false},
    };
    for (const Case& c : cases) {
        // A separate world per row keeps a single body in the list, so a hit can only be the one
        // placed here.
        World w;
        App::Tags::DefineAll();
        auto& m = w.CreateObject("m").AddComponent<DeathEnemiesMonitor>();
        GameObject& o = w.CreateObject("dead");
        o.SetTag(App::Tags::Enemy);
        o.GetTransform().SetPosition(c.at);
        o.AddComponent<Health>().Kill();
        w.Tick(Frame);
        m.CheckDeaths();
        EXPECT_EQ(!m.FindHealthTarget({0, 0, 0}, c.maxDistance).Empty(), c.found)
            << c.at.x << "," << c.at.y << "," << c.at.z << " within " << c.maxDistance;
    }
}

TEST_F(MonitorFixture, AStaleEntryIsSkippedBetweenRebuilds) {
    GameObject& first = Person("first", {1, 0, 0}, true);
    GameObject& second = Person("second", {2, 0, 0}, true);
    monitor->CheckDeaths();
    // The list is not rebuilt after this, so the entry for the first body is still stored and the
    // search itself has to pass over it.
    first.GetComponent<Health>()->ResetHealth(0.5f);
    EXPECT_EQ(monitor->FindHealthTarget({0, 0, 0}, 30.0f).TargetObject.Get(), &second) << "revived: skipped";
    second.SetParent(&world.CreateObject("ambulance"));
    EXPECT_TRUE(monitor->FindHealthTarget({0, 0, 0}, 30.0f).Empty()) << "picked up: skipped";
}

TEST(DeathTarget, ValidityFollowsTheBodyAndTheSkeleton) {
    World world;
    App::Tags::DefineAll();
    GameObject& body = world.CreateObject("body");
    Health& health = body.AddComponent<Health>();
    GameObject& skeleton = world.CreateObject("skeleton");
    world.Tick(Frame);

    // Entries are filled by hand, without a monitor, to test validity alone. The same entry is
    // asked again after every change, so the answer must come from the object's present state and
    // not from a stored result.
    DeathTarget b{true, &health, &body, &body};
    DeathTarget s{false, nullptr, &skeleton, &skeleton};
    EXPECT_FALSE(DeathTarget{}.IsValid());
    EXPECT_FALSE(b.IsValid()) << "alive";
    health.Kill();
    EXPECT_TRUE(b.IsValid());
    body.SetParent(&world.CreateObject("car"));
    EXPECT_FALSE(b.IsValid()) << "carried";
    body.SetParent(nullptr);
    EXPECT_TRUE(b.IsValid());
    health.ResetHealth(0.5f);
    EXPECT_FALSE(b.IsValid()) << "revived";

    EXPECT_TRUE(s.IsValid());
    skeleton.SetActive(false);
    EXPECT_FALSE(s.IsValid()) << "deactivated";
    // Active again before it is destroyed, so the last false can come only from the destruction.
    // The entry outlives its object and must still be able to answer.
    skeleton.SetActive(true);
    world.Destroy(&skeleton);
    world.Tick(Frame);
    EXPECT_FALSE(s.IsValid()) << "destroyed";
}
