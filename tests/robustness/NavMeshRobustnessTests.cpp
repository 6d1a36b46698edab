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

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// Recomputes the payload checksum when the header is still long enough to hold it.
void Reseal(std::vector<uint8_t>& b) {
    if (b.size() < HeaderBytes) return;
    const uint64_t sum = NavFileChecksum(b.data() + HeaderBytes, b.size() - HeaderBytes);
    std::memcpy(b.data() + HeaderBytes - 8, &sum, 8);
    const uint64_t payload = b.size() - HeaderBytes;
    std::memcpy(b.data() + HeaderBytes - 16, &payload, 8);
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
        {"zeroed payload", [&] {
             std::vector<uint8_t> b = sample;
             std::fill(b.begin() + HeaderBytes, b.end(), 0);
             Reseal(b);
             return b;
         }()},
        {"payload twice", [&] {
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
