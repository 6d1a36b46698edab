#pragma once
// Debug geometry of the navigation state for the renderer: coloured lines and triangles in world space.
// Nothing here draws; the renderer uploads the lists as they are.
#include "engine/core/MathUtil.h"
#include "engine/navigation/NavTypes.h"

#include <vector>

namespace Engine {

class NavMesh;
class NavigationWorld;

struct NavDebugDraw {
    struct Line {
        Vec3 a, b;
        Vec4 color;  // RGBA 0..1
    };
    struct Triangle {
        Vec3 a, b, c;
        Vec4 color;
    };
    std::vector<Line> lines;
    std::vector<Triangle> triangles;

    // Lifts everything above the surface so it does not flicker against the ground (metres).
    float lift = 0.05f;

    void Clear() {
        lines.clear();
        triangles.clear();
    }
    // Polygons filled by area colour, with the mesh's outer edges as lines.
    void AddMesh(const NavMesh& mesh);
    void AddPath(const NavMeshPath& path, const Vec4& color = {1.0f, 0.9f, 0.1f, 1.0f});
    // Each agent as a circle of its radius, its velocity and the rest of its path.
    void AddAgents(const NavigationWorld& world);
    // Each obstacle's box outline at its base: red while carving, orange while it only stands in the crowd.
    void AddObstacles(const NavigationWorld& world);

    static Vec4 AreaColor(int area);
};

}  // namespace Engine
