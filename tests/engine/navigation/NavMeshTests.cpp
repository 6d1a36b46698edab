// Bake and queries on the generated block layout. Blocks of the 3x3 layout are centred at x, z in
// {-28, 0, 28}; each has a 12 m building at its centre; roads run at x (and z) in [-18,-10] and [10,18].
#include "BlockLayout.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace {

// Ignores height, because results lie on the mesh surface and the points given to the queries need
// not.
float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The building is 12 m wide, so its walls are at 6 m. The comparison is strict and a point exactly
// on a wall counts as outside. Height is ignored, so a point on the roof counts as inside.
bool InsideCentralBuilding(const Vec3& p) { return std::abs(p.x) < 6.0f && std::abs(p.z) < 6.0f; }

// Metres of the path that lie on the road, measured in 0.25 m steps.
float RoadLength(const NavMesh& mesh, const NavMeshPath& path) {
    float road = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1], b = path.corners[i];
        const float len = glm::length(b - a);
        // A leg of 1.1 m gives 4 steps of 0.275 m. The minimum of 1 keeps legs shorter than 0.25 m
        // in the sum and avoids dividing by zero.
        const int steps = std::max(1, static_cast<int>(len / 0.25f));
        for (int s = 0; s < steps; ++s) {
            // Samples the middle of each step, at 0.125, 0.375, 0.625 and 0.875 for 4 steps, so no
            // sample falls on a corner where road and pavement may meet.
            const Vec3 p = a + (b - a) * ((s + 0.5f) / steps);
            const NavMeshHit h = mesh.SamplePosition(p, 0.5f);
            // Adds the step's share of the leg, not a fixed 0.25 m, so a leg wholly on the road
            // adds up to exactly its length.
            if (h.hit && h.area == NavAreaRoad) road += len / steps;
        }
    }
    return road;
}

class NavMeshQueries : public ::testing::Test {
protected:
    // Created anew for each test and owned by it, so a test may change its mesh without affecting
    // the next.
    std::unique_ptr<NavMesh> mesh = TestNav::DefaultMesh();
};

}  // namespace

