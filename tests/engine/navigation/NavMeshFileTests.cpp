// The baked-mesh file: round trip, and refusal of damaged or forged files without a crash.
#include "BlockLayout.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshImpl.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Engine;

namespace {

// Header layout of format version 1 (see NavMeshFile.cpp): magic, version, settings, grid, costs, counts.
constexpr size_t HeaderBytes = 8 + 4 + 8 + 40 + 12 + 12 + 8 + 64 + 4 + 4 + 8 + 8;
// The checksum fills the last 8 bytes of the 180-byte header, so it starts at 172. The layer count
// at 156 and the tile count at 160 are found from the header's end in the same way.
constexpr size_t ChecksumAt = HeaderBytes - 8;

// Copies instead of casting because blobs have arbitrary sizes and the offset may be unaligned.
// The value is read in the machine's byte order, and at + 4 must not pass the end.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The checksum covers only the bytes after the header. Recomputing it lets altered blobs get past
// that test, so that the checks on their content are what is exercised. The file must be at least
// HeaderBytes long, or the unsigned subtraction wraps.
void Reseal(std::vector<uint8_t>& b) {
    const uint64_t sum = NavFileChecksum(b.data() + HeaderBytes, b.size() - HeaderBytes);
    std::memcpy(b.data() + ChecksumAt, &sum, 8);
}

// Offsets of every stored blob (its data, after its size field); layers first, then polygon tiles.
struct Blobs {
    std::vector<size_t> layers, tiles;
};
// Walks the size-prefixed blobs in file order. The first size is at 180 and its data at 184; with
// a size of 100 the next size field is at 284. Counts and sizes are used as read, so pass an
// intact file.
Blobs FindBlobs(const std::vector<uint8_t>& b) {
    Blobs out;
    const uint32_t layers = U32(b, HeaderBytes - 24), tiles = U32(b, HeaderBytes - 20);
    size_t at = HeaderBytes;
    // The index alone tells the kinds apart: the first `layers` blobs are layers and the rest are
    // tiles. The blobs themselves are not inspected.
    for (uint32_t i = 0; i < layers + tiles; ++i) {
        const uint32_t size = U32(b, at);
        (i < layers ? out.layers : out.tiles).push_back(at + 4);
        at += 4 + size;
    }
    return out;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("sc_nav_") + name)).string();
}

}  // namespace

TEST(NavMeshFile, RoundTripKeepsTheMeshAndReportsProgress) {
    auto baked = TestNav::DefaultMesh();
    ASSERT_TRUE(baked);
    const std::string path = TempPath("roundtrip.navmesh");
    ASSERT_TRUE(baked->Save(path));
    std::vector<float> seen;
    auto loaded = NavMesh::Load(path, [&](float p) { seen.push_back(p); });
    // Deleted before the result is asserted, because a failing ASSERT leaves the test at once and
    // would leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(loaded->TileCount(), baked->TileCount());
    EXPECT_EQ(loaded->PolygonCount(), baked->PolygonCount());
    EXPECT_EQ(loaded->Settings().agentRadius, baked->Settings().agentRadius);
    // One route round the middle building and one across several blocks, so the comparison covers
    // pavement, road and bends.
    const Vec3 ends[][2] = {{{-8, 0.15f, 0}, {8, 0.15f, 0}}, {{14, 0, -30}, {-30, 0.15f, 25}}};
    for (const auto& e : ends) {
        const NavMeshPath a = baked->CalculatePath(e[0], e[1]), b = loaded->CalculatePath(e[0], e[1]);
        EXPECT_EQ(a.status, b.status);
        // Compared exactly, with no tolerance: the loaded mesh holds the same data and must give
        // the very same corners.
        EXPECT_EQ(a.corners, b.corners);
    }
    // Loading a saved mesh and saving it again gives the same bytes.
    EXPECT_EQ(loaded->SaveToMemory(), TestNav::DefaultMeshBytes());
}

