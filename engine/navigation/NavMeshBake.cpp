// Baking: triangles -> voxel layers per tile (kept in the tile cache) -> polygon tiles.
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshImpl.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace Engine {

namespace {

// Turns triangles into a tiled navigation mesh. NavMesh::Bake checks the input, clamps the
// settings, sorts triangles into a grid of tiles and has worker threads run Recast on one tile at
// a time, which yields compressed voxel layers. Back on the calling thread the layers are
// gathered, their count decides how many tiles and polygons a reference can address, and the tile
// cache takes them over and builds the polygons. Workers share read-only input and write to
// separate result slots, so the results may be gathered only after the join. The deleters let
// unique_ptr release Recast objects on early returns.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetFree {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// A plain pointer with no destructor: copies share one buffer, and exactly one holder must give it
// to dtFree or to the tile cache.
struct LayerBlob {
    unsigned char* data = nullptr;  // dtAlloc'ed; handed to the tile cache
    int size = 0;
};

}  // namespace

// Order matters here: cellHeight is clamped before agentHeight uses it, and cellSize and
// agentRadius before the border is worked out from them.
NavBakeSettings NavSanitisedSettings(NavBakeSettings s) {
    // Finite values move to the nearest limit; NaN and infinities take the fallback, as clamping
    // NaN would give NaN back. A cellSize of -1 becomes 0.05, a NaN one 0.2.
    auto clampf = [](float v, float lo, float hi, float fallback) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    s.cellSize = clampf(s.cellSize, 0.05f, 2.0f, 0.2f);
    s.cellHeight = clampf(s.cellHeight, 0.02f, 1.0f, 0.1f);
    s.agentRadius = clampf(s.agentRadius, 0.0f, 5.0f, 0.4f);
    // For a finite height the lower limit follows cellHeight, which keeps the agent at least three
    // voxels tall: at cellHeight 1.0 the limit is 3.0.
    s.agentHeight = clampf(s.agentHeight, s.cellHeight * 3.0f, 10.0f, 2.0f);
    s.agentMaxClimb = clampf(s.agentMaxClimb, 0.0f, 5.0f, 0.4f);
    s.agentMaxSlope = clampf(s.agentMaxSlope, 0.0f, 89.0f, 45.0f);
    s.tileSize = std::clamp(s.tileSize, 16, 200);
    s.regionMinSize = clampf(s.regionMinSize, 0.0f, 150.0f, 4.0f);
    s.edgeMaxError = clampf(s.edgeMaxError, 0.1f, 10.0f, 1.3f);
    s.maxObstacles = std::clamp(s.maxObstacles, 1, 4096);
    // The voxel grid must fit the layer format (one byte per side).
    const int border = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
    // A tile is voxelised with a border on both sides, and the sum must stay within 255. Radius 5
    // at cellSize 0.125 gives a border of 40 + 3 = 43, so tileSize 200 would need 286 and is cut
    // to 169. At the smallest cellSize, 0.05, that radius still leaves 49.
    if (s.tileSize + 2 * border > 255) s.tileSize = 255 - 2 * border;
    return s;
}

namespace {

// Subtracting 1 first keeps exact powers as they are: 8 becomes 7, fills to 7 and returns 8, while
// 9 becomes 8, fills to 15 and returns 16. Zero is treated as 1.
unsigned int NextPow2(unsigned int v) {
    v = std::max(1u, v) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Rounds down, so the result is exact only for powers of two, which is what NextPow2 supplies. 1
// gives 0 bits.
int Log2(unsigned int v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

}  // namespace

// Reference bit budget: tiles and polygons share 22 bits, the rest tells stale references apart.
bool NavChooseGridCapacity(int layerCount, NavTileGrid& grid) {
    // Rounded up because tile indices take whole bits. 1000 layers give 1024 tiles and 10 bits,
    // which leaves 12 bits, or 4096 polygons a tile. 5 layers give 8 tiles and 3 bits, and the
    // 16-bit cap then holds polygons at 65536.
    const unsigned int tiles = NextPow2(static_cast<unsigned int>(std::max(1, layerCount)));
    const int tileBits = Log2(tiles);
    // 14 bits means 16384 tiles and leaves 8 bits, so 256 is the smallest polygon limit this split
    // hands out. On failure grid is left unchanged.
    if (tileBits > 14) {
        Log::Error("Navigation: {} tiles is more than the mesh can address", layerCount);
        return false;
    }
    grid.maxTiles = static_cast<int>(tiles);
    grid.maxPolys = 1 << std::min(16, 22 - tileBits);
    return true;
}

// Returns null, with the reason logged, when a step fails. Input checks come first because the
// later loops index vertices straight from the triangle list. The progress callback runs only on
// the calling thread.
std::unique_ptr<NavMesh> NavMesh::Bake(const NavBuildGeometry& geo, const NavBakeSettings& requested,
                                       const NavProgress& progress) {
    const size_t ntris = geo.TriangleCount();
    if (geo.vertices.empty() || ntris == 0 || geo.indices.size() % 3 != 0) {
        Log::Error("Navigation: nothing to bake ({} vertices, {} indices)", geo.vertices.size(), geo.indices.size());
        return nullptr;
    }
    // Areas are optional, but a partial list is refused, since the copy below reads one entry per
    // triangle.
    if (!geo.triangleAreas.empty() && geo.triangleAreas.size() != ntris) {
        Log::Error("Navigation: {} triangle areas given for {} triangles", geo.triangleAreas.size(), ntris);
        return nullptr;
    }
    for (uint32_t i : geo.indices) {
        if (i >= geo.vertices.size()) {
            Log::Error("Navigation: triangle index {} is past the {} vertices", i, geo.vertices.size());
            return nullptr;
        }
    }
    const NavBakeSettings s = NavSanitisedSettings(requested);

    // Starts inverted so that the first vertex sets both corners. Vertices are tested for NaN and
    // infinity before they can spoil the bounds.
    Vec3 bmin(std::numeric_limits<float>::max()), bmax(-std::numeric_limits<float>::max());
    for (const Vec3& v : geo.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Log::Error("Navigation: a vertex is not a finite number");
            return nullptr;
        }
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    bmax.y += s.agentHeight;  // room above the highest floor

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than asked. With cells of 0.2 by 0.1, height 1.75 becomes 18 voxels, climb 0.45
    // becomes 4 and radius 0.5 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Keep this equal to the border in NavSanitisedSettings, which chose tileSize so that the
    // width and height below stay within 255.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    // With 48 cells of 0.2 a tile is 9.6 wide, so geometry 100 wide needs 11 tiles. The minimum of
    // 1 covers geometry with no extent along an axis, such as a single upright wall.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));
    // The product is taken in 64 bits so that it cannot overflow before the test. The limit equals
    // the 14 tile bits NavChooseGridCapacity accepts.
    if (static_cast<long long>(tilesX) * tilesZ > (1 << 14)) {
        Log::Error("Navigation: {} x {} tiles is too many; use larger tiles", tilesX, tilesZ);
        return nullptr;
    }

    // Voxel areas per triangle; steep ones lose their floor.
    std::vector<float> verts(geo.vertices.size() * 3);
    for (size_t i = 0; i < geo.vertices.size(); ++i) {
        verts[i * 3] = geo.vertices[i].x;
        verts[i * 3 + 1] = geo.vertices[i].y;
        verts[i * 3 + 2] = geo.vertices[i].z;
    }
    std::vector<int> tris(geo.indices.begin(), geo.indices.end());
    std::vector<unsigned char> areas(ntris, NavAreaToVoxel(NavAreaWalkable));
    if (!geo.triangleAreas.empty())
        for (size_t i = 0; i < ntris; ++i) areas[i] = NavAreaToVoxel(geo.triangleAreas[i]);
    rcContext ctx(false);
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), static_cast<int>(geo.vertices.size()),
                               tris.data(), static_cast<int>(ntris), areas.data());

    // Bin triangles by the tiles (with their borders) they overlap, so each tile rasterises only its own.
    const float border = static_cast<float>(cfg.borderSize) * s.cellSize;
    // Bins are stored row by row, z * tilesX + x; voxelise undoes this with the remainder and
    // quotient of the same index.
    std::vector<std::vector<int>> bins(static_cast<size_t>(tilesX) * tilesZ);
    for (size_t t = 0; t < ntris; ++t) {
        float mnx = verts[tris[t * 3] * 3], mxx = mnx, mnz = verts[tris[t * 3] * 3 + 2], mxz = mnz;
        for (int k = 1; k < 3; ++k) {
            const int v = tris[t * 3 + k];
            mnx = std::min(mnx, verts[v * 3]);
            mxx = std::max(mxx, verts[v * 3]);
            mnz = std::min(mnz, verts[v * 3 + 2]);
            mxz = std::max(mxz, verts[v * 3 + 2]);
        }
        // The range is widened by the border, so a triangle near an edge lands in both neighbours.
        // With tiles of 9.6 and a border of 1, x from 9.0 to 9.5 covers 8.0 to 10.5, which is
        // tiles 0 and 1. Clamping keeps the outer border inside the grid.
        const int x0 = std::clamp(static_cast<int>(std::floor((mnx - border - bmin.x) / tileWorld)), 0, tilesX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((mxx + border - bmin.x) / tileWorld)), 0, tilesX - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((mnz - border - bmin.z) / tileWorld)), 0, tilesZ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((mxz + border - bmin.z) / tileWorld)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) bins[static_cast<size_t>(z) * tilesX + x].push_back(static_cast<int>(t));
    }

    const int totalTiles = tilesX * tilesZ;
    const float voxelShare = 0.8f;  // progress share of the voxel pass; the polygon pass takes the rest

    // One tile's voxel layers; independent of every other tile, so tiles run on worker threads. Workers
    // do not log: the first failure is reported by the calling thread.
    struct TileResult {
        std::vector<LayerBlob> layers;
        // Null means success. Otherwise a string literal that opens the message "... tile x,z
        // failed".
        const char* failure = nullptr;
    };
    std::vector<TileResult> results(static_cast<size_t>(totalTiles));
    // Runs the Recast steps for one tile. It writes only to its own slot in results, and that
    // vector is not resized while workers run, so no lock is needed.
    auto voxelise = [&](int tileIndex) {
        const int tx = tileIndex % tilesX, tz = tileIndex / tilesX;
        const std::vector<int>& bin = bins[static_cast<size_t>(tileIndex)];
        TileResult& out = results[static_cast<size_t>(tileIndex)];
        // A tile without triangles is no failure; it simply adds no layers.
        if (bin.empty()) return;
        rcContext tctx(false);
        // The box grows by the border on x and z to match cfg.width and cfg.height, so erosion and
        // layer building see the ground beyond the tile edge.
        float tbmin[3] = {bmin.x + tx * tileWorld - border, bmin.y, bmin.z + tz * tileWorld - border};
        float tbmax[3] = {bmin.x + (tx + 1) * tileWorld + border, bmax.y, bmin.z + (tz + 1) * tileWorld + border};
        std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&tctx, *hf, cfg.width, cfg.height, tbmin, tbmax, cfg.cs, cfg.ch)) {
            out.failure = "allocating";
            return;
        }
        std::vector<int> tileTris;
        std::vector<unsigned char> tileAreas;
        tileTris.reserve(bin.size() * 3);
        tileAreas.reserve(bin.size());
        for (int t : bin) {
            // Indices still point into the shared vertex array, so only the triangle list and its
            // areas are copied per tile.
            tileTris.insert(tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
            tileAreas.push_back(areas[static_cast<size_t>(t)]);
        }
        if (!rcRasterizeTriangles(&tctx, verts.data(), static_cast<int>(geo.vertices.size()), tileTris.data(),
                                  tileAreas.data(), static_cast<int>(tileAreas.size()), *hf, cfg.walkableClimb)) {
            out.failure = "rasterising";
            return;
        }
        // Runs before the ledge filter because it can make spans walkable again, and would
        // otherwise undo what that filter removed.
        rcFilterLowHangingWalkableObstacles(&tctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&tctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&tctx, cfg.walkableHeight, *hf);

        std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&tctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
            out.failure = "building the voxel field of";
            return;
        }
        // The compact field holds what the later steps need, so the solid one is dropped early to
        // lower peak memory with several workers.
        hf.reset();
        // Volumes before erosion, so agents keep their radius off building footprints too.
        std::vector<float> volumeVerts;
        for (const NavConvexVolume& v : geo.volumes) {
            // Skips outlines that enclose nothing and empty height ranges. Written as a negated
            // comparison so that a NaN height is skipped too.
            if (v.outline.size() < 3 || !(v.maxY > v.minY)) continue;
            volumeVerts.clear();
            // The outline is a ground plan: its second coordinate becomes world z.
            for (const Vec2& p : v.outline) volumeVerts.insert(volumeVerts.end(), {p.x, v.minY, p.y});
            rcMarkConvexPolyArea(&tctx, volumeVerts.data(), static_cast<int>(v.outline.size()), v.minY, v.maxY,
                                 NavAreaToVoxel(v.area), *chf);
        }
        if (!rcErodeWalkableArea(&tctx, cfg.walkableRadius, *chf)) {
            out.failure = "eroding";
            return;
        }
        std::unique_ptr<rcHeightfieldLayerSet, LayerSetFree> lset(rcAllocHeightfieldLayerSet());
        // Floors that lie above one another, such as a bridge over a road, end up in separate
        // layers. The border is cut off again here.
        if (!lset || !rcBuildHeightfieldLayers(&tctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
            out.failure = "building the layers of";
            return;
        }
        for (int i = 0; i < lset->nlayers; ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // Detour's tile y axis is world z here, as it is in the file loader.
            header.ty = tz;
            header.tlayer = i;
            for (int k = 0; k < 3; ++k) {
                header.bmin[k] = layer.bmin[k];
                header.bmax[k] = layer.bmax[k];
            }
            // The layer is a tile without its border, and tileSize is at most 200, so its sides
            // fit in a byte.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            LayerBlob blob;
            if (dtStatusFailed(dtBuildTileCacheLayer(NavLayerCompressor(), &header, layer.heights, layer.areas,
                                                     layer.cons, &blob.data, &blob.size))) {
                // Layers stored before the failure stay in the result, where freeBlobs finds them.
                out.failure = "storing a layer of";
                return;
            }
            out.layers.push_back(blob);
        }
    };

    // Workers take tiles in turn; the calling thread works too and reports progress as tiles finish.
    std::atomic<int> nextTile{0}, doneTiles{0};
    auto work = [&] {
        // The increment returns the old value, so two threads never get the same tile. Each thread
        // leaves on its first index past the end.
        for (int t = nextTile++; t < totalTiles; t = nextTile++) {
            voxelise(t);
            ++doneTiles;
        }
    };
    // Small grids stay on the calling thread. hardware_concurrency may return 0 when the count is
    // unknown, which the clamp turns into 1.
    const int threads = totalTiles < 16 ? 1 : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    for (int t = nextTile++; t < totalTiles; t = nextTile++) {
        voxelise(t);
        ++doneTiles;
        // doneTiles includes the workers' tiles, so the last value reported here can stay below
        // 0.8 while others are still finishing.
        if (progress) progress(voxelShare * static_cast<float>(doneTiles.load()) / static_cast<float>(totalTiles));
    }
    // The results below are plain data, and the join is what makes the workers' writes visible
    // here.
    for (std::thread& th : pool) th.join();

    std::vector<LayerBlob> blobs;
    // Releases buffers from both lists, so it works before and after the gathering step below.
    auto freeBlobs = [&] {
        for (LayerBlob& b : blobs) dtFree(b.data);
        blobs.clear();
        for (TileResult& r : results)
            for (LayerBlob& b : r.layers) dtFree(b.data);
        results.clear();
    };
    for (int t = 0; t < totalTiles; ++t) {
        // Reports the failure with the lowest tile index, whichever worker failed first in time.
        if (const char* failure = results[static_cast<size_t>(t)].failure) {
            Log::Error("Navigation: {} tile {},{} failed", failure, t % tilesX, t / tilesX);
            freeBlobs();
            return nullptr;
        }
    }
    for (TileResult& r : results) {
        // Copies the pointers and then clears the source, so that freeBlobs cannot free a buffer
        // twice.
        blobs.insert(blobs.end(), r.layers.begin(), r.layers.end());
        r.layers.clear();
    }
    results.clear();

    NavTileGrid grid;
    grid.origin[0] = bmin.x;
    grid.origin[1] = bmin.y;
    grid.origin[2] = bmin.z;
    grid.boundsMax[0] = bmax.x;
    grid.boundsMax[1] = bmax.y;
    grid.boundsMax[2] = bmax.z;
    grid.tilesX = tilesX;
    grid.tilesZ = tilesZ;
    if (blobs.empty()) {
        Log::Error("Navigation: the geometry has no walkable surface");
        return nullptr;
    }
    // Counts layers rather than grid cells, because one cell can hold several layers and each can
    // become a polygon tile of its own.
    if (!NavChooseGridCapacity(static_cast<int>(blobs.size()), grid)) {
        freeBlobs();
        return nullptr;
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    NavMeshImpl& im = *mesh->impl;
    if (!im.Init(s, grid)) {
        freeBlobs();
        return nullptr;
    }
    for (size_t i = 0; i < blobs.size(); ++i) {
        // With this flag the cache owns a buffer once the call succeeds, but not when it fails. If
        // layer 3 is refused, 0 to 2 belong to the cache and the loop frees from 3 on.
        if (dtStatusFailed(im.tileCache->addTile(blobs[i].data, blobs[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            Log::Error("Navigation: the tile cache refused a layer");
            for (size_t k = i; k < blobs.size(); ++k) dtFree(blobs[k].data);
            return nullptr;
        }
    }
    blobs.clear();
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            if (dtStatusFailed(im.tileCache->buildNavMeshTilesAt(tx, tz, im.navMesh.get()))) {
                Log::Error("Navigation: building the polygons of tile {},{} failed", tx, tz);
                return nullptr;
            }
            // The polygon pass fills the last fifth: halfway through the grid it reports 0.8 + 0.2
            // * 0.5 = 0.9.
            if (progress)
                progress(voxelShare + (1.0f - voxelShare) * static_cast<float>(tz * tilesX + tx + 1) /
                                          static_cast<float>(totalTiles));
        }
    }
    // Polygon references carry the polygon's index in a fixed number of bits.
    const dtNavMesh& nm = *im.navMesh;
    // Polygon counts are known only once the tiles are built. An index too large for its bits
    // would run into the tile bits of the reference, so the whole bake is refused.
    for (int i = 0; i < nm.getMaxTiles(); ++i) {
        const dtMeshTile* t = nm.getTile(i);
        if (t && t->header && t->header->polyCount > grid.maxPolys) {
            Log::Error("Navigation: a tile has {} polygons, more than the {} it can address; use smaller tiles",
                       t->header->polyCount, grid.maxPolys);
            return nullptr;
        }
    }
    // Takes the settings as requested, not the clamped copy, so hashing the same request and
    // geometry again gives a value that can be compared.
    im.sourceHash = NavSourceHash(geo, requested);
    if (progress) progress(1.0f);
    return mesh;
}

}  // namespace Engine
