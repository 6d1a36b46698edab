// The baked navigation-mesh file under damaged input: a small mesh is baked, saved, then damaged byte by
// byte. Half the cases also get their checksum recomputed, as a deliberate forger would, so the damage
// reaches the tile checks behind it. Every file is refused (null, logged) or gives a mesh that answers
// queries.
#include "Mutator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshImpl.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Format version 1: magic, version, source hash, settings, grid, costs, counts, payload size, checksum.
constexpr size_t HeaderBytes = 8 + 4 + 8 + 40 + 12 + 12 + 8 + 64 + 4 + 4 + 8 + 8;

// A 24 m square with a box in the middle, in small tiles so the file holds several of each blob.
const std::vector<uint8_t>& SampleBytes() {
    static const std::vector<uint8_t> bytes = [] {
        NavBuildGeometry g;
        g.AddQuad(-12.0f, -12.0f, 12.0f, 12.0f, 0.0f, 0);
        g.AddQuad(-12.0f, 6.0f, 12.0f, 12.0f, 0.1f, 3);
        g.AddBox({-2.0f, 0.0f, -2.0f}, {2.0f, 3.0f, 2.0f});
        g.MarkFootprint({-2.0f, 0.0f, -2.0f}, {2.0f, 3.0f, 2.0f});
        NavBakeSettings s;
        s.cellSize = 0.3f;
        s.tileSize = 32;
        auto mesh = NavMesh::Bake(g, s);
        return mesh ? mesh->SaveToMemory() : std::vector<uint8_t>{};
    }();
    return bytes;
}

// The same square with pillars standing on it, so each tile holds many small polygons.
const std::vector<uint8_t>& PillarsBytes() {
    static const std::vector<uint8_t> bytes = [] {
        NavBuildGeometry g;
        g.AddQuad(-12.0f, -12.0f, 12.0f, 12.0f, 0.0f, 0);
        for (int x = -2; x <= 2; ++x)
            for (int z = -2; z <= 2; ++z) {
                const Vec3 c(x * 4.5f + 0.7f, 0.0f, z * 4.5f + 0.3f);
                g.AddBox(c - Vec3(0.6f, 0.0f, 0.6f), c + Vec3(0.6f, 3.0f, 0.6f));
                g.MarkFootprint(c - Vec3(0.6f, 0.0f, 0.6f), c + Vec3(0.6f, 3.0f, 0.6f));
            }
        NavBakeSettings s;
        s.cellSize = 0.3f;
        s.tileSize = 32;
        auto mesh = NavMesh::Bake(g, s);
        return mesh ? mesh->SaveToMemory() : std::vector<uint8_t>{};
    }();
    return bytes;
}

// Recomputes the payload checksum when the header is still long enough to hold it.
void Reseal(std::vector<uint8_t>& b) { NavFileReseal(b); }

// Where each stored blob of a mesh file starts (after its size word), layers first.
struct Blobs {
    std::vector<size_t> layers, tiles;
};
Blobs FindBlobs(const std::vector<uint8_t>& b) {
    Blobs out;
    uint32_t layers = 0, tiles = 0;
    std::memcpy(&layers, b.data() + HeaderBytes - 24, 4);
    std::memcpy(&tiles, b.data() + HeaderBytes - 20, 4);
    size_t at = HeaderBytes;
    for (uint32_t i = 0; i < layers + tiles && at + 4 <= b.size(); ++i) {
        uint32_t size = 0;
        std::memcpy(&size, b.data() + at, 4);
        (i < layers ? out.layers : out.tiles).push_back(at + 4);
        at += 4 + size;
    }
    return out;
}

