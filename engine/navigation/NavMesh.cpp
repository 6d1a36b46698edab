#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshImpl.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>

namespace Engine {

static_assert(std::is_same_v<NavPolyRef, dtPolyRef>, "the library is built with 32-bit polygon references");

// The file already holds the layers uncompressed in memory terms; copying keeps loading a plain read.
struct NavPassThroughCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Turns voxel areas into our area numbers and gives each polygon the flag 1 << area, which is what an
// area mask selects. It also holds every tile the cache builds (at the bake, and when obstacles change)
// to the checks a mesh file's tiles pass: a tile that fails (rebuilt from a damaged layer) is not built,
// so the mesh keeps the tile it had and still saves a file that loads.
struct NavAreaFlagProcess : dtTileCacheMeshProcess {
    explicit NavAreaFlagProcess(const NavMeshImpl& mesh) : owner(mesh) {}
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    const NavMeshImpl& owner;
};

void DtNavMeshFree::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void DtQueryFree::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void DtTileCacheFree::operator()(dtTileCache* p) const { dtFreeTileCache(p); }

// ---------------------------------------------------------------- tile cache plug-ins

int NavPassThroughCompressor::maxCompressedSize(const int bufferSize) { return bufferSize; }

dtStatus NavPassThroughCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                            unsigned char* compressed, const int maxCompressedSize,
                                            int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavPassThroughCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                              unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    // The builder's buffer also has room for its region grid; the stored size itself is checked on load.
    if (compressedSize < 0 || compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void NavAreaFlagProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        const int area = VoxelToNavArea(polyAreas[i]);
        polyAreas[i] = static_cast<unsigned char>(area);
        polyFlags[i] = static_cast<unsigned short>(NavAreaBit(area));
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(params, &data, &size)) return;  // the cache's own call fails the same way
    const char* problem = NavTileProblem(data, static_cast<size_t>(size), owner.settings, owner.grid);
    dtFree(data);
    if (!problem) return;
    Log::Error("Navigation: the polygons rebuilt for tile {},{} (layer {}) are unusable ({}); keeping the old ones",
               params->tileX, params->tileY, params->tileLayer, problem);
    // With no polygons the cache's build of this tile fails before it touches the mesh.
    params->polyCount = 0;
    params->vertCount = 0;
}

int VoxelToNavArea(unsigned char voxelArea) {
    if (voxelArea == 0 || voxelArea > NavMaxAreas) return NavAreaWalkable;  // 63: the builder's plain floor
    return NavMaxAreas - voxelArea;
}

// ---------------------------------------------------------------- impl

dtTileCacheCompressor* NavLayerCompressor() {
    static NavPassThroughCompressor compressor;
    return &compressor;
}

NavMeshImpl::NavMeshImpl() = default;
NavMeshImpl::~NavMeshImpl() {
    // The tile cache refers to the allocator, compressor and process; it goes first.
    tileCache.reset();
    query.reset();
    navMesh.reset();
}

bool NavMeshImpl::Init(const NavBakeSettings& s, const NavTileGrid& g) {
    settings = s;
    grid = g;
    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;

    dtNavMeshParams mp{};
    dtVcopy(mp.orig, g.origin);
    mp.tileWidth = tileWorld;
    mp.tileHeight = tileWorld;
    mp.maxTiles = g.maxTiles;
    mp.maxPolys = g.maxPolys;
    navMesh.reset(dtAllocNavMesh());
    if (!navMesh || dtStatusFailed(navMesh->init(&mp))) {
        Log::Error("Navigation: cannot create a mesh of {} tiles with {} polygons each", g.maxTiles, g.maxPolys);
        return false;
    }

    dtTileCacheParams tp{};
    dtVcopy(tp.orig, g.origin);
    tp.cs = s.cellSize;
    tp.ch = s.cellHeight;
    tp.width = s.tileSize;
    tp.height = s.tileSize;
    tp.walkableHeight = s.agentHeight;
    tp.walkableRadius = s.agentRadius;
    tp.walkableClimb = s.agentMaxClimb;
    tp.maxSimplificationError = s.edgeMaxError;
    tp.maxTiles = g.maxTiles;
    tp.maxObstacles = std::max(1, s.maxObstacles);
    alloc = std::make_unique<dtTileCacheAlloc>();
    process = std::make_unique<NavAreaFlagProcess>(*this);
    tileCache.reset(dtAllocTileCache());
    if (!tileCache || dtStatusFailed(tileCache->init(&tp, alloc.get(), NavLayerCompressor(), process.get()))) {
        Log::Error("Navigation: cannot create the tile cache");
        return false;
    }

    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(navMesh.get(), NavQueryNodes))) {
        Log::Error("Navigation: cannot create the mesh query");
        return false;
    }
    return true;
}

