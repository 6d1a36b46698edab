#pragma once
// What a bake takes: static geometry as a triangle soup with area marks, and the bake settings.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A prism standing on a convex polygon in the XZ plane; every cell inside gets `area`.
// NavAreaNotWalkable removes the cells (building footprints, so closed boxes leave no island on their
// roof or inside). Later volumes win over earlier ones.
struct NavConvexVolume {
    std::vector<Vec2> outline;  // (x, z) corners, either winding, >= 3
    float minY = 0.0f;          // metres
    float maxY = 0.0f;          // metres, > minY
    int area = 0;               // 0..NavMaxAreas-1 or NavAreaNotWalkable
};

struct NavBuildGeometry {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle, either winding (the up side is taken)
    // One per triangle, 0..NavMaxAreas-1 or NavAreaNotWalkable; empty means all area 0. Where two
    // surfaces lie within a climb of each other (a kerbed pavement over the road) the lower area wins.
    std::vector<int> triangleAreas;
    std::vector<NavConvexVolume> volumes;

    size_t TriangleCount() const { return indices.size() / 3; }
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area = 0);
    // A flat rectangle at height y (a quad of two triangles).
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y, int area = 0);
    // A closed axis-aligned box (all six faces).
    void AddBox(const Vec3& min, const Vec3& max, int area = 0);
    // The box's footprint as a non-walkable volume, from below its floor to above its top.
    void MarkFootprint(const Vec3& min, const Vec3& max);
};

struct NavBakeSettings;
// A fingerprint of everything a bake reads, so a cached mesh file can tell whether it is stale.
uint64_t NavSourceHash(const NavBuildGeometry& geometry, const NavBakeSettings& settings);

struct NavBakeSettings {
    float agentRadius = 0.4f;     // metres, 0.4..0.5 for people
    float agentHeight = 2.0f;     // metres
    float agentMaxClimb = 0.4f;   // metres: kerbs and steps up to this height are walked over
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // metres, horizontal voxel size (about half the radius)
    float cellHeight = 0.1f;      // metres, vertical voxel size
    int tileSize = 64;            // cells per tile side, 16..200
    float regionMinSize = 4.0f;   // cells^(1/2): smaller isolated patches are dropped
    float edgeMaxError = 1.3f;    // cells: contour simplification
    int maxObstacles = 256;       // carving obstacles the mesh can hold at once
};

}  // namespace Engine
