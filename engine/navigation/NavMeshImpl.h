#pragma once
// The library objects behind a NavMesh. Only the navigation layer's .cpp files use this; the library
// types are forward-declared so the header exposes none of them.
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtQueryFilter;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;

namespace Engine {

using NavPolyRef = unsigned int;  // the library's polygon reference (32-bit build)

// Voxel area ids run backwards from our areas (area 0 -> 16, area 15 -> 1; voxel 0 means "no floor"),
// because where two surfaces merge within a step's height the voxel field keeps the larger id: so the
// lower area number wins, and pavement laid over a road stays pavement.
int VoxelToNavArea(unsigned char voxelArea);
inline unsigned char NavAreaToVoxel(int area) {
    return area < 0 || area >= NavMaxAreas ? 0 : static_cast<unsigned char>(NavMaxAreas - area);
}

constexpr int NavQueryNodes = 8192;    // search nodes of the shared query (long city paths)
constexpr int NavMaxPathPolys = 1024;  // polygons in a planned path
constexpr int NavMaxCorners = 256;     // corners in a straight path

struct NavPassThroughCompressor;
// The layer compressor (a stateless pass-through, shared).
dtTileCacheCompressor* NavLayerCompressor();
// Sizes the tile and polygon capacity for this many layers; false (logged) when too many.
struct NavTileGrid;
bool NavChooseGridCapacity(int layerCount, NavTileGrid& grid);
// The checksum the mesh file keeps over its payload.
uint64_t NavFileChecksum(const uint8_t* data, size_t size);
// Recomputes the payload size and checksum of a mesh file in place, as a forger would; false when the
// bytes are too short to hold a header. For damaged-input tests and fuzzing only.
bool NavFileReseal(std::vector<uint8_t>& bytes);
// The settings a bake really uses for these requested ones (clamped into the ranges it supports).
NavBakeSettings NavSanitisedSettings(NavBakeSettings requested);

// Checks of what a mesh file holds (NavTileChecks.cpp). Each gives nullptr when sound, otherwise what is
// wrong, for the log. They accept everything the bake makes and the tile cache rebuilds from sound layers.
struct NavTileGrid;
const char* NavSettingsProblem(const NavBakeSettings& s);
const char* NavGridProblem(const NavBakeSettings& s, const NavTileGrid& g);
const char* NavLayerProblem(const uint8_t* data, size_t size, const NavBakeSettings& s, const NavTileGrid& g);
const char* NavTileProblem(const uint8_t* data, size_t size, const NavBakeSettings& s, const NavTileGrid& g);
struct NavAreaFlagProcess;

struct DtNavMeshFree {
    void operator()(dtNavMesh* p) const;
};
struct DtQueryFree {
    void operator()(dtNavMeshQuery* p) const;
};
struct DtTileCacheFree {
    void operator()(dtTileCache* p) const;
};

// The grid the tiles sit on, as written to the file.
struct NavTileGrid {
    float origin[3] = {0, 0, 0};  // corner of tile (0, 0) at the bottom of the bounds
    float boundsMax[3] = {0, 0, 0};
    int tilesX = 0;
    int tilesZ = 0;
    int maxTiles = 0;  // polygon tiles (and voxel layers) the mesh can hold
    int maxPolys = 0;  // polygons per tile
};

struct NavMeshImpl {
    NavMeshImpl();
    ~NavMeshImpl();

    // Creates the mesh, the tile cache and the query for a grid; false (logged) on failure.
    bool Init(const NavBakeSettings& s, const NavTileGrid& g);
    // Maps an area mask and costs onto a library filter (polygon flags carry 1 << area).
    static void FillFilter(dtQueryFilter& filter, uint32_t areaMask, const NavAreaCosts& costs);
    // The polygon nearest p within the half extents (0 when none), and the point on it.
    NavPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, const dtQueryFilter& filter, Vec3* onMesh) const;
    int AreaOf(NavPolyRef ref) const;  // -1 for a stale reference

    NavBakeSettings settings;
    NavTileGrid grid;
    NavAreaCosts defaultCosts;
    std::unique_ptr<dtTileCacheAlloc> alloc;
    std::unique_ptr<NavAreaFlagProcess> process;
    std::unique_ptr<dtNavMesh, DtNavMeshFree> navMesh;
    std::unique_ptr<dtTileCache, DtTileCacheFree> tileCache;
    std::unique_ptr<dtNavMeshQuery, DtQueryFree> query;
    uint64_t sourceHash = 0;
    int obstacleCount = 0;
    bool obstaclesDirty = false;
    uint32_t revision = 0;  // bumped whenever tiles were rebuilt
};

// Half extents used to find the mesh under an agent or a path end (metres).
constexpr float NavPlacementHalfX = 2.0f;
constexpr float NavPlacementHalfY = 4.0f;

}  // namespace Engine