TEST(NavMeshBake, ReportsProgressUpToOne) {
    TestNav::BlockLayout layout;
    layout.blocksX = 2;
    layout.blocksZ = 1;
    std::vector<float> seen;
    auto mesh = NavMesh::Bake(layout.Build(), {}, [&](float p) { seen.push_back(p); });
    ASSERT_TRUE(mesh);
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GE(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // With several tiles, the progress values above come from a bake that has more than one piece
    // of work to report.
    EXPECT_GT(mesh->TileCount(), 1);
}

TEST(NavMeshBake, IsTheSameEveryTime) {
    // Tiles are voxelised on worker threads; the result must not depend on their timing.
    const NavBuildGeometry g = TestNav::BlockLayout{}.Build();
    const std::vector<uint8_t> again = NavMesh::Bake(g)->SaveToMemory();
    EXPECT_EQ(again, TestNav::DefaultMeshBytes());
}

// Each case starts from a valid quad, or from nothing, and breaks one thing, so a mesh coming back
// means that this particular check did not work.
TEST(NavMeshBake, RejectsBadInputWithALoggedError) {
    struct Case {
        const char* name;
        NavBuildGeometry geometry;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    {
        NavBuildGeometry g;
        g.AddQuad(0, 0, 10, 10, 0);
        g.indices[4] = 99;
        cases.push_back({"index past the vertices", g});
    }
    {
        NavBuildGeometry g;
        g.AddQuad(0, 0, 10, 10, 0);
        // Areas go by triangle, so one extra entry makes the two lists disagree even though the
        // geometry itself is fine.
        g.triangleAreas.push_back(0);
        cases.push_back({"area count differs", g});
    }
    {
        NavBuildGeometry g;
        g.AddQuad(0, 0, 10, 10, 0);
        g.vertices[0].y = std::numeric_limits<float>::quiet_NaN();
        cases.push_back({"not a number", g});
    }
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(NavMesh::Bake(c.geometry)) << c.name;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << c.name;
    }
}

TEST(NavMeshBake, FootprintMarksKeepRoofsAndInteriorsOffTheMesh) {
    // The unmarked round is the control: it shows that roof and ground floor would carry mesh
    // without the marks, so their absence in the other round is due to the marks.
    for (bool marked : {false, true}) {
        TestNav::BlockLayout layout;
        layout.blocksX = layout.blocksZ = 1;
        layout.markFootprints = marked;
        auto mesh = NavMesh::Bake(layout.Build());
        ASSERT_TRUE(mesh);
        const Vec3 c = layout.BlockCenter(0, 0);
        const NavMeshHit roof = mesh->SamplePosition(c + Vec3(0, layout.buildingHeight, 0), 1.0f);
        const NavMeshHit floor = mesh->SamplePosition(c, 1.0f);
        EXPECT_EQ(roof.hit, !marked) << "marked " << marked;
        EXPECT_EQ(floor.hit, !marked) << "marked " << marked;
        // The pavement round the building is there either way.
        EXPECT_TRUE(mesh->SamplePosition(c + Vec3(8, 0, 0), 0.5f).hit);
    }
}

TEST_F(NavMeshQueries, PathGoesAroundTheBuilding) {
    const Vec3 west(-8.0f, 0.15f, 0.0f), east(8.0f, 0.15f, 0.0f);
    const NavMeshPath path = mesh->CalculatePath(west, east);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, end and at least one bend; two corners would mean a straight line through the
    // building.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(Horizontal(path.corners.front(), west), 0.0f, 0.3f);
    EXPECT_NEAR(Horizontal(path.corners.back(), east), 0.0f, 0.3f);
    // Even hugging the building corners at (-6, 6) and (6, 6), the way is about 6.3 + 12 + 6.3 =
    // 24.6 m.
    EXPECT_GT(path.Length(), 22.0f);  // straight through would be 16 m
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (int s = 0; s <= 20; ++s) {
            // Checks 21 points on each leg, both ends included, because corners outside the
            // building do not rule out a leg that cuts through it.
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], s / 20.0f);
            EXPECT_FALSE(InsideCentralBuilding(p)) << p.x << "," << p.z;
        }
}

TEST_F(NavMeshQueries, PointInsideABuildingSamplesToThePavementOutside) {
    // The point is 5 m from the east wall at x = 6, its nearest, so a reach of 8 m gets to the
    // pavement.
    const NavMeshHit h = mesh->SamplePosition(Vec3(1.0f, 1.0f, 0.5f), 8.0f);
    ASSERT_TRUE(h.hit);
    EXPECT_EQ(h.area, NavAreaWalkable);
    // The larger of |x| and |z| is 6 on every wall of the square building, so one number measures
    // the clearance whichever side the result lands on.
    EXPECT_GE(std::max(std::abs(h.position.x), std::abs(h.position.z)), 6.2f);  // off the wall by the radius
    EXPECT_LE(std::max(std::abs(h.position.x), std::abs(h.position.z)), 7.0f);  // nearest, not any pavement
    EXPECT_NEAR(h.position.y, 0.15f, 0.25f);
    // The reported distance includes the height difference; it is not the horizontal one.
    EXPECT_NEAR(h.distance, glm::length(h.position - Vec3(1.0f, 1.0f, 0.5f)), 1e-3f);
    // Too far to reach the pavement from the middle.
    EXPECT_FALSE(mesh->SamplePosition(Vec3(0.0f, 1.0f, 0.0f), 4.0f).hit);
}

