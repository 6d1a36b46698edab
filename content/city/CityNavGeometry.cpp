/*
 * Describes the city to the navmesh baker. BuildNavGeometry lays down walkable ground and pavement
 * tops, marks road and crossing areas over them, then marks the footprints of buildings, garages
 * and sea walls; CityNavSettings gives the agent and cell sizes for the same bake.
 */
#include "content/city/CityNavGeometry.h"

#include "engine/navigation/NavTypes.h"

#include <algorithm>
#include <cmath>

namespace Content::City {
namespace {

// Only x and z of the corners form the outline. The height band from -1 to 1 takes in both the
// road at 0 and the pavement tops.
void AddVolume(Engine::NavBuildGeometry& g, const Surface& s, int area) {
    Engine::NavConvexVolume v;
    for (const Engine::Vec3& p : s.corners) v.outline.push_back({p.x, p.z});
    v.minY = -1.0f;
    v.maxY = 1.0f;
    v.area = area;
    g.volumes.push_back(std::move(v));
}

void Footprint(Engine::NavBuildGeometry& g, const CityBox& b) {
    // City boxes turn by multiples of 90 degrees.
    bool swapped = std::fmod(std::abs(b.yaw) + 45.0f, 180.0f) > 90.0f;
    // The half extents swap x and z on a quarter turn: yaw 90 gives 135, which is over 90, so they
    // swap; yaw 180 gives 225, which wraps to 45, so they stay. The added 45 leaves room for
    // rounding in the yaw.
    Engine::Vec3 h = swapped ? Engine::Vec3(b.halfExtents.z, b.halfExtents.y, b.halfExtents.x) : b.halfExtents;
    g.MarkFootprint(b.centre - h, b.centre + h);
}

}  // namespace

Engine::NavBakeSettings CityNavSettings() {
    Engine::NavBakeSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 2.0f;
    s.agentMaxClimb = 0.4f;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    s.tileSize = 96;
    s.maxObstacles = 512;
    return s;
}

Engine::NavBuildGeometry BuildNavGeometry(const CityLayout& city) {
    Engine::NavBuildGeometry g;
    float h = city.halfSize;
    g.AddQuad(-h, -h, h, h, 0.0f, Engine::NavAreaWalkable);
    // The raised pavements over it (a kerb is well within a person's climb).
    for (const Surface& s : city.surfaces)
        if (s.kind == SurfaceKind::Pavement) {
            const Engine::Vec3* p = s.corners;
            g.AddTriangle(p[0], p[1], p[2], Engine::NavAreaWalkable);
            g.AddTriangle(p[0], p[2], p[3], Engine::NavAreaWalkable);
        }
    // Carriageways first, then the crossings over them (later volumes win).
    for (const Surface& s : city.surfaces)
        if (s.kind == SurfaceKind::Road || s.kind == SurfaceKind::Junction) AddVolume(g, s, Engine::NavAreaRoad);
    for (const Surface& s : city.surfaces)
        if (s.kind == SurfaceKind::Crossing) AddVolume(g, s, Engine::NavAreaWalkable);
    for (const Building& b : city.buildings) Footprint(g, b.box);
    for (const Garage& gar : city.garages) {
        for (const CityBox& w : gar.walls)
            if (w.centre.y - w.halfExtents.y < 2.0f) Footprint(g, w);  // the roof and lintel leave the floor free
        // The door is marked where it stands closed.
        Footprint(g, gar.door);
    }
    for (const CityBox& w : city.seaWalls) Footprint(g, w);
    return g;
}

}  // namespace Content::City