// Each case damages its own copy of a good file in one way, so a refusal can be traced to that one
// change.
TEST(NavMeshFile, RefusesDamagedFilesWithALoggedError) {
    const std::vector<uint8_t>& good = TestNav::DefaultMeshBytes();
    // The control: if the untouched bytes did not load, the refusals below would prove nothing.
    ASSERT_TRUE(NavMesh::LoadFromMemory(good));
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut in half", [](auto& b) { b.resize(b.size() / 2); }},
        {"last byte missing", [](auto& b) { b.pop_back(); }},
        {"a byte too many", [](auto& b) { b.push_back(0); }},
        {"cut inside the header", [](auto& b) { b.resize(20); }},
        {"foreign magic", [](auto& b) { b[0] = 'X'; }},
        {"newer version", [](auto& b) { b[8] = 2; }},
        {"flipped payload bit", [](auto& b) { b[b.size() / 2] ^= 0x10; }},
        {"flipped checksum", [](auto& b) { b[ChecksumAt] ^= 1; }},
        {"bad cell size",
         [](auto& b) {
             const float v = -1.0f;
             // Writes into the settings at offset 36, inside the header. The checksum does not
             // cover the header, so the value itself has to be checked on loading.
             std::memcpy(b.data() + 20 + 16, &v, 4);
         }},
        {"no layers", [](auto& b) { std::memset(b.data() + HeaderBytes - 24, 0, 8); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // A new capture per case, so an error logged for an earlier case cannot satisfy this one's
        // count.
        LogCapture log;
        EXPECT_FALSE(NavMesh::LoadFromMemory(bytes)) << c.name;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << c.name;
    }
}

// The checksum is made to match after each change, so only the checks on counts, indices and
// ranges inside the blobs can turn these files down.
TEST(NavMeshFile, RefusesForgedTilesEvenWithAMatchingChecksum) {
    const std::vector<uint8_t>& good = TestNav::DefaultMeshBytes();
    const Blobs blobs = FindBlobs(good);
    ASSERT_FALSE(blobs.layers.empty());
    ASSERT_FALSE(blobs.tiles.empty());
    const size_t tile = blobs.tiles[blobs.tiles.size() / 2];
    dtMeshHeader header;
    std::memcpy(&header, good.data() + tile, sizeof header);
    // The cases below overwrite fields of the tile's first polygon, so there has to be one.
    ASSERT_GT(header.polyCount, 0);
    // Detour stores a tile as header, vertices, then polygons, each section padded to 4 bytes. (n
    // + 3) & ~3 rounds up: 101 becomes 104 and 104 stays. A vertex is three floats, hence 12
    // bytes.
    const size_t polys = tile + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) + ((12 * header.vertCount + 3) & ~size_t(3));
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        size_t width;
    };
    const Case cases[] = {
        {"polygon count inflated", tile + offsetof(dtMeshHeader, polyCount), 100000, 4},
        {"vertex count shrunk", tile + offsetof(dtMeshHeader, vertCount), 1, 4},
        {"polygon vertex past the vertices", polys + offsetof(dtPoly, verts), 0xFFFE, 2},
        {"neighbour past the polygons", polys + offsetof(dtPoly, neis), 0x7FFF, 2},
        {"tile outside the grid", tile + offsetof(dtMeshHeader, x), 5000, 4},
        {"no links", tile + offsetof(dtMeshHeader, maxLinkCount), 0, 4},
        {"off-mesh links claimed", tile + offsetof(dtMeshHeader, offMeshConCount), 1, 4},
        {"fewer detail meshes than polygons", tile + offsetof(dtMeshHeader, detailMeshCount), 0, 4},
        {"quantisation not a number", tile + offsetof(dtMeshHeader, bvQuantFactor), 0x7FC00000u, 4},
        {"layer wider than stored", blobs.layers[0] + offsetof(dtTileCacheLayerHeader, width), 255, 1},
        {"layer usable range past its grid", blobs.layers[0] + offsetof(dtTileCacheLayerHeader, maxx), 254, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // Copies only the first `width` bytes of a 32-bit value, which are the low ones on a
        // little-endian machine: 0xFFFE with width 2 is stored as FE FF.
        std::memcpy(bytes.data() + c.at, &c.value, c.width);
        Reseal(bytes);
        LogCapture log;
        EXPECT_FALSE(NavMesh::LoadFromMemory(bytes)) << c.name;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << c.name;
    }
}