TEST_F(NavMeshQueries, WideSamplesFindTheSameNearestPointAsAnyOther) {
    // A wide search must not settle for a farther point than a tight one finds.
    const Vec3 points[] = {{0, 1, 0}, {0, 30, 0}, {60, 0, 60}, {-3, 5, 2}, {28, 0.5f, -27}};
    for (const Vec3& p : points) {
        const NavMeshHit tight = mesh->SamplePosition(p, 40.0f);
        const NavMeshHit wide = mesh->SamplePosition(p, 150.0f);
        ASSERT_TRUE(wide.hit);
        // The 40 m search may find nothing for a point, and then only the wide result is checked.
        if (tight.hit) {
            EXPECT_NEAR(wide.distance, tight.distance, 1e-4f) << p.x << "," << p.y << "," << p.z;
        }
        // Searching again with 90 % of the distance found must fail; a hit would mean the wide
        // search had passed over a nearer point.
        EXPECT_FALSE(mesh->SamplePosition(p, wide.distance * 0.9f).hit) << "nothing nearer";
    }
}

TEST_F(NavMeshQueries, AreaMaskSelectsWhereASampleMayLand) {
    const Vec3 road(14.0f, 0.0f, 0.0f), pavement(-8.0f, 0.15f, 0.0f);
    struct Case {
        const char* name;
        Vec3 at;
        uint32_t mask;
        bool hit;
        int area;
    };
    const Case cases[] = {
        {"mask 0 allows no area", road, 0u, false, -1},
        {"mask 0 on pavement", pavement, 0u, false, -1},
        {"all areas on the road", road, NavAllAreas, true, NavAreaRoad},
        {"pavement only from the road", road, NavAreaBit(NavAreaWalkable), true, NavAreaWalkable},
        {"road only from the pavement", pavement, NavAreaBit(NavAreaRoad), true, NavAreaRoad},
        {"an area nothing carries", road, NavAreaBit(7), false, -1},
    };
    for (const Case& c : cases) {
        // 5 m is enough to change area in both directions: from x = 14 the kerbs at 10 and 18 are
        // 4 m away, and from x = -8 the road begins 2 m away at -10.
        const NavMeshHit h = mesh->SamplePosition(c.at, 5.0f, c.mask);
        EXPECT_EQ(h.hit, c.hit) << c.name;
        EXPECT_EQ(h.area, c.area) << c.name;
        if (!c.hit) {
            // A miss has infinite distance and area -1, so code that compares distances never
            // takes it for the nearest result.
            EXPECT_TRUE(std::isinf(h.distance)) << c.name;
        }
    }
}

TEST_F(NavMeshQueries, MaskZeroFindsNothingAnywhere) {
    Random random(3);
    const Vec3 a(14.0f, 0.0f, -14.0f), b(14.0f, 0.0f, 14.0f);
    EXPECT_EQ(mesh->CalculatePath(a, b, 0u).status, NavPathStatus::Invalid);
    EXPECT_FALSE(mesh->RandomPointNear(a, 5.0f, random, 0u).hit);
    const NavMeshHit ray = mesh->Raycast(a, b, 0u);
    // For a ray, hit means blocked. With no area allowed it is stopped at its start, so this is
    // true with distance 0 where the samples above report false.
    EXPECT_TRUE(ray.hit);
    EXPECT_FLOAT_EQ(ray.distance, 0.0f);
}

TEST_F(NavMeshQueries, PavementOnlyPathCannotCrossTheRoad) {
    const Vec3 a(-8.0f, 0.15f, 0.0f), b(20.0f, 0.15f, 0.0f);
    // The control: with all areas allowed the same two points connect, so the partial result below
    // comes from the mask alone.
    EXPECT_EQ(mesh->CalculatePath(a, b, NavAllAreas).status, NavPathStatus::Complete);
    const NavMeshPath pav = mesh->CalculatePath(a, b, NavAreaBit(NavAreaWalkable));
    EXPECT_EQ(pav.status, NavPathStatus::Partial);
    ASSERT_FALSE(pav.corners.empty());
    EXPECT_LE(pav.corners.back().x, 10.01f);  // ends at its own block's kerb
}

