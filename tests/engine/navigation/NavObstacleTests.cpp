// Obstacles: carving through the tile cache and standing ones the crowd steers around.
#include "BlockLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshImpl.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 30.0f;

float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The street between block columns 1 and 2 (x in [10, 18]); between the buildings beside it the gap
// is x in [6, 22].
const Vec3 StreetSouth(14.0f, 0.0f, -14.0f);
const Vec3 StreetNorth(14.0f, 0.0f, 14.0f);

class NavObstacles : public ::testing::Test {
protected:
    NavObstacles() : nav(world.GetOrAddSystem<NavigationWorld>()) { nav.SetNavMesh(TestNav::DefaultMesh()); }

    NavMeshObstacle& MakeObstacle(const Vec3& at, const Vec3& size, bool carving, float yaw = 0.0f) {
        GameObject& o = world.CreateObject("obstacle");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
        NavMeshObstacle& ob = o.AddComponent<NavMeshObstacle>();
        ob.size = size;
        ob.carving = carving;
        ob.carveOnlyStationary = false;  // carve at once; the stationary rule has its own test
        world.FlushCreations();
        return ob;
    }
    float StreetLength() const { return nav.CalculatePath(StreetSouth, StreetNorth).Length(); }
    uint32_t Revision() const { return nav.GetNavMesh()->Impl().revision; }

    World world;
    NavigationWorld& nav;
};

}  // namespace

TEST_F(NavObstacles, CarvingAcrossTheStreetDetoursAndRemovingItRestoresThePath) {
    const float open = StreetLength();
    ASSERT_LT(open, 31.0f);
    NavMeshObstacle& block = MakeObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(18.0f, 3.0f, 2.0f), true);
    EXPECT_NEAR(StreetLength(), open, 0.01f) << "carving waits for the navigation update";
    world.Tick(Frame);
    EXPECT_TRUE(block.IsCarved());
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 1);
    const NavMeshPath detour = nav.CalculatePath(StreetSouth, StreetNorth);
    EXPECT_EQ(detour.status, NavPathStatus::Complete);
    EXPECT_GT(detour.Length(), open + 20.0f);  // round a whole block
    EXPECT_FALSE(nav.SamplePosition(Vec3(14.0f, 0.0f, 0.0f), 0.5f).hit);

    world.Destroy(&block.Owner());
    world.Tick(Frame);  // the destroy happens at the end of this frame
    world.Tick(Frame);  // and the mesh is rebuilt in the next navigation update
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 0);
    EXPECT_NEAR(StreetLength(), open, 0.01f);
}

TEST_F(NavObstacles, ABoxTurnedAlongTheStreetLeavesItOpen) {
    const float open = StreetLength();
    // The same box turned 90 degrees lies along the street instead of across it.
    MakeObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(18.0f, 3.0f, 2.0f), true, 90.0f);
    world.Tick(Frame);
    EXPECT_LT(StreetLength(), open + 3.0f);
    EXPECT_FALSE(nav.SamplePosition(Vec3(14.0f, 0.0f, 6.0f), 0.3f).hit);  // inside the turned box
    EXPECT_TRUE(nav.SamplePosition(Vec3(11.0f, 0.0f, 0.0f), 0.3f).hit);
}

TEST_F(NavObstacles, AWalkingAgentIsReplannedRoundANewCarving) {
    GameObject& o = world.CreateObject("agent");
    o.GetTransform().SetPosition(StreetSouth);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    world.FlushCreations();
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    for (int f = 0; f < 15; ++f) world.Tick(Frame);
    const float before = a.RemainingDistance();
    MakeObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(18.0f, 3.0f, 2.0f), true);
    world.Tick(Frame);
    EXPECT_FALSE(a.PathPending());
    EXPECT_TRUE(a.HasPath());
    EXPECT_GT(a.RemainingDistance(), before + 20.0f);
    for (int f = 0; f < 30 * 40; ++f) {
        world.Tick(Frame);
        const Vec3 p = a.NextPosition();
        ASSERT_FALSE(std::abs(p.x - 14.0f) < 9.0f && std::abs(p.z) < 1.0f) << "walked into the box";
    }
    EXPECT_LT(Horizontal(a.NextPosition(), StreetNorth), 0.5f);
}