void NavMeshImpl::FillFilter(dtQueryFilter& filter, uint32_t areaMask, const NavAreaCosts& costs) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & NavAllAreas));
    filter.setExcludeFlags(0);
    for (int i = 0; i < NavMaxAreas; ++i) filter.setAreaCost(i, std::max(0.0f, costs.cost[i]));
}

dtPolyRef NavMeshImpl::Nearest(const Vec3& p, const Vec3& halfExtents, const dtQueryFilter& filter,
                               Vec3* onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3] = {p.x, p.y, p.z};
    const float c[3] = {p.x, p.y, p.z};
    float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // The library visits every tile slot the box spans, so an endless box (a search "anywhere") would
    // never return. A box that reaches past the mesh on a side finds what one just covering it finds.
    constexpr float margin = 2.0f;  // metres; polygons stay within a climb of the bounds
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(c[k]) || !(h[k] >= 0.0f)) return 0;
        const float lo = grid.origin[k] - margin, hi = grid.boundsMax[k] + margin;
        const float gap = std::max({lo - c[k], c[k] - hi, 0.0f});
        if (gap > h[k]) return 0;
        h[k] = std::min(h[k], std::max(c[k] - lo, hi - c[k]));
    }
    if (dtStatusFailed(query->findNearestPoly(c, h, &filter, &ref, nearest))) return 0;
    if (ref && onMesh) *onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

int NavMeshImpl::AreaOf(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(navMesh->getTileAndPolyByRef(ref, &tile, &poly))) return -1;
    return poly->getArea();
}

// ---------------------------------------------------------------- NavMesh

NavMesh::NavMesh() : impl(std::make_unique<NavMeshImpl>()) {}
NavMesh::~NavMesh() = default;

const NavBakeSettings& NavMesh::Settings() const { return impl->settings; }
uint64_t NavMesh::SourceHash() const { return impl->sourceHash; }

std::unique_ptr<NavMesh> NavMesh::LoadOrBake(const std::string& path, const NavBuildGeometry& geometry,
                                             const NavBakeSettings& settings, const NavProgress& progress) {
    const uint64_t wanted = NavSourceHash(geometry, settings);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (auto mesh = Load(path, progress)) {
            if (mesh->SourceHash() == wanted) return mesh;
            Log::Info("Navigation: \"{}\" was baked from other geometry; baking again", path);
        }
    }
    auto mesh = Bake(geometry, settings, progress);
    if (mesh && !mesh->Save(path)) Log::Warning("Navigation: the new mesh is used without a cached file");
    return mesh;
}
Vec3 NavMesh::BoundsMin() const { return {impl->grid.origin[0], impl->grid.origin[1], impl->grid.origin[2]}; }
Vec3 NavMesh::BoundsMax() const { return {impl->grid.boundsMax[0], impl->grid.boundsMax[1], impl->grid.boundsMax[2]}; }