TEST(NavMeshFile, MissingOrUnwritablePathsAreLogged) {
    LogCapture log;
    EXPECT_FALSE(NavMesh::Load(TempPath("does_not_exist.navmesh")));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    auto mesh = TestNav::DefaultMesh();
    EXPECT_FALSE(mesh->Save("/nonexistent-dir/x/mesh.navmesh"));
    // The same capture spans both failures, so 2 means that saving added exactly one error to the
    // one from loading.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Obstacle changes are queued and take effect in UpdateObstacles(), which returns true when it
// rebuilt something. Saving is possible again only after the removal has been processed too.
TEST(NavMeshFile, SavingACarvedMeshIsRefusedUntilTheObstacleIsGone) {
    auto mesh = TestNav::DefaultMesh();
    const NavObstacleId id = mesh->AddBoxObstacle(Vec3(14, 1, 0), Vec3(1, 1, 1), 0.0f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(mesh->UpdateObstacles());
    {
        LogCapture log;
        // Refusal shows as an empty buffer plus one logged error, so callers must check for empty
        // before writing the bytes anywhere.
        EXPECT_TRUE(mesh->SaveToMemory().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    mesh->RemoveObstacle(id);
    EXPECT_TRUE(mesh->UpdateObstacles());
    EXPECT_FALSE(mesh->UpdateObstacles());  // nothing left to rebuild
    const std::vector<uint8_t> again = mesh->SaveToMemory();
    // Only the size is compared with the fresh bake, not the bytes; the reload and the polygon
    // count below check that the content is usable.
    EXPECT_EQ(again.size(), TestNav::DefaultMeshBytes().size());
    auto reloaded = NavMesh::LoadFromMemory(again);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->PolygonCount(), mesh->PolygonCount());
}

TEST(NavMeshFile, LoadOrBakeReusesAFreshFileAndRebakesAStaleOne) {
    const std::string path = TempPath("cached.navmesh");
    // The file name is fixed, so a file left by an interrupted run would turn the first call into
    // a load instead of a bake.
    std::remove(path.c_str());
    TestNav::BlockLayout layout;
    // Two blocks are enough here and keep the test quick, since it bakes three times: for the
    // missing, the stale and the damaged file.
    layout.blocksX = 2;
    layout.blocksZ = 1;
    const NavBuildGeometry geometry = layout.Build();
    // Missing: baked and written.
    auto first = NavMesh::LoadOrBake(path, geometry);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->SourceHash(), NavSourceHash(geometry, {}));
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto written = std::filesystem::last_write_time(path);

    // Fresh: loaded, the file is left alone.
    auto second = NavMesh::LoadOrBake(path, geometry);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->PolygonCount(), first->PolygonCount());
    // An unchanged write time is the evidence that the second call loaded the file; a new bake
    // would have written it again.
    EXPECT_EQ(std::filesystem::last_write_time(path), written);

    // Other geometry or settings: baked again.
    NavBakeSettings wider;
    wider.agentRadius = 0.5f;
    EXPECT_NE(NavSourceHash(geometry, wider), NavSourceHash(geometry, {}));
    auto third = NavMesh::LoadOrBake(path, geometry, wider);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Settings().agentRadius, 0.5f);
    // Reads the file itself to show that the new bake replaced the stale one on disk and did not
    // just return a new mesh.
    EXPECT_EQ(NavMesh::Load(path)->SourceHash(), NavSourceHash(geometry, wider));

    // Damaged: logged, baked again, and the file is good afterwards.
    {
        // Opened for reading and writing so that the rest of the file survives; output mode alone
        // would truncate it. The inner scope closes the stream before the file is loaded.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        // Offset 300 lies past the 180-byte header, in the part that the checksum covers.
        f.seekp(300);
        f.put('\x5a');
    }
    {
        LogCapture log;
        ASSERT_TRUE(NavMesh::LoadOrBake(path, geometry, wider));
        EXPECT_GE(log.Count(LogLevel::Error), 1);
    }
    EXPECT_TRUE(NavMesh::Load(path));
    std::remove(path.c_str());
}

TEST(NavMeshFile, RandomlyForgedFilesNeverCrashLoadingOrQueries) {
    // Bytes changed inside the stored blobs with the checksum made to match: each file is refused or,
    // when every check passes, loads and answers queries. Run under the sanitizers this is the proof.
    const std::vector<uint8_t>& good = TestNav::DefaultMeshBytes();
    // A fixed start value makes all 100 rounds repeatable. It must not be 0, because the shifts
    // and xors below would then yield 0 for ever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int loaded = 0;
    for (int round = 0; round < 100; ++round) {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int k = 0; k < flips; ++k) {
            // Only bytes after the header are touched, so counts and settings stay intact and the
            // damage lands in blob sizes or blob data.
            const size_t at = HeaderBytes + next() % (bytes.size() - HeaderBytes);
            bytes[at] ^= static_cast<uint8_t>(1u << (next() % 8));
        }
        Reseal(bytes);
        LogCapture log;
        auto mesh = NavMesh::LoadFromMemory(bytes);
        // A refusal is a valid outcome. Only meshes that passed every check go on to the queries.
        if (!mesh) continue;
        ++loaded;
        mesh->SamplePosition(Vec3(0.0f, 1.0f, 0.0f), 8.0f);
        mesh->CalculatePath(Vec3(-42.0f, 0.0f, -42.0f), Vec3(42.0f, 0.0f, 42.0f));
        mesh->Raycast(Vec3(-9.0f, 0.15f, 0.0f), Vec3(9.0f, 0.15f, 0.0f));
        // Obstacles use the stored layers, which the queries above do not need, so a changed layer
        // is put to work here as well.
        mesh->AddBoxObstacle(Vec3(14.0f, 1.0f, 0.0f), Vec3(2.0f, 1.0f, 2.0f), 30.0f);
        mesh->UpdateObstacles();
    }
    // If every file were refused, the query calls above would never have run and the test would
    // show nothing about them.
    EXPECT_GT(loaded, 0) << "some changes (heights, areas) are harmless and must still load";
}