TEST_F(NavObstacles, ACarvingIsRedoneOnlyWhenItMovesPastTheThreshold) {
    NavMeshObstacle& ob = MakeObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f), true);
    world.Tick(Frame);
    const uint32_t carved = Revision();
    Transform& t = ob.GetTransform();
    t.SetPosition(t.Position() + Vec3(0.05f, 0.0f, 0.0f));  // below the 0.1 m threshold
    world.Tick(Frame);
    EXPECT_EQ(Revision(), carved);
    t.SetPosition(t.Position() + Vec3(0.1f, 0.0f, 0.0f));  // 0.15 m from where it was carved
    world.Tick(Frame);
    EXPECT_GT(Revision(), carved);
    const uint32_t moved = Revision();
    t.SetEulerAngles(Vec3(0.0f, 1.0f, 0.0f));  // below 2 degrees
    world.Tick(Frame);
    EXPECT_EQ(Revision(), moved);
    t.SetEulerAngles(Vec3(0.0f, 10.0f, 0.0f));
    world.Tick(Frame);
    EXPECT_GT(Revision(), moved);
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 1);
}

TEST_F(NavObstacles, SwitchingCarvingOffGivesTheMeshBack) {
    NavMeshObstacle& ob = MakeObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f), true);
    world.Tick(Frame);
    EXPECT_FALSE(nav.SamplePosition(Vec3(14.0f, 0.0f, 0.0f), 0.3f).hit);
    ob.carving = false;
    world.Tick(Frame);
    EXPECT_FALSE(ob.IsCarved());
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 0);
    EXPECT_TRUE(nav.SamplePosition(Vec3(14.0f, 0.0f, 0.0f), 0.3f).hit);
    ob.SetEnabled(false);
    world.Tick(Frame);
    ob.carving = true;
    world.Tick(Frame);
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 0) << "a disabled obstacle carves nothing";
}

TEST_F(NavObstacles, AgentsSteerAroundAStandingObstacle) {
    for (bool withObstacle : {false, true}) {
        World w;
        NavigationWorld& n = w.GetOrAddSystem<NavigationWorld>();
        n.SetNavMesh(TestNav::DefaultMesh());
        if (withObstacle) {
            GameObject& o = w.CreateObject("post");
            o.GetTransform().SetPosition(Vec3(14.0f, 0.0f, 0.0f));
            NavMeshObstacle& ob = o.AddComponent<NavMeshObstacle>();
            ob.shape = NavObstacleShape::Capsule;
            ob.radius = 0.5f;
        }
        GameObject& ao = w.CreateObject("agent");
        ao.GetTransform().SetPosition(StreetSouth);
        NavMeshAgent& a = ao.AddComponent<NavMeshAgent>();
        a.SetAreaCost(NavAreaRoad, 1.0f);  // straight down the middle of the road
        w.FlushCreations();
        ASSERT_TRUE(a.SetDestination(StreetNorth));
        float closest = 1e9f;
        for (int f = 0; f < 30 * 12; ++f) {
            w.Tick(Frame);
            closest = std::min(closest, Horizontal(a.NextPosition(), Vec3(14.0f, 0.0f, 0.0f)));
        }
        if (withObstacle) {
            EXPECT_GT(closest, 0.5f + a.radius - 0.1f);
            // The mesh itself is not cut: the planned path still runs straight.
            EXPECT_NEAR(n.CalculatePath(StreetSouth, StreetNorth).Length(),
                        TestNav::DefaultMesh()->CalculatePath(StreetSouth, StreetNorth).Length(), 0.01f);
        } else {
            EXPECT_LT(closest, 0.2f);
        }
        EXPECT_LT(Horizontal(a.NextPosition(), StreetNorth), 0.5f) << "obstacle " << withObstacle;
    }
}

