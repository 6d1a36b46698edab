// Agents on the generated block layout, driven by stepping the world by hand.
#include "BlockLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Every simulated second is 30 ticks, so loop bounds written as 30 * n mean n seconds: 30 * 20 is
// 600 ticks, or 20 s of world time.
constexpr float Frame = 1.0f / 30.0f;

// Height is dropped on purpose: the agent stands on the mesh surface, which need not match the y
// of the point a test asked for. (14, 0, 0) and (14, 0.3, 0) are 0 apart.
float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Each test gets its own world with the default mesh already set, so agents made by MakeAgent()
// can be placed at once. Nothing moves until a test calls world.Tick(), which makes the order of
// requests, ticks and checks explicit in every test.
class NavAgents : public ::testing::Test {
protected:
    NavAgents() : nav(world.GetOrAddSystem<NavigationWorld>()) { nav.SetNavMesh(TestNav::DefaultMesh()); }

    // The position is set before the component is added, and creations are flushed before
    // returning, because callers check IsOnNavMesh() and call SetDestination() with no tick in
    // between. The world owns the object, so the reference dies with it.
    NavMeshAgent& MakeAgent(const Vec3& at, const char* name = "agent") {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
        world.FlushCreations();
        return a;
    }

    // Must stay declared before nav: members are initialised in declaration order, and nav's
    // initialiser calls into world.
    World world;
    NavigationWorld& nav;
};

// On the road between block columns 1 and 2, from one crossing to the next.
const Vec3 StreetSouth(14.0f, 0.0f, -14.0f);
// Same x as StreetSouth, so the straight distance is 14 - (-14) = 28 m. The remaining-distance
// checks derive their numbers from it.
const Vec3 StreetNorth(14.0f, 0.0f, 14.0f);

}  // namespace

// SetDestination() only files a request; the plan is made in the next tick. The checks before and
// after that tick pin down what callers see in both states.
TEST_F(NavAgents, PathPendingResolvesByTheNextNavigationUpdate) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    ASSERT_TRUE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    EXPECT_FLOAT_EQ(a.RemainingDistance(), 0.0f);
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    EXPECT_TRUE(a.PathPending());
    // Infinity while pending keeps a test such as RemainingDistance() <= stoppingDistance from
    // reporting arrival before there is a plan. An agent with no path and no request reports 0
    // instead, as checked above.
    EXPECT_TRUE(std::isinf(a.RemainingDistance()));
    world.GetTime().SetTimeScale(0.0f);  // a paused frame still plans
    world.Tick(Frame);
    EXPECT_FALSE(a.PathPending());
    EXPECT_TRUE(a.HasPath());
    EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
    // With time scale 0 the agent has not left StreetSouth, so a path computed from there is
    // comparable with the agent's own remaining distance.
    EXPECT_NEAR(a.RemainingDistance(), nav.CalculatePath(StreetSouth, StreetNorth).Length(), 0.05f);
    EXPECT_NEAR(Horizontal(a.Destination(), StreetNorth), 0.0f, 0.05f);
}

// Runs once with no stopping distance and once with 1.5 m, using a fresh agent each time, since
// arrival is defined relative to that distance.
TEST_F(NavAgents, ReachesItsDestinationAndReportsArrival) {
    for (float stopping : {0.0f, 1.5f}) {
        NavMeshAgent& a = MakeAgent(StreetSouth);
        a.stoppingDistance = stopping;
        ASSERT_TRUE(a.SetDestination(StreetNorth));
        int arrivedAt = -1;
        float before = 0.0f;
        // Stops at the first frame that meets the arrival condition. If 600 frames pass without
        // it, arrivedAt is still -1 and the assertion after the loop fails.
        for (int f = 0; f < 30 * 20 && arrivedAt < 0; ++f) {
            // Read before the tick, so after the loop it holds the value of the frame before
            // arrival. That shows the threshold was crossed in exactly the reported frame.
            before = a.RemainingDistance();
            world.Tick(Frame);
            ASSERT_FALSE(a.PathPending());
            if (a.RemainingDistance() <= a.stoppingDistance) arrivedAt = f;
        }
        ASSERT_GE(arrivedAt, 0) << "stopping " << stopping;
        EXPECT_GT(before, stopping) << "the frame before arrival";
        // 150 frames are 5 s. With a stopping distance of 1.5 m the walk is still about 26.5 m, or
        // 7.6 s at 3.5 m/s, so the bound catches early reports in both rounds.
        EXPECT_GT(arrivedAt, 30 * 5) << "28 m at 3.5 m/s takes 8 s";
        // Holding: it settles within reach of the stopping distance and keeps its path.
        for (int f = 0; f < 60; ++f) world.Tick(Frame);
        EXPECT_TRUE(a.HasPath());
        EXPECT_LT(glm::length(a.Velocity()), 0.2f);
        EXPECT_EQ(a.DesiredVelocity(), Vec3(0.0f));
        const float d = Horizontal(a.GetTransform().Position(), StreetNorth);
        EXPECT_LE(d, stopping + 0.25f) << "stopping " << stopping;
        // For a stopping distance of 1.5 the two bounds give 1.2 to 1.75 m, so the agent may not
        // walk on to the goal. For 0 the lower bound is negative and only the upper one matters.
        EXPECT_GE(d, stopping - 0.3f) << "stopping " << stopping;
        // Removed at once so that this agent does not stand on the goal when the next round's
        // agent walks there. The reference a must not be used after this.
        world.DestroyImmediate(&a.Owner());
    }
}