int NavMesh::TileCount() const {
    const dtNavMesh& nm = *impl->navMesh;
    int n = 0;
    for (int i = 0; i < nm.getMaxTiles(); ++i) {
        const dtMeshTile* t = nm.getTile(i);
        if (t && t->header && t->dataSize > 0) ++n;
    }
    return n;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& nm = *impl->navMesh;
    int n = 0;
    for (int i = 0; i < nm.getMaxTiles(); ++i) {
        const dtMeshTile* t = nm.getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

const NavAreaCosts& NavMesh::DefaultCosts() const { return impl->defaultCosts; }

void NavMesh::SetDefaultAreaCost(int area, float cost) {
    if (area < 0 || area >= NavMaxAreas) {
        Log::Warning("Navigation: area {} is out of range 0..{}", area, NavMaxAreas - 1);
        return;
    }
    impl->defaultCosts.cost[area] = std::max(0.0f, cost);
}

NavMeshHit NavMesh::SamplePosition(const Vec3& point, float maxDistance, uint32_t areaMask) const {
    NavMeshHit result;
    if (!(maxDistance >= 0.0f) || (areaMask & NavAllAreas) == 0) return result;
    dtQueryFilter filter;
    NavMeshImpl::FillFilter(filter, areaMask, impl->defaultCosts);
    // Spawn searches ask for 100 m and more; growing the box from small keeps them to a few tiles. A point
    // found within the box's half size is the nearest overall, since the box holds that whole ball.
    Vec3 onMesh;
    dtPolyRef ref = 0;
    float d = 0.0f;
    for (float e = std::min(maxDistance, 4.0f);; e = std::min(maxDistance, e * 4.0f)) {
        ref = impl->Nearest(point, Vec3(e), filter, &onMesh);
        d = ref ? glm::length(onMesh - point) : 0.0f;
        if ((ref && d <= e) || e >= maxDistance) break;
    }
    if (!ref || d > maxDistance) return result;
    result.hit = true;
    result.position = onMesh;
    result.distance = d;
    result.area = impl->AreaOf(ref);
    return result;
}

NavMeshPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask,
                                   const NavAreaCosts* costs) const {
    NavMeshPath path;
    dtQueryFilter filter;
    NavMeshImpl::FillFilter(filter, areaMask, costs ? *costs : impl->defaultCosts);
    const Vec3 ext(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX);
    Vec3 start, end;
    const dtPolyRef startRef = impl->Nearest(from, ext, filter, &start);
    const dtPolyRef endRef = impl->Nearest(to, ext, filter, &end);
    if (!startRef || !endRef) return path;

    std::vector<dtPolyRef> polys(NavMaxPathPolys);
    int npolys = 0;
    const dtStatus st =
        impl->query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &npolys, NavMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path;
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (polys[npolys - 1] != endRef) {
        float c[3];
        impl->query->closestPointOnPoly(polys[npolys - 1], &end.x, c, nullptr);
        end = Vec3(c[0], c[1], c[2]);
    }
    std::vector<float> corners(NavMaxCorners * 3);
    int ncorners = 0;
    impl->query->findStraightPath(&start.x, &end.x, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners,
                                  NavMaxCorners);
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

NavMeshHit NavMesh::Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
    NavMeshHit result;
    dtQueryFilter filter;
    NavMeshImpl::FillFilter(filter, areaMask, impl->defaultCosts);
    Vec3 start;
    const dtPolyRef startRef =
        impl->Nearest(from, Vec3(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX), filter, &start);
    if (!startRef) {
        // Not on the allowed mesh: blocked where it stands.
        result.hit = true;
        result.position = from;
        result.distance = 0.0f;
        return result;
    }
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[NavMaxPathPolys];
    int nvisited = 0;
    Vec3 end = to;
    end.y = start.y;
    impl->query->raycast(startRef, &start.x, &end.x, &filter, &t, normal, visited, &nvisited, NavMaxPathPolys);
    const bool reached = t > 1.0f;
    Vec3 stop = reached ? end : start + (end - start) * t;
    if (nvisited > 0) {
        float h = stop.y;
        if (dtStatusSucceed(impl->query->getPolyHeight(visited[nvisited - 1], &stop.x, &h))) stop.y = h;
        result.area = impl->AreaOf(visited[nvisited - 1]);
    }
    result.hit = !reached;
    result.position = stop;
    result.normal = reached ? Vec3(0.0f) : Vec3(normal[0], normal[1], normal[2]);
    result.distance = glm::length(Vec2(stop.x - start.x, stop.z - start.z));
    return result;
}

namespace {
thread_local Random* gQueryRandom = nullptr;
float QueryRandom() { return gQueryRandom ? gQueryRandom->Value01Exclusive() : 0.5f; }
}  // namespace

NavMeshHit NavMesh::RandomPointNear(const Vec3& center, float radius, Random& random, uint32_t areaMask) const {
    NavMeshHit result;
    dtQueryFilter filter;
    NavMeshImpl::FillFilter(filter, areaMask, impl->defaultCosts);
    Vec3 start;
    const dtPolyRef startRef =
        impl->Nearest(center, Vec3(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX), filter, &start);
    if (!startRef) return result;
    radius = std::max(0.0f, radius);
    result.hit = true;
    result.position = start;
    result.area = impl->AreaOf(startRef);
    // The library picks a polygon that touches the circle and a point anywhere on it, so a point may lie
    // outside; draw again a few times and fall back to the start point.
    gQueryRandom = &random;
    for (int attempt = 0; attempt < 16 && radius > 0.0f; ++attempt) {
        dtPolyRef ref = 0;
        float p[3];
        if (dtStatusFailed(
                impl->query->findRandomPointAroundCircle(startRef, &start.x, radius, &filter, QueryRandom, &ref, p)) ||
            !ref)
            break;
        const Vec3 q(p[0], p[1], p[2]);
        if (glm::length(Vec2(q.x - start.x, q.z - start.z)) <= radius) {
            result.position = q;
            result.area = impl->AreaOf(ref);
            break;
        }
    }
    gQueryRandom = nullptr;
    result.distance = glm::length(result.position - center);
    return result;
}

NavObstacleId NavMesh::AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) {
    // The mesh is already kept one agent radius off walls; carved boxes get the same margin. Floor below
    // the box by less than an agent's height cannot be walked under it either (a car on its wheels).
    const float r = impl->settings.agentRadius;
    const float down = impl->settings.agentHeight * 0.5f;
    const float c[3] = {center.x, center.y - down, center.z};
    const float h[3] = {std::abs(halfExtents.x) + r, std::abs(halfExtents.y) + down, std::abs(halfExtents.z) + r};
    dtObstacleRef ref = 0;
    const dtStatus st = impl->tileCache->addBoxObstacle(c, h, yawDegrees * Deg2Rad, &ref);
    if (dtStatusFailed(st) || ref == 0) {
        Log::Error("Navigation: cannot add a carving obstacle (at most {} at once)", impl->settings.maxObstacles);
        return 0;
    }
    ++impl->obstacleCount;
    impl->obstaclesDirty = true;
    return static_cast<NavObstacleId>(ref);
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
    if (id == 0) return;
    if (dtStatusFailed(impl->tileCache->removeObstacle(static_cast<dtObstacleRef>(id)))) {
        Log::Warning("Navigation: obstacle {} is not in the mesh", id);
        return;
    }
    impl->obstacleCount = std::max(0, impl->obstacleCount - 1);
    impl->obstaclesDirty = true;
}

int NavMesh::ObstacleCount() const { return impl->obstacleCount; }

bool NavMesh::UpdateObstacles() {
    if (!impl->obstaclesDirty) return false;
    // The cache takes a bounded number of requests and tiles per call; run it until it has caught up.
    // Each call rebuilds one tile and drops it from the queue even when it fails, so a failed tile (logged)
    // does not hold up the rest.
    int failed = 0;
    for (int i = 0; i < 4096; ++i) {
        bool upToDate = false;
        if (dtStatusFailed(impl->tileCache->update(0.0f, impl->navMesh.get(), &upToDate))) ++failed;
        if (upToDate) break;
    }
    if (failed > 0)
        Log::Error("Navigation: {} tiles could not be rebuilt for obstacles; they keep their old polygons", failed);
    impl->obstaclesDirty = false;
    ++impl->revision;
    return true;
}

}  // namespace Engine