// Queries over the whole square must answer finite results.
void Exercise(NavMesh& mesh, Random& random) {
    const Vec3 a(-10.0f, 0.0f, -10.0f), b(10.0f, 0.0f, 10.0f);
    const NavMeshHit hit = mesh.SamplePosition(a, 3.0f);
    if (hit.hit) {
        EXPECT_TRUE(std::isfinite(hit.position.x) && std::isfinite(hit.position.z));
    }
    const NavMeshPath path = mesh.CalculatePath(a, b);
    for (const Vec3& c : path.corners) EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    (void)mesh.Raycast(a, b);
    (void)mesh.RandomPointNear({0.0f, 0.0f, 8.0f}, 5.0f, random);
    // A carving box over a part of every tile rebuilds each of them from its stored voxel layer.
    const NavObstacleId id = mesh.AddBoxObstacle({0.0f, 0.5f, 0.0f}, {9.0f, 1.0f, 0.5f}, 30.0f);
    (void)mesh.UpdateObstacles();
    (void)mesh.CalculatePath(a, b);
    mesh.RemoveObstacle(id);
    (void)mesh.UpdateObstacles();
}

}  // namespace

TEST(NavMeshFileRobustness, TheSampleLoadsAndAnswers) {
    ASSERT_GT(SampleBytes().size(), HeaderBytes);
    auto mesh = NavMesh::LoadFromMemory(SampleBytes());
    ASSERT_TRUE(mesh);
    EXPECT_GE(mesh->TileCount(), 4);
    Random random(1);
    EXPECT_TRUE(mesh->CalculatePath({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}).corners.size() >= 2);
    Exercise(*mesh, random);
}

TEST(NavMeshFileRobustness, DamagedFilesAreRefusedOrAnswerQueries) {
    const std::vector<uint8_t>& sample = SampleBytes();
    ASSERT_FALSE(sample.empty());
    Robust::Mutator mutator(0x4A7E5);
    Random random(7);
    LogCapture log;
    int refused = 0, resealedAccepted = 0, refusedByTileChecks = 0;
    const int cases = 2000;
    for (int n = 0; n < cases; ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        // Half the cases: damage of any kind anywhere. The other half: size-keeping damage inside the
        // payload with the checksum recomputed, which only the per-blob checks can catch.
        const bool resealed = n % 2 == 0;
        std::vector<uint8_t> bytes =
            resealed ? mutator.MutateBytesInPlace(sample, HeaderBytes, 3) : mutator.MutateBytes(sample, 3);
        if (resealed) Reseal(bytes);
        std::unique_ptr<NavMesh> mesh;
        ASSERT_NO_THROW(mesh = NavMesh::LoadFromMemory(bytes));
        if (!mesh) {
            ++refused;
            EXPECT_GT(log.Count(LogLevel::Error), 0);
            refusedByTileChecks += log.Contains(LogLevel::Error, "of the mesh file is invalid") ? 1 : 0;
        } else {
            resealedAccepted += resealed ? 1 : 0;
            Exercise(*mesh, random);
        }
        log.Clear();
    }
    EXPECT_GT(refused, cases / 2);
    // Some damage is harmless (a height, padding, a link slot the loader rewrites), so both sides are
    // exercised.
    EXPECT_GT(resealedAccepted, 0);
    // The resealed half gets past the checksum to the per-blob checks. Most of it is still accepted: the
    // voxel heights and areas that make up most of the payload are free-form, and such a mesh must then
    // answer queries and rebuild carved tiles from the damaged layers without harm.
    EXPECT_GT(refusedByTileChecks, cases / 40);
}