// With both update flags off the agent only advises: the test reads DesiredVelocity(), moves the
// transform itself, and the agent has to follow the body instead of running ahead of it.
TEST_F(NavAgents, BodyLeadsAndTheAgentStaysOnIt) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    a.updatePosition = false;
    a.updateRotation = false;
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    // Resolves the pending path first, so that the first pass of the loop already has a plan to
    // steer by.
    world.Tick(Frame);
    Transform& body = a.GetTransform();
    for (int f = 0; f < 90; ++f) {
        // The body walks at 60 % of what the agent asks for and drifts sideways a little.
        const Vec3 step = a.DesiredVelocity() * 0.6f * Frame + Vec3(0.01f, 0.0f, 0.0f);
        body.SetPosition(body.Position() + step);
        const Vec3 placed = body.Position();
        world.Tick(Frame);
        EXPECT_EQ(body.Position(), placed) << "the agent never moves the body";
        // After the update the agent is at most one crowd step ahead of the body.
        EXPECT_LE(Horizontal(a.NextPosition(), placed), a.speed * Frame + 0.02f) << "frame " << f;
    }
    // 90 frames are 3 s; at 60 % of 3.5 m/s the body covers at most about 6.3 m of path. Asking
    // for 3 m northwards leaves room for speeding up and for a bend towards the kerb.
    EXPECT_GT(body.Position().z, StreetSouth.z + 3.0f);
    EXPECT_TRUE(a.HasPath());

    // Setting the next position moves the agent without re-planning.
    const Vec3 dest = a.Destination();
    a.SetNextPosition(body.Position() + Vec3(0.0f, 0.0f, 0.3f));
    // Checked without a tick in between: SetNextPosition() has to take effect immediately.
    EXPECT_NEAR(Horizontal(a.NextPosition(), body.Position() + Vec3(0, 0, 0.3f)), 0.0f, 0.02f);
    EXPECT_FALSE(a.PathPending());
    EXPECT_EQ(a.Destination(), dest);

    // Teleported body: the agent is placed there again and keeps its destination.
    body.SetPosition(Vec3(14.0f, 0.0f, 5.0f));
    world.Tick(Frame);
    EXPECT_NEAR(Horizontal(a.NextPosition(), body.Position()), 0.0f, a.speed * Frame + 0.02f);
    EXPECT_TRUE(a.HasPath());
    EXPECT_NEAR(Horizontal(a.Destination(), dest), 0.0f, 0.05f);
    // From z = 5 to the goal at z = 14 is 9 m, so the distance was measured again from the new
    // place and not carried over from the old one.
    EXPECT_NEAR(a.RemainingDistance(), 9.0f, 0.5f);
}