TEST_F(NavObstacles, AnAgentIgnoresTheObstacleOnItsOwnObject) {
    // The hero carries both; only one of them is on at a time, but both on must not stall the agent.
    GameObject& o = world.CreateObject("hero");
    o.GetTransform().SetPosition(StreetSouth);
    NavMeshObstacle& ob = o.AddComponent<NavMeshObstacle>();
    ob.shape = NavObstacleShape::Capsule;
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    world.FlushCreations();
    ASSERT_TRUE(a.SetDestination(StreetNorth));
    for (int f = 0; f < 30 * 12; ++f) world.Tick(Frame);
    EXPECT_LT(Horizontal(a.NextPosition(), StreetNorth), 0.5f);
    // With the agent off, the obstacle stands in the crowd for others again.
    a.SetEnabled(false);
    world.Tick(Frame);
    GameObject& other = world.CreateObject("walker");
    other.GetTransform().SetPosition(StreetSouth);
    NavMeshAgent& b = other.AddComponent<NavMeshAgent>();
    b.SetAreaCost(NavAreaRoad, 1.0f);
    world.FlushCreations();
    ASSERT_TRUE(b.SetDestination(StreetNorth + Vec3(0.0f, 0.0f, 4.0f)));
    float closest = 1e9f;
    for (int f = 0; f < 30 * 12; ++f) {
        world.Tick(Frame);
        closest = std::min(closest, Horizontal(b.NextPosition(), o.GetTransform().Position()));
    }
    EXPECT_GT(closest, ob.radius + b.radius - 0.1f);
}

TEST_F(NavObstacles, DebugDrawOutlinesEachObstacle) {
    MakeObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(4.0f, 2.0f, 2.0f), true);
    MakeObstacle(Vec3(14.0f, 1.0f, 8.0f), Vec3(2.0f, 2.0f, 2.0f), false, 45.0f);
    world.Tick(Frame);
    NavDebugDraw draw;
    draw.AddObstacles(nav);
    ASSERT_EQ(draw.lines.size(), 8u);
    EXPECT_NE(draw.lines[0].color, draw.lines[4].color);
    EXPECT_NEAR(glm::length(draw.lines[0].b - draw.lines[0].a), 4.0f, 1e-4f);  // the carving box's long side
    EXPECT_NEAR(draw.lines[0].a.y, 0.0f + draw.lift, 1e-4f);                   // drawn at its base
}

TEST_F(NavObstacles, OnlyAStationaryObstacleCarvesByDefault) {
    GameObject& car = world.CreateObject("car");
    car.GetTransform().SetPosition(Vec3(14.0f, 1.05f, -10.0f));  // on its wheels, 0.3 m clear of the road
    NavMeshObstacle& ob = car.AddComponent<NavMeshObstacle>();
    ob.size = Vec3(2.0f, 1.5f, 4.5f);
    ob.carving = true;
    world.FlushCreations();
    // Driving 0.3 m a frame: never stationary, so it only stands in the crowd.
    for (int f = 0; f < 30; ++f) {
        car.GetTransform().SetPosition(car.GetTransform().Position() + Vec3(0.0f, 0.0f, 0.3f));
        world.Tick(Frame);
        ASSERT_FALSE(ob.IsCarved()) << "frame " << f;
    }
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 0);
    // Parked: carves once it has stood still for 0.5 s, not before.
    const uint32_t before = Revision();
    for (int f = 0; f < 14; ++f) world.Tick(Frame);  // 0.47 s
    EXPECT_FALSE(ob.IsCarved());
    EXPECT_EQ(Revision(), before);
    world.Tick(Frame);
    world.Tick(Frame);  // 0.53 s
    EXPECT_TRUE(ob.IsCarved());
    EXPECT_FALSE(nav.SamplePosition(car.GetTransform().Position() - Vec3(0.0f, 1.05f, 0.0f), 0.3f).hit);
    // Driving off again takes the carving away at once.
    car.GetTransform().SetPosition(car.GetTransform().Position() + Vec3(0.0f, 0.0f, 0.3f));
    world.Tick(Frame);
    EXPECT_FALSE(ob.IsCarved());
    EXPECT_EQ(nav.GetNavMesh()->ObstacleCount(), 0);
}

TEST_F(NavObstacles, FloorIsCarvedOnlyWhereAnAgentCouldNotPassUnder) {
    struct Case {
        float bottom;  // metres above the road
        bool carved;
    };
    const Case cases[] = {{-0.5f, true}, {0.3f, true}, {1.8f, true}, {2.3f, false}, {5.0f, false}};
    for (const Case& c : cases) {
        NavMeshObstacle& ob = MakeObstacle(Vec3(14.0f, c.bottom + 0.5f, 0.0f), Vec3(2.0f, 1.0f, 2.0f), true);
        world.Tick(Frame);
        EXPECT_EQ(!nav.SamplePosition(Vec3(14.0f, 0.0f, 0.0f), 0.3f).hit, c.carved) << "bottom " << c.bottom;
        world.DestroyImmediate(&ob.Owner());
        world.Tick(Frame);
    }
}
