/*
 * Turns navigation state into coloured lines and triangles for drawing. The Add methods append to
 * the shared lists and clear nothing, so they can run in any order and their output piles up. Mesh
 * and obstacle shapes are offset upwards by lift, paths and agents by twice that, which keeps the
 * layers apart.
 */
#include "engine/navigation/NavDebugDraw.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshImpl.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationWorld.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>

namespace Engine {

Vec4 NavDebugDraw::AreaColor(int area) {
    if (area == NavAreaWalkable) return {0.0f, 0.75f, 1.0f, 0.5f};
    if (area == NavAreaRoad) return {0.6f, 0.6f, 0.6f, 0.5f};
    // Other areas: spread hues so neighbours differ.
    const float h = std::fmod(static_cast<float>(area) * 0.618f, 1.0f);
    // The three sines sit a third of a turn apart and are scaled into 0..1. Area 5 gives h = 0.09
    // and area 6 gives 0.708, so adjacent numbers land far apart on the colour wheel.
    return {0.5f + 0.5f * std::sin(h * 6.283f), 0.5f + 0.5f * std::sin(h * 6.283f + 2.094f),
            0.5f + 0.5f * std::sin(h * 6.283f + 4.188f), 0.5f};
}

void NavDebugDraw::AddMesh(const NavMesh& mesh) {
    const dtNavMesh& nm = *mesh.Impl().navMesh;
    const Vec3 up(0.0f, lift, 0.0f);
    const Vec4 edge(0.0f, 0.2f, 0.35f, 1.0f);
    for (int ti = 0; ti < nm.getMaxTiles(); ++ti) {
        const dtMeshTile* tile = nm.getTile(ti);
        // The loop runs over the mesh's tile capacity, so unused slots turn up here without a
        // header.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            // Off-mesh connections have no detail mesh, so they must be skipped before
            // detailMeshes is indexed.
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            auto vert = [&](int k) {
                const float* v = &tile->verts[p.verts[k] * 3];
                return Vec3(v[0], v[1], v[2]) + up;
            };
            const dtPolyDetail& pd = tile->detailMeshes[i];
            const Vec4 color = AreaColor(p.getArea());
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
                Vec3 c[3];
                for (int k = 0; k < 3; ++k) {
                    // Detail indices below vertCount name the polygon's own corners; higher ones
                    // count into the tile's extra detail vertices. With vertCount 5 and vertBase
                    // 40, index 7 reads detail vertex 42.
                    if (t[k] < p.vertCount) {
                        c[k] = vert(t[k]);
                    } else {
                        const float* v = &tile->detailVerts[(pd.vertBase + t[k] - p.vertCount) * 3];
                        c[k] = Vec3(v[0], v[1], v[2]) + up;
                    }
                }
                triangles.push_back({c[0], c[1], c[2], color});
            }
            // Zero means no neighbour across that edge, so only outer borders are outlined. Edges
            // marked as leading to another tile are non-zero and stay undrawn. The modulo joins
            // the last corner to the first.
            for (int k = 0; k < p.vertCount; ++k)
                if (p.neis[k] == 0) lines.push_back({vert(k), vert((k + 1) % p.vertCount), edge});
        }
    }
}

void NavDebugDraw::AddPath(const NavMeshPath& path, const Vec4& color) {
    const Vec3 up(0.0f, lift * 2.0f, 0.0f);
    // Starting at 1 means a path with no corners or just one adds nothing.
    for (size_t i = 1; i < path.corners.size(); ++i)
        lines.push_back({path.corners[i - 1] + up, path.corners[i] + up, color});
}

void NavDebugDraw::AddAgents(const NavigationWorld& world) {
    const Vec3 up(0.0f, lift * 2.0f, 0.0f);
    const Vec4 onMesh(0.2f, 1.0f, 0.2f, 1.0f), offMesh(1.0f, 0.2f, 0.2f, 1.0f);
    const Vec4 velocity(1.0f, 1.0f, 1.0f, 1.0f), path(1.0f, 0.6f, 0.0f, 1.0f);
    constexpr int Segments = 12;
    for (const NavMeshAgent* a : world.Agents()) {
        const Vec3 c = a->NextPosition() + up;
        const Vec4 col = a->IsOnNavMesh() ? onMesh : offMesh;
        for (int i = 0; i < Segments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / Segments;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / Segments;
            lines.push_back({c + a->radius * Vec3(std::sin(a0), 0.0f, std::cos(a0)),
                             c + a->radius * Vec3(std::sin(a1), 0.0f, std::cos(a1)), col});
        }
        // The line ends where the agent would be after one unit of time at its current velocity,
        // so a standing agent shows none.
        lines.push_back({c, c + a->Velocity(), velocity});
        const std::vector<Vec3> corners = a->PathCorners();
        for (size_t i = 1; i < corners.size(); ++i) lines.push_back({corners[i - 1] + up, corners[i] + up, path});
    }
}

void NavDebugDraw::AddObstacles(const NavigationWorld& world) {
    const Vec4 carved(1.0f, 0.1f, 0.1f, 1.0f), standing(1.0f, 0.55f, 0.1f, 1.0f);
    for (const NavMeshObstacle* o : world.Obstacles()) {
        const Transform& t = o->GetTransform();
        // A shape other than a box is drawn as the square around its radius. The abs lets a
        // negative box size give the same outline as a positive one.
        const Vec3 half =
            o->shape == NavObstacleShape::Box ? glm::abs(o->size) * 0.5f : Vec3(o->radius, o->height * 0.5f, o->radius);
        Vec3 c[4];
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        // These corners lie on the obstacle's underside, in order around it. Lift is added after
        // the transform so that it stays vertical when the obstacle is tilted.
        for (int k = 0; k < 4; ++k)
            c[k] = t.TransformPoint(o->center + Vec3(sx[k] * half.x, -half.y, sz[k] * half.z)) + Vec3(0.0f, lift, 0.0f);
        const Vec4 col = o->carving ? carved : standing;
        for (int k = 0; k < 4; ++k) lines.push_back({c[k], c[(k + 1) % 4], col});
    }
}

}  // namespace Engine