// Here the agent drives the transform, unlike in the previous test, and yet a position written
// from outside has to win over the agent's own.
TEST_F(NavAgents, AnObjectMovedByOtherCodeTakesItsAgentAlong) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    // At cost 1 the road is no dearer than the pavement, so the route runs straight along the
    // street and the remaining distance after the jump can be worked out by hand.
    a.SetAreaCost(NavAreaRoad, 1.0f);
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    for (int f = 0; f < 15; ++f) world.Tick(Frame);
    // A teleport along the street, as a pool re-using the object would do.
    const Vec3 jump(14.0f, 0.0f, 6.0f);
    a.GetTransform().SetPosition(jump);
    world.Tick(Frame);
    // One tick has run since the jump, so the agent may already be one step past it: 3.5 / 30 is
    // about 0.12 m, plus tolerance.
    EXPECT_LT(Horizontal(a.GetTransform().Position(), jump), a.speed * Frame + 0.05f);
    EXPECT_TRUE(a.HasPath());
    // From z = 6 to z = 14 along the straight street.
    EXPECT_NEAR(a.RemainingDistance(), 8.0f, 0.3f);
    // A nudge of a few centimetres is taken along the mesh without a new plan.
    a.GetTransform().SetPosition(a.GetTransform().Position() + Vec3(0.05f, 0.0f, 0.0f));
    const Vec3 nudged = a.GetTransform().Position();
    world.Tick(Frame);
    EXPECT_LT(Horizontal(a.GetTransform().Position(), nudged), a.speed * Frame + 0.05f);
    // 4 s at 3.5 m/s would cover 14 m, well over the 8 m left, so the agent has time to slow down
    // and settle.
    for (int f = 0; f < 30 * 4; ++f) world.Tick(Frame);
    EXPECT_LT(Horizontal(a.GetTransform().Position(), StreetNorth), 0.3f);
}

TEST_F(NavAgents, StopHoldsThePathAndResumeFinishesIt) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    for (int f = 0; f < 30; ++f) world.Tick(Frame);
    ASSERT_GT(glm::length(a.Velocity()), 1.0f);
    a.Stop();
    EXPECT_TRUE(a.IsStopped());
    // No tick lies between Stop() and this check: the wish to move ends at once, while the actual
    // velocity may take some frames to die down.
    EXPECT_EQ(a.DesiredVelocity(), Vec3(0.0f));
    // The first second is for braking. The position is recorded only after it, and the second loop
    // then measures drift alone.
    for (int f = 0; f < 30; ++f) world.Tick(Frame);
    const Vec3 held = a.GetTransform().Position();
    for (int f = 0; f < 30; ++f) world.Tick(Frame);
    EXPECT_LT(Horizontal(a.GetTransform().Position(), held), 0.01f);
    EXPECT_TRUE(a.HasPath());
    a.Resume();
    // 12 s at 3.5 m/s allow 42 m, more than the whole 28 m street, so the bound holds wherever the
    // stop happened. No new SetDestination() is needed after Resume().
    for (int f = 0; f < 30 * 12; ++f) world.Tick(Frame);
    EXPECT_LT(Horizontal(a.GetTransform().Position(), StreetNorth), 0.3f);
}

// Disabling discards the path and enabling does not bring it back: the agent returns to the mesh
// idle, and a caller who wants it to go on has to set the destination again.
TEST_F(NavAgents, DisablingLeavesTheCrowdAndEnablingReturns) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    world.Tick(Frame);
    EXPECT_EQ(nav.AgentsOnMesh(), 1);
    a.SetEnabled(false);
    world.Tick(Frame);
    EXPECT_EQ(nav.AgentCount(), 0);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    // A disabled agent refuses the request and does not store it, which is why HasPath() is still
    // false after enabling.
    EXPECT_FALSE(a.SetDestination(StreetNorth));
    a.SetEnabled(true);
    world.Tick(Frame);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    world.Destroy(&a.Owner());
    // Destroy() is followed by a tick before counting. The reference a is no longer used from here
    // on.
    world.Tick(Frame);
    EXPECT_EQ(nav.AgentCount(), 0);
}

TEST_F(NavAgents, OffTheMeshItWaitsAndIsPlacedOnceBackOn) {
    // On the roof of the middle building, which carries no mesh.
    NavMeshAgent& a = MakeAgent(Vec3(0.0f, 10.15f, 0.0f));
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.SetDestination(StreetNorth));
    // Ticking must not pull the agent down to the nearest street: it stays unplaced with zero
    // velocity until its object is somewhere the mesh reaches.
    world.Tick(Frame);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_EQ(a.Velocity(), Vec3(0.0f));
    // Moving the transform is all the caller does; the next tick notices and places the agent. The
    // destination refused earlier is not remembered, so it is set again below.
    a.GetTransform().SetPosition(StreetSouth);
    world.Tick(Frame);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_TRUE(a.SetDestination(StreetNorth));
}