TEST_F(NavMeshQueries, RoadCostKeepsPathsOnThePavement) {
    // From one crossing to the next along a street: at cost 5 the pavement beside it is the better way.
    const Vec3 a(14.0f, 0.0f, -14.0f), b(14.0f, 0.0f, 14.0f);
    NavAreaCosts flat;
    // Cost 1 makes the road no dearer than the pavement, so the cheapest route is also the
    // shortest: 28 m with only a start and an end corner.
    flat.cost[NavAreaRoad] = 1.0f;
    const NavMeshPath cheap = mesh->CalculatePath(a, b, NavAllAreas, &flat);
    const NavMeshPath dear = mesh->CalculatePath(a, b);  // road costs 5
    ASSERT_EQ(cheap.status, NavPathStatus::Complete);
    ASSERT_EQ(dear.status, NavPathStatus::Complete);
    EXPECT_NEAR(cheap.Length(), 28.0f, 0.1f);
    EXPECT_EQ(cheap.corners.size(), 2u);
    // Costs choose polygons, and the path is then pulled tight through them: the dear path bends out to
    // the kerb (x 10 or 18) and spends less of its length on the road.
    bool reachesKerb = false;
    // The kerbs are 4 m either side of x = 14; 3.9 allows a little for rounding. Either side will
    // do.
    for (const Vec3& c : dear.corners) reachesKerb = reachesKerb || std::abs(c.x - 14.0f) >= 3.9f;
    EXPECT_TRUE(reachesKerb);
    const float cheapRoad = RoadLength(*mesh, cheap), dearRoad = RoadLength(*mesh, dear);
    EXPECT_GT(cheapRoad, 27.0f);
    EXPECT_LT(dearRoad, cheapRoad - 3.0f);
    EXPECT_GT(dear.Length(), cheap.Length());
}

TEST_F(NavMeshQueries, RaycastStopsAtTheBuildingAndRunsFreeAlongTheRoad) {
    const NavMeshHit blocked = mesh->Raycast(Vec3(-9.0f, 0.15f, 0.0f), Vec3(9.0f, 0.15f, 0.0f));
    ASSERT_TRUE(blocked.hit);
    // The wall is at x = -6 and the mesh ends about 0.4 m before it. From x = -9 that makes 2.6 m
    // of free travel.
    EXPECT_NEAR(blocked.position.x, -6.4f, 0.3f);
    EXPECT_NEAR(blocked.distance, 2.6f, 0.3f);
    // The normal points back towards where the ray came from, here west.
    EXPECT_LT(blocked.normal.x, -0.9f);

    const Vec3 end(14.0f, 0.0f, 30.0f);
    const NavMeshHit free = mesh->Raycast(Vec3(14.0f, 0.0f, -30.0f), end);
    EXPECT_FALSE(free.hit);
    // An unblocked ray reports its end point as the position and the full length, 30 - (-30) = 60
    // m, as the distance.
    EXPECT_NEAR(Horizontal(free.position, end), 0.0f, 1e-3f);
    EXPECT_NEAR(free.distance, 60.0f, 0.01f);
}

TEST_F(NavMeshQueries, RandomPointsStayNearAndRepeatForASeed) {
    const Vec3 center(14.0f, 0.0f, 0.0f);
    // Two generators with one seed, each used once per pass, so they stay in step and every pair
    // of points has to be identical.
    Random r1(42), r2(42);
    for (int i = 0; i < 40; ++i) {
        const NavMeshHit a = mesh->RandomPointNear(center, 5.0f, r1);
        const NavMeshHit b = mesh->RandomPointNear(center, 5.0f, r2);
        ASSERT_TRUE(a.hit);
        EXPECT_LE(Horizontal(a.position, center), 5.0f + 1e-3f);
        // A very small reach proves that the point lies on the mesh itself and not merely near it.
        EXPECT_TRUE(mesh->SamplePosition(a.position, 0.05f).hit);
        EXPECT_EQ(a.position, b.position);
    }
    EXPECT_FALSE(mesh->RandomPointNear(Vec3(300.0f, 0.0f, 300.0f), 5.0f, r1).hit);
}

