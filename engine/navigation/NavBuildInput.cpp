/*
 * Builds the triangle soup and volume marks for a bake, and hashes them together with the
 * settings. Quads and boxes break down into AddTriangle, which keeps vertices, indices and areas
 * in step, while a footprint only adds a volume. The hash reads the lists in stored order, so
 * adding the same shapes in another order changes it.
 */
#include "engine/navigation/NavBuildInput.h"

#include "engine/navigation/NavMeshImpl.h"
#include "engine/navigation/NavTypes.h"

#include <algorithm>
#include <cstring>

namespace Engine {

// The areas are topped up before the indices grow: with two unmarked triangles the list becomes
// two long, and the new area lands third, beside its own triangle.
void NavBuildGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area) {
    // Keep the per-triangle list in step when it was left empty so far (all area 0).
    if (triangleAreas.size() < TriangleCount()) triangleAreas.resize(TriangleCount(), NavAreaWalkable);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    triangleAreas.push_back(area);
}

void NavBuildGeometry::AddQuad(float minX, float minZ, float maxX, float maxZ, float y, int area) {
    const Vec3 a(minX, y, minZ), b(maxX, y, minZ), c(maxX, y, maxZ), d(minX, y, maxZ);
    AddTriangle(a, c, b, area);
    AddTriangle(a, d, c, area);
}

void NavBuildGeometry::AddBox(const Vec3& mn, const Vec3& mx, int area) {
    const Vec3 lo = glm::min(mn, mx), hi = glm::max(mn, mx);
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                       {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // The corner order makes all six faces wind outwards.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    for (const auto& f : faces) {
        AddTriangle(p[f[0]], p[f[1]], p[f[2]], area);
        AddTriangle(p[f[0]], p[f[2]], p[f[3]], area);
    }
}

void NavBuildGeometry::MarkFootprint(const Vec3& mn, const Vec3& mx) {
    const Vec3 lo = glm::min(mn, mx), hi = glm::max(mn, mx);
    NavConvexVolume v;
    v.outline = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
    // The margin keeps maxY above minY even for a flat box; heights 0 to 3 become -1 to 4.
    v.minY = lo.y - 1.0f;
    v.maxY = hi.y + 1.0f;
    v.area = NavAreaNotWalkable;
    volumes.push_back(std::move(v));
}

uint64_t NavSourceHash(const NavBuildGeometry& g, const NavBakeSettings& s) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    // The counts go first so that values cannot slide from one list into the next and still give
    // the same bytes.
    const uint64_t counts[] = {g.vertices.size(), g.indices.size(), g.triangleAreas.size(), g.volumes.size()};
    put(counts, sizeof counts);
    put(g.vertices.data(), g.vertices.size() * sizeof(Vec3));
    put(g.indices.data(), g.indices.size() * sizeof(uint32_t));
    put(g.triangleAreas.data(), g.triangleAreas.size() * sizeof(int));
    for (const NavConvexVolume& v : g.volumes) {
        const uint64_t n = v.outline.size();
        put(&n, sizeof n);
        put(v.outline.data(), v.outline.size() * sizeof(Vec2));
        // Fields go in one by one because the struct's raw bytes would include the vector's
        // pointers, which differ between runs.
        put(&v.minY, sizeof v.minY);
        put(&v.maxY, sizeof v.maxY);
        put(&v.area, sizeof v.area);
    }
    // A new bake setting must join one of these two arrays, or changing it leaves the hash as it
    // was.
    const float f[] = {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                       s.cellSize,    s.cellHeight,  s.regionMinSize, s.edgeMaxError};
    const int i[] = {s.tileSize, s.maxObstacles};
    put(f, sizeof f);
    put(i, sizeof i);
    return NavFileChecksum(bytes.data(), bytes.size());
}

}  // namespace Engine
