#pragma once
// A baked, tiled navigation mesh: bake from geometry, save and load, queries, carving obstacles.
//
// The mesh is kept as a tile cache (per-tile voxel layers) beside the polygon mesh built from it, so a
// carving obstacle rebuilds only the tiles it touches. The file holds both, so loading does no building.
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Random;
struct NavMeshImpl;

using NavObstacleId = uint32_t;  // 0 = none

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds a mesh from the geometry; nullptr (logged) when the input is empty or a build step fails.
    static std::unique_ptr<NavMesh> Bake(const NavBuildGeometry& geometry, const NavBakeSettings& settings = {},
                                         const NavProgress& progress = {});
    // Reads a file written by Save. A missing, truncated, corrupt or foreign file is logged and gives nullptr.
    static std::unique_ptr<NavMesh> Load(const std::string& path, const NavProgress& progress = {});
    static std::unique_ptr<NavMesh> LoadFromMemory(const std::vector<uint8_t>& bytes, const NavProgress& progress = {});
    // The cached-file path of the game: loads `path` when it holds a mesh baked from this very geometry
    // and these settings; otherwise (missing, stale, damaged) bakes, saves to `path` and returns the new
    // mesh. nullptr only when the bake fails. A mesh that cannot be saved is still returned (logged).
    static std::unique_ptr<NavMesh> LoadOrBake(const std::string& path, const NavBuildGeometry& geometry,
                                               const NavBakeSettings& settings = {}, const NavProgress& progress = {});
    // Writes the mesh; false (logged) when it cannot. Carving obstacles must be removed first, since the
    // file keeps the mesh as baked.
    bool Save(const std::string& path) const;
    std::vector<uint8_t> SaveToMemory() const;  // empty when it cannot

    const NavBakeSettings& Settings() const;
    // NavSourceHash of the bake input (kept in the file); 0 for a mesh of unknown origin.
    uint64_t SourceHash() const;
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    int TileCount() const;  // polygon tiles in the mesh
    int PolygonCount() const;

    // Default traversal costs for queries that do not pass their own (area 3 costs 5).
    const NavAreaCosts& DefaultCosts() const;
    void SetDefaultAreaCost(int area, float cost);

    // ---- queries (all positions in world space, metres) ----
    // The nearest point on the mesh within maxDistance of `point` on an area of `areaMask`.
    NavMeshHit SamplePosition(const Vec3& point, float maxDistance, uint32_t areaMask = NavAllAreas) const;
    // A path between the mesh points nearest to `from` and `to` (each within 2 m horizontally and 4 m
    // vertically). Partial when `to` cannot be reached: it then ends at the reachable point nearest to it.
    NavMeshPath CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask = NavAllAreas,
                              const NavAreaCosts* costs = nullptr) const;
    // Walks from `from` (snapped to the mesh) towards `to` along the surface; hit is true when an edge of
    // the allowed mesh stops it, with `position` there and the edge's normal. A start with no allowed
    // mesh within 2 m is blocked where it stands (hit, distance 0).
    NavMeshHit Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask = NavAllAreas) const;
    // A random mesh point within `radius` (horizontally) of the mesh point nearest `center`, reachable
    // from it; hit false when `center` is not on the mesh.
    NavMeshHit RandomPointNear(const Vec3& center, float radius, Random& random, uint32_t areaMask = NavAllAreas) const;

    // ---- carving obstacles ----
    // An upright box turned by yawDegrees about Y. Its cells, grown by the agent radius and down to an
    // agent's height below the box, drop out of the mesh at the next UpdateObstacles. 0 (logged) when
    // the mesh holds its maximum number of obstacles.
    NavObstacleId AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees);
    void RemoveObstacle(NavObstacleId id);
    int ObstacleCount() const;
    // Rebuilds every tile touched by obstacles added or removed since the last call. Returns true when
    // some tile changed (agents' paths may then need re-planning).
    bool UpdateObstacles();

    // For the navigation layer's own use (crowds, debug drawing).
    NavMeshImpl& Impl() const { return *impl; }

private:
    NavMesh();
    std::unique_ptr<NavMeshImpl> impl;
    friend struct NavMeshImpl;
};

}  // namespace Engine