TEST(NavMeshFileRobustness, NamedDamagedFiles) {
    const std::vector<uint8_t>& sample = SampleBytes();
    auto withWord = [&](size_t at, uint32_t w) {
        std::vector<uint8_t> b = sample;
        std::memcpy(b.data() + at, &w, 4);
        Reseal(b);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"magic only", std::vector<uint8_t>(sample.begin(), sample.begin() + 8)},
        {"header only", std::vector<uint8_t>(sample.begin(), sample.begin() + HeaderBytes)},
        {"cut in the first blob", std::vector<uint8_t>(sample.begin(), sample.begin() + HeaderBytes + 100)},
        {"a billion layers", withWord(HeaderBytes - 24, 1000000000u)},
        {"more tiles than layers", withWord(HeaderBytes - 20, 0xFFFFFFFFu)},
        {"first blob claims 4 GiB", withWord(HeaderBytes, 0xFFFFFFFFu)},
        {"first blob claims zero bytes", withWord(HeaderBytes, 0u)},
        {"tile size of zero", withWord(8 + 4 + 8 + 24, 0u)},
        {"a NaN cell size", withWord(8 + 4 + 8 + 16, 0x7FC00000u)},
        {"tiles across past int", withWord(8 + 4 + 8 + 40 + 24, 0x7FFFFFFFu)},
        {"negative tiles down", withWord(8 + 4 + 8 + 40 + 28, 0x80000000u)},
        {"zeroed payload",
         [&] {
             std::vector<uint8_t> b = sample;
             std::fill(b.begin() + HeaderBytes, b.end(), 0);
             Reseal(b);
             return b;
         }()},
        {"payload twice",
         [&] {
             std::vector<uint8_t> b = sample;
             b.insert(b.end(), sample.begin() + HeaderBytes, sample.end());
             Reseal(b);
             return b;
         }()},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NavMesh> mesh;
        ASSERT_NO_THROW(mesh = NavMesh::LoadFromMemory(c.bytes));
        EXPECT_FALSE(mesh);
        EXPECT_GT(log.Count(LogLevel::Error), 0);
        log.Clear();
    }
}

