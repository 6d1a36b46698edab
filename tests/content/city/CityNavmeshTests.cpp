/*
 * Checks the way from a city layout to its navigation mesh: the key and file name taken from the
 * layout, the area volumes given to the mesh build, and the loader that looks for a file by that
 * name. The fixture's tests put a bad file in a temporary asset root and then load, while the last
 * test loads under the normal root and needs the baked mesh to be there.
 */
#include "content/city/CityGenerator.h"
#include "content/city/CityNavGeometry.h"
#include "content/city/CityNavmesh.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Content::City {
namespace {

// Points the asset root at a scratch folder for one test.
class ScratchAssets : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Engine::AssetRoot();
        // The test's name is part of the folder name, so tests of this fixture do not share files.
        dir = std::filesystem::temp_directory_path() /
              ("sc-city-nav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "city");
        Engine::SetAssetRoot(dir.string());
    }
    void TearDown() override {
        // The asset root outlives the test object, so it is put back before the folder it points
        // at is deleted.
        Engine::SetAssetRoot(saved);
        std::error_code ec;
        // With an error code, a failed delete does not throw and so cannot fail the test.
        std::filesystem::remove_all(dir, ec);
    }
    std::string saved;
    std::filesystem::path dir;
};

TEST(CityNavmeshKey, FollowsTheLayout) {
    EXPECT_EQ(NavmeshKey(DefaultCity()), NavmeshKey(GenerateCity(DefaultCitySeed)));
    EXPECT_NE(NavmeshKey(DefaultCity()), NavmeshKey(GenerateCity(DefaultCitySeed + 1)));
    CityLayout moved = GenerateCity(DefaultCitySeed);
    // The seed is unchanged here, so the key has to depend on the placed buildings and not on the
    // seed alone.
    moved.buildings[0].box.centre.x += 0.5f;
    EXPECT_NE(NavmeshKey(DefaultCity()), NavmeshKey(moved));
    EXPECT_EQ(NavmeshFileName(DefaultCity()).rfind("city-", 0), 0u);
}

TEST(CityNavGeometry, MarksRoadsAndCutsOutBuildings) {
    const CityLayout& c = DefaultCity();
    Engine::NavBuildGeometry g = BuildNavGeometry(c);
    int roads = 0, crossings = 0, cut = 0;
    for (const Engine::NavConvexVolume& v : g.volumes) {
        roads += v.area == Engine::NavAreaRoad;
        crossings += v.area == Engine::NavAreaWalkable;
        cut += v.area == Engine::NavAreaNotWalkable;
    }
    EXPECT_GT(roads, static_cast<int>(c.streets.size()));
    EXPECT_GE(crossings, 2 * static_cast<int>(c.streets.size()));  // both ends of every street
    EXPECT_GE(cut, static_cast<int>(c.buildings.size()));
    // Crossings come after the roads so they win where they meet.
    size_t lastRoad = 0, firstCrossing = g.volumes.size();
    // Areas in the order road, road, crossing give 1 and 2 and pass; road, crossing, road gives 2
    // and 1 and fails.
    for (size_t i = 0; i < g.volumes.size(); ++i) {
        if (g.volumes[i].area == Engine::NavAreaRoad) lastRoad = i;
        if (g.volumes[i].area == Engine::NavAreaWalkable) firstCrossing = std::min(firstCrossing, i);
    }
    EXPECT_LT(lastRoad, firstCrossing);
}

TEST_F(ScratchAssets, ACorruptFileOfTheRightKeyIsRejected) {
    {
        // The inner block closes the stream, so the text is on disk before the loader runs.
        std::ofstream f(dir / "city" / NavmeshFileName(DefaultCity()), std::ios::binary);
        f << "not a navmesh";
    }
    Engine::LogCapture log;
    CityNavmeshLoad load = LoadCityNavmesh(DefaultCity(), false);
    // The build's baked folder is searched after the asset folder, so the baked file may still be found.
    if (load.source == NavmeshSource::File) {
        EXPECT_NE(load.path.find("baked"), std::string::npos) << load.path;
    } else {
        EXPECT_EQ(load.mesh, nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no baked navmesh"));
    }
    // This holds in both branches: finding a good file elsewhere must not hide the damaged one.
    EXPECT_GT(log.Count(Engine::LogLevel::Error), 0) << "the corrupt file is reported";
}

TEST_F(ScratchAssets, AFileOfAnotherKeyIsNeverRead) {
    CityLayout other = GenerateCity(DefaultCitySeed + 7);
    {
        std::ofstream f(dir / "city" / NavmeshFileName(other), std::ios::binary);
        f << "stale";
    }
    Engine::LogCapture log;
    CityNavmeshLoad load = LoadCityNavmesh(DefaultCity(), false);
    EXPECT_NE(load.path, (dir / "city" / NavmeshFileName(other)).string());
    EXPECT_FALSE(log.Contains("stale"));
}

// The loader's checks refuse only damage: the build's baked city loads with no complaint, carves and
// uncarves an obstacle, and saves a file that loads again.
TEST(CityNavmeshFile, TheBakedCityLoadsCarvesAndSavesAgain) {
    Engine::LogCapture log;
    CityNavmeshLoad load = LoadCityNavmesh(DefaultCity(), false);
    ASSERT_EQ(load.source, NavmeshSource::File) << (log.Lines().empty() ? "" : log.Lines().front().text);
    ASSERT_TRUE(load.mesh);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    Engine::NavMesh& mesh = *load.mesh;
    const Engine::NavObstacleId id = mesh.AddBoxObstacle({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 1.0f}, 15.0f);
    EXPECT_TRUE(mesh.UpdateObstacles());
    // Removal, like adding, is followed by an update, and the error count below covers both.
    mesh.RemoveObstacle(id);
    mesh.UpdateObstacles();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
    auto again = Engine::NavMesh::LoadFromMemory(mesh.SaveToMemory());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TileCount(), mesh.TileCount());
}

}  // namespace
}  // namespace Content::City