TEST_F(NavMeshQueries, DefaultCostsMakeTheRoadDear) {
    for (int a = 0; a < NavMaxAreas; ++a)
        EXPECT_FLOAT_EQ(mesh->DefaultCosts().cost[a], a == NavAreaRoad ? 5.0f : 1.0f) << a;
    LogCapture log;
    // Valid areas run from 0 to NavMaxAreas - 1, so this is the first index out of range. It is
    // answered with a warning, not an error.
    mesh->SetDefaultAreaCost(NavMaxAreas, 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(NavMeshQueries, DebugDrawShowsBothAreasAndTheEdges) {
    NavDebugDraw draw;
    draw.AddMesh(*mesh);
    ASSERT_FALSE(draw.triangles.empty());
    EXPECT_FALSE(draw.lines.empty());
    int pavement = 0, road = 0;
    for (const auto& t : draw.triangles) {
        // Triangles carry no area number, so the colour is used to tell which area each was drawn
        // for.
        if (t.color == NavDebugDraw::AreaColor(NavAreaWalkable)) ++pavement;
        else if (t.color == NavDebugDraw::AreaColor(NavAreaRoad)) ++road;
        else ADD_FAILURE() << "a triangle of another area";
        // Tests the centre of each triangle, since its corners may lie right at the edge of the
        // hole round the building.
        EXPECT_FALSE(InsideCentralBuilding((t.a + t.b + t.c) / 3.0f));
    }
    EXPECT_GT(pavement, 0);
    EXPECT_GT(road, 0);
    const size_t before = draw.lines.size();
    draw.AddPath(mesh->CalculatePath(Vec3(-8, 0.15f, 0), Vec3(8, 0.15f, 0)));
    // AddPath() appends to the lines already there. The way round the building has at least three
    // corners, which gives two or more new lines.
    EXPECT_GE(draw.lines.size(), before + 2);
}

// A search "anywhere" (an endless or huge distance) answers the nearest point like a search that just
// covers the mesh, and one from far outside the mesh finds nothing, instead of walking endless tiles.
TEST_F(NavMeshQueries, SamplesWithEndlessDistancesAnswer) {
    const Vec3 onStreet(14.0f, 0.0f, 0.0f);
    // A reach of 500 m covers the whole layout, so its answer is the reference for the endless
    // searches.
    const NavMeshHit wide = mesh->SamplePosition(onStreet + Vec3(0.0f, 3.0f, 0.0f), 500.0f);
    ASSERT_TRUE(wide.hit);
    // Squaring any of these, or computing a tile range from them, goes beyond what a float or an
    // int can hold, so they test the limits of the search and not just a large radius.
    for (float d : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), 1e30f}) {
        SCOPED_TRACE(d);
        const NavMeshHit h = mesh->SamplePosition(onStreet + Vec3(0.0f, 3.0f, 0.0f), d);
        ASSERT_TRUE(h.hit);
        EXPECT_NEAR(glm::length(h.position - wide.position), 0.0f, 1e-3f);
    }
    EXPECT_FALSE(mesh->SamplePosition(Vec3(1e7f, 0.0f, 0.0f), 100.0f).hit);
    // Every comparison with NaN is false, so such a position can slip through range checks; the
    // required answer is simply no hit.
    EXPECT_FALSE(mesh->SamplePosition(Vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f), 5.0f).hit);
    // The same far point as above, now with endless reach, has to find the mesh: distance alone is
    // no reason for a miss.
    EXPECT_TRUE(mesh->SamplePosition(Vec3(1e7f, 0.0f, 0.0f), std::numeric_limits<float>::infinity()).hit);
}