TEST(NavMeshFileRobustness, DamagedFilesOnDiskAreRefused) {
    const auto path = (std::filesystem::temp_directory_path() / "sc_robust_navmesh.bin").string();
    Robust::Mutator mutator(0xF11E);
    LogCapture log;
    for (int n = 0; n < 100; ++n) {
        const std::vector<uint8_t> bytes = mutator.MutateBytes(SampleBytes(), 2);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::unique_ptr<NavMesh> mesh;
        ASSERT_NO_THROW(mesh = NavMesh::Load(path));
        // Damage in a field the checksum does not cover may be harmless; such a mesh must still answer.
        if (mesh) {
            Random random(static_cast<uint64_t>(n));
            Exercise(*mesh, random);
        }
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(NavMesh::Load(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Navigation: cannot open"));
}

// The damaged files found by fuzzing the loader (kept in the fuzz reproducers, replayed there too): every
// one crashed or hung the game, or broke a check, once; each is refused at load with a reason.
TEST(NavMeshFileRobustness, FilesThatOnceCrashedOrHungAreRefused) {
    const char* source = std::getenv("SC_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path dir = std::filesystem::path(source) / "fuzz" / "reproducers" / "navmesh_file";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 7u);
    LogCapture log;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        // Finds are kept as the fuzzer saw them; resealed like the fuzz target does, they reach the tile checks.
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(NavFileReseal(bytes));
        std::unique_ptr<NavMesh> mesh;
        ASSERT_NO_THROW(mesh = NavMesh::LoadFromMemory(bytes));
        EXPECT_FALSE(mesh);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is invalid (") || log.Contains(LogLevel::Error, "is damaged ("));
        log.Clear();
    }
}

// The kinds of damage behind those files, one at a time in a sound file with its checksum recomputed:
// each is refused by its own check, named in the log.
TEST(NavMeshFileRobustness, EachKindOfTileDamageIsRefusedByItsCheck) {
    const std::vector<uint8_t>& sample = PillarsBytes();
    ASSERT_FALSE(sample.empty());
    const Blobs blobs = FindBlobs(sample);
    ASSERT_GE(blobs.layers.size(), 2u);
    ASSERT_GE(blobs.tiles.size(), 1u);
    // A tile of three polygons or more and a polygon of it (pi) with an inner edge (a neighbour in the tile).
    auto align4 = [](size_t v) { return (v + 3) & ~size_t(3); };
    size_t tile = 0, verts = 0, polys = 0, details = 0, detailTris = 0;
    dtMeshHeader header{};
    int innerEdge = -1, pi = 0;
    for (size_t t : blobs.tiles) {
        std::memcpy(&header, sample.data() + t, sizeof header);
        tile = t;
        verts = tile + align4(sizeof(dtMeshHeader));
        polys = verts + align4(12 * static_cast<size_t>(header.vertCount));
        details = polys + align4(sizeof(dtPoly) * header.polyCount) + align4(sizeof(dtLink) * header.maxLinkCount);
        detailTris = details + align4(sizeof(dtPolyDetail) * header.detailMeshCount) +
                     align4(12 * static_cast<size_t>(header.detailVertCount));
        for (pi = 0; pi < header.polyCount; ++pi) {
            dtPoly p;
            std::memcpy(&p, sample.data() + polys + pi * sizeof(dtPoly), sizeof p);
            for (int k = 0; k < p.vertCount && innerEdge < 0; ++k)
                if (p.neis[k] != 0 && !(p.neis[k] & DT_EXT_LINK)) innerEdge = k;
            if (innerEdge >= 0) break;
        }
        if (innerEdge >= 0 && header.polyCount >= 3) break;
        innerEdge = -1;
    }
    auto poly = [&](std::vector<uint8_t>& b, int i) { return reinterpret_cast<dtPoly*>(b.data() + polys) + i; };
    ASSERT_GE(innerEdge, 0);
    // A layer cell with a connection, for the voxel cases.
    const size_t layer = blobs.layers[0];
    const size_t cells = layer + align4(sizeof(dtTileCacheLayerHeader));
    const int w = 32, n = 32 * 32;
    int connected = -1;
    for (int c = 0; c < n && connected < 0; ++c)
        if (sample[cells + n + c] != 0 && (sample[cells + 2 * n + c] & 0x4) && (c % w) + 1 < w) connected = c;
    ASSERT_GE(connected, 0);

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a detail mesh with no triangles",
         [&](auto& b) { (reinterpret_cast<dtPolyDetail*>(b.data() + details) + pi)->triCount = 0; },
         "has no detail triangles"},
        {"detail triangles that mark no outline edge",
         [&](auto& b) {
             const auto* d = reinterpret_cast<const dtPolyDetail*>(b.data() + details) + pi;
             for (int t = 0; t < d->triCount; ++t) b[detailTris + (d->triBase + t) * 4 + 3] = 0;
         },
         "marks none of its outline"},
        {"a vertex at -5e37",
         [&](auto& b) {
             const float far = -5e37f;
             std::memcpy(b.data() + verts + 4, &far, 4);
         },
         "a vertex lies outside its tile"},
        {"a polygon wound the wrong way",
         [&](auto& b) {
             dtPoly* p = poly(b, pi);
             std::reverse(p->verts, p->verts + p->vertCount);
         },
         "is not convex"},
        {"a polygon that is its own neighbour",
         [&](auto& b) { poly(b, pi)->neis[innerEdge] = static_cast<unsigned short>(pi + 1); },
         "names a neighbour that does not exist"},
        {"a neighbour that does not share the edge",
         [&](auto& b) {
             // Another polygon of the tile than itself and its true neighbour.
             dtPoly* p = poly(b, pi);
             int other = 0;
             while (other == pi || other + 1 == p->neis[innerEdge]) ++other;
             p->neis[innerEdge] = static_cast<unsigned short>(other + 1);
         },
         "does not share its edge"},
        {"a portal on an inner edge", [&](auto& b) { poly(b, pi)->neis[innerEdge] = DT_EXT_LINK | 0; },
         "portal edge is not on its tile side"},
        {"a tile where no layer is", [&](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data() + tile)->layer = 7; },
         "no voxel layer at its place"},
        {"two layers at one place",
         [&](auto& b) {
             std::copy(sample.begin() + blobs.layers[0], sample.begin() + blobs.layers[0] + (cells - layer) + 3 * n,
                       b.begin() + blobs.layers[1]);
         },
         "a second layer at the same place"},
        {"a layer cell connected one way", [&](auto& b) { b[cells + 2 * n + connected + 1] &= ~0x1; },
         "does not connect back"},
        {"an empty layer cell with connections", [&](auto& b) { b[cells + n + connected] = 0; },
         "an empty cell has connections"},
        {"a layer cell far above its layer", [&](auto& b) { b[cells + connected] = 250; },
         "a cell lies above the layer"},
        {"a layer moved off its tile",
         [&](auto& b) {
             float x = 0.0f;
             std::memcpy(&x, b.data() + layer + offsetof(dtTileCacheLayerHeader, bmin), 4);
             x += 3.0f;
             std::memcpy(b.data() + layer + offsetof(dtTileCacheLayerHeader, bmin), &x, 4);
         },
         "its bounds are not those of its tile"},
        {"a cell size of 7e-11",
         [&](auto& b) {
             const float tiny = 7e-11f;
             std::memcpy(b.data() + 8 + 4 + 8 + 16, &tiny, 4);
         },
         "the bake settings are out of range"},
        {"bounds far wider than the tiles",
         [&](auto& b) {
             const float wide = 1e6f;
             std::memcpy(b.data() + 8 + 4 + 8 + 40 + 12, &wide, 4);
         },
         "the tile grid does not cover the mesh bounds"},
    };
    LogCapture log;
    ASSERT_TRUE(NavMesh::LoadFromMemory(sample));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = sample;
        c.damage(b);
        Reseal(b);
        log.Clear();
        EXPECT_FALSE(NavMesh::LoadFromMemory(b));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}

// The checks refuse only damage: meshes of many shapes and settings bake without complaint, load again,
// and after carving and uncarving an obstacle still save a file that loads.
TEST(NavMeshFileRobustness, BakesOfManyShapesLoadAgain) {
    struct Case {
        const char* name;
        NavBakeSettings settings;
        std::function<void(NavBuildGeometry&)> build;
    };
    NavBakeSettings fine;
    fine.cellSize = 0.1f;
    fine.cellHeight = 0.05f;
    fine.tileSize = 48;
    NavBakeSettings coarse;
    coarse.cellSize = 0.5f;
    coarse.cellHeight = 0.2f;
    coarse.tileSize = 16;
    coarse.agentRadius = 0.0f;
    NavBakeSettings city;
    city.cellSize = 0.3f;
    city.cellHeight = 0.2f;
    city.tileSize = 96;
    const Case cases[] = {
        {"stairs and a landing",
         {},
         [](NavBuildGeometry& g) {
             g.AddQuad(-8.0f, -8.0f, 8.0f, 8.0f, 0.0f, 0);
             for (int s = 0; s < 8; ++s)
                 g.AddBox({-2.0f, 0.0f, -6.0f + s * 0.5f}, {2.0f, 0.2f * (s + 1), -5.5f + s * 0.5f});
             g.AddBox({-2.0f, 0.0f, -2.0f}, {2.0f, 1.6f, 2.0f});
         }},
        {"a ramp onto a bridge over a road", fine,
         [](NavBuildGeometry& g) {
             g.AddQuad(-6.0f, -6.0f, 6.0f, 6.0f, 0.0f, 3);
             g.AddQuad(-6.0f, -1.0f, 6.0f, 1.0f, 3.0f, 0);
             g.AddQuad(6.0f, -1.0f, 9.0f, 1.0f, 0.0f, 0);
         }},
        {"three floors of one building", coarse,
         [](NavBuildGeometry& g) {
             for (int f = 0; f < 3; ++f) g.AddQuad(-10.0f, -10.0f, 10.0f, 10.0f, 3.0f * f, f == 1 ? 3 : 0);
         }},
        {"kerbs and blocks like the city", city,
         [](NavBuildGeometry& g) {
             g.AddQuad(-40.0f, -40.0f, 40.0f, 40.0f, 0.0f, 3);
             for (int x = -1; x <= 1; ++x)
                 for (int z = -1; z <= 1; ++z) {
                     const Vec3 c(x * 26.0f, 0.0f, z * 26.0f);
                     g.AddBox(c - Vec3(10.0f, 0.0f, 10.0f), c + Vec3(10.0f, 0.15f, 10.0f), 0);
                     g.AddBox(c - Vec3(6.0f, 0.0f, 6.0f), c + Vec3(6.0f, 12.0f, 6.0f));
                     g.MarkFootprint(c - Vec3(6.0f, 0.0f, 6.0f), c + Vec3(6.0f, 12.0f, 6.0f));
                 }
         }},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavBuildGeometry g;
        c.build(g);
        auto baked = NavMesh::Bake(g, c.settings);
        ASSERT_TRUE(baked);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Lines().front().text;
        auto loaded = NavMesh::LoadFromMemory(baked->SaveToMemory());
        ASSERT_TRUE(loaded) << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_EQ(loaded->TileCount(), baked->TileCount());
        const Vec3 mid = (loaded->BoundsMin() + loaded->BoundsMax()) * 0.5f;
        const NavObstacleId id = loaded->AddBoxObstacle(mid, Vec3(3.0f, 1.0f, 0.5f), 20.0f);
        EXPECT_TRUE(loaded->UpdateObstacles());
        loaded->RemoveObstacle(id);
        loaded->UpdateObstacles();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_TRUE(NavMesh::LoadFromMemory(loaded->SaveToMemory()));
        log.Clear();
    }
}

// A layer damaged in memory after loading (what the loader would refuse) makes the tile cache build
// unusable polygons when an obstacle lands on it: each such tile keeps its old polygons and the failure
// is logged, so the mesh never holds a tile its own file could not load.
TEST(NavMeshFileRobustness, TilesRebuiltFromDamagedLayersKeepTheirOldPolygons) {
    auto mesh = NavMesh::LoadFromMemory(SampleBytes());
    ASSERT_TRUE(mesh);
    const int tilesBefore = mesh->TileCount();
    dtTileCache& cache = *mesh->Impl().tileCache;
    int damaged = 0;
    for (int i = 0; i < cache.getTileCount(); ++i) {
        const dtCompressedTile* t = cache.getTile(i);
        if (!t || !t->header) continue;
        const int n = t->header->width * t->header->height;
        unsigned char* heights = t->data + ((sizeof(dtTileCacheLayerHeader) + 3) & ~size_t(3));
        for (int c = 0; c < n; ++c)
            if (heights[n + c] != 0) heights[c] = 250;  // every floor cell far above its layer
        ++damaged;
    }
    ASSERT_GT(damaged, 0);
    LogCapture log;
    const NavObstacleId id = mesh->AddBoxObstacle({0.0f, 0.5f, 0.0f}, {11.0f, 1.0f, 11.0f}, 0.0f);
    mesh->UpdateObstacles();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "keeping the old ones"));
    EXPECT_EQ(mesh->TileCount(), tilesBefore);
    mesh->RemoveObstacle(id);
    mesh->UpdateObstacles();
    // Every polygon tile the mesh holds still passes the loader's checks, and paths are still found.
    const dtNavMesh& nm = *mesh->Impl().navMesh;
    for (int i = 0; i < nm.getMaxTiles(); ++i) {
        const dtMeshTile* t = nm.getTile(i);
        if (!t || !t->header) continue;
        EXPECT_EQ(NavTileProblem(t->data, static_cast<size_t>(t->dataSize), mesh->Settings(), mesh->Impl().grid),
                  nullptr);
    }
    EXPECT_EQ(mesh->CalculatePath({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}).status, NavPathStatus::Complete);
}