TEST_F(NavAgents, WarpMovesAgentAndObjectAndDropsThePath) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    world.Tick(Frame);
    // The target is 0.3 m above the road; the agent is put on the mesh below it, which the height
    // check confirms. All results are read without a tick, so a warp acts immediately.
    ASSERT_TRUE(a.Warp(Vec3(-14.0f, 0.3f, 0.0f)));
    EXPECT_NEAR(Horizontal(a.GetTransform().Position(), Vec3(-14, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(a.GetTransform().Position().y, 0.0f, 0.2f);
    EXPECT_NEAR(Horizontal(a.NextPosition(), Vec3(-14, 0, 0)), 0.0f, 0.05f);
    EXPECT_FALSE(a.HasPath());
    // No mesh lies near x = 300. A refused warp returns false and leaves the agent on the mesh
    // where it was.
    EXPECT_FALSE(a.Warp(Vec3(300.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(a.IsOnNavMesh());
}

TEST_F(NavAgents, AreaCostIsPerAgent) {
    // Along a street: at cost 5 the pavement beside it is worth the detour; at cost 0 the road is not.
    NavMeshAgent& careful = MakeAgent(StreetSouth, "careful");
    NavMeshAgent& bold = MakeAgent(StreetSouth, "bold");
    bold.SetAreaCost(NavAreaRoad, 0.0f);
    // Changing one agent's cost must not leak into the other, so the untouched agent still has to
    // report 5.
    EXPECT_FLOAT_EQ(careful.GetAreaCost(NavAreaRoad), 5.0f);
    EXPECT_FLOAT_EQ(bold.GetAreaCost(NavAreaRoad), 0.0f);
    ASSERT_TRUE(careful.SetDestination(StreetNorth));
    ASSERT_TRUE(bold.SetDestination(StreetNorth));
    world.Tick(Frame);
    EXPECT_NEAR(bold.RemainingDistance(), 28.0f, 0.2f);
    EXPECT_GT(careful.RemainingDistance(), bold.RemainingDistance() + 1.0f);
    // Back to 5: the same plan as the careful one.
    bold.SetAreaCost(NavAreaRoad, 5.0f);
    // The warps put both agents back on one starting point and drop the old paths, so that the new
    // plans differ only if the costs do.
    ASSERT_TRUE(bold.Warp(StreetSouth));
    ASSERT_TRUE(careful.Warp(StreetSouth));
    ASSERT_TRUE(careful.SetDestination(StreetNorth));
    ASSERT_TRUE(bold.SetDestination(StreetNorth));
    world.Tick(Frame);
    EXPECT_NEAR(bold.RemainingDistance(), careful.RemainingDistance(), 0.6f);
}

TEST_F(NavAgents, AreaMaskLimitsWhereItPlans) {
    // Starts on the pavement of the middle block and aims at the next block to the east. The road
    // between them covers x 10 to 18, which the mask excludes.
    NavMeshAgent& a = MakeAgent(Vec3(-8.0f, 0.15f, 0.0f));
    a.areaMask = NavAreaBit(NavAreaWalkable);
    ASSERT_TRUE(a.SetDestination(Vec3(20.0f, 0.15f, 0.0f)));
    world.Tick(Frame);
    EXPECT_TRUE(a.HasPath());
    EXPECT_EQ(a.PathStatus(), NavPathStatus::Partial);
    // Destination() gives the reachable end of a partial path, not the requested x = 20: the kerb
    // of the agent's own block is at x = 10.
    EXPECT_LE(a.Destination().x, 10.01f);
}

TEST_F(NavAgents, RotationTurnsTowardsTheVelocity) {
    NavMeshAgent& a = MakeAgent(Vec3(-14.0f, 0.0f, 14.0f));
    // A quarter turn at 360 degrees per second takes 0.25 s, so one second of ticks is ample for
    // the yaw to reach 90, which faces +x.
    a.angularSpeed = 360.0f;
    a.SetAreaCost(NavAreaRoad, 1.0f);                         // straight along the road
    ASSERT_TRUE(a.SetDestination(Vec3(14.0f, 0.0f, 14.0f)));  // due east
    for (int f = 0; f < 30; ++f) world.Tick(Frame);
    EXPECT_NEAR(a.GetTransform().EulerAngles().y, 90.0f, 5.0f);
    // Walks on the street at z = -14, 28 m from the first agent, so neither gets in the other's
    // way. It moves east as well, but its yaw has to stay at 0.
    NavMeshAgent& b = MakeAgent(Vec3(-14.0f, 0.0f, -14.0f), "still");
    b.updateRotation = false;
    ASSERT_TRUE(b.SetDestination(Vec3(14.0f, 0.0f, -14.0f)));
    for (int f = 0; f < 30; ++f) world.Tick(Frame);
    EXPECT_NEAR(b.GetTransform().EulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(NavAgents, AgentsKeepApart) {
    // Two agents walking the same street towards each other pass without overlapping.
    NavMeshAgent& a = MakeAgent(StreetSouth, "a");
    NavMeshAgent& b = MakeAgent(StreetNorth, "b");
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    ASSERT_TRUE(b.SetDestination(StreetSouth));
    float closest = 1e9f;
    for (int f = 0; f < 30 * 12; ++f) {
        world.Tick(Frame);
        // Sampled after every tick because the closest moment is brief: at up to 7 m/s towards
        // each other, the gap can change by about 0.23 m per frame.
        closest = std::min(closest, Horizontal(a.NextPosition(), b.NextPosition()));
    }
    EXPECT_GT(closest, a.radius + b.radius - 0.1f);
    EXPECT_LT(Horizontal(a.NextPosition(), StreetNorth), 0.5f);
    EXPECT_LT(Horizontal(b.NextPosition(), StreetSouth), 0.5f);
}

TEST_F(NavAgents, ReplacingTheMeshPlacesAgentsAgain) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    world.Tick(Frame);
    // Removing the mesh unplaces agents inside the call, before any tick, and setting one places
    // them again just as directly.
    nav.SetNavMesh(nullptr);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    world.Tick(Frame);
    EXPECT_FALSE(nav.SamplePosition(StreetSouth, 1.0f).hit);
    nav.SetNavMesh(TestNav::DefaultMesh());
    EXPECT_TRUE(a.IsOnNavMesh());
}

TEST_F(NavAgents, DebugDrawShowsEachAgentWithItsPath) {
    NavMeshAgent& a = MakeAgent(StreetSouth);
    // The straight line from (14, -14) to (-14, 14) runs through the middle building at the
    // origin, so the path bends at least once and has two or more legs.
    ASSERT_TRUE(a.SetDestination(Vec3(-14.0f, 0.0f, 14.0f)));
    world.Tick(Frame);
    NavDebugDraw draw;
    draw.AddAgents(nav);
    // A 12-sided circle, the velocity, and at least two path legs round the block.
    EXPECT_GE(draw.lines.size(), 12u + 1u + 2u);
}

TEST_F(NavAgents, RemainingDistanceFollowsThePathRoundCorners) {
    // Round two blocks: more corners than the crowd looks ahead to, so most of the distance lies beyond
    // the corners it keeps.
    NavMeshAgent& a = MakeAgent(Vec3(-42.0f, 0.0f, -42.0f));
    const Vec3 goal(42.0f, 0.0f, 42.0f);
    ASSERT_TRUE(a.SetDestination(goal));
    world.Tick(Frame);
    // Measured from NextPosition(), since the tick that planned the path may also have moved the
    // agent off its start.
    EXPECT_NEAR(a.RemainingDistance(), nav.CalculatePath(a.NextPosition(), goal).Length(), 0.3f);
    int checks = 0;
    // The straight line is about 119 m, or 34 s at 3.5 m/s, so 40 s leave room for the bends. The
    // last metre is left out of the comparison.
    for (int f = 0; f < 30 * 40 && a.RemainingDistance() > 1.0f; ++f) {
        world.Tick(Frame);
        if (f % 10 != 0) continue;
        const std::vector<Vec3> corners = a.PathCorners();  // the agent's own path, measured in full
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
        EXPECT_NEAR(a.RemainingDistance(), length, 0.05f) << "frame " << f;
        ++checks;
    }
    // Needs 51 comparisons, so the loop must reach at least frame 500. Without this, a remaining
    // distance that dropped too early would end the loop and pass almost unchecked.
    EXPECT_GT(checks, 50);
    EXPECT_LT(Horizontal(a.NextPosition(), goal), 1.0f);
}
