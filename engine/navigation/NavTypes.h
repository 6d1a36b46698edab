#pragma once
// Small value types shared by the navigation layer: area numbers and masks, query results, progress.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace Engine {

// Navigation areas. A polygon carries one area number, 0..NavMaxAreas-1; an area mask has bit N set for
// area N. A mask of 0 allows no area, so a query with it finds nothing.
constexpr int NavMaxAreas = 16;
constexpr int NavAreaWalkable = 0;      // pavement and open ground
constexpr int NavAreaRoad = 3;          // carriageway; cost 5 by default, so people keep to the pavement
constexpr int NavAreaNotWalkable = -1;  // for bake input only: cells marked with it carry no polygon
constexpr uint32_t NavAllAreas = 0xFFFFu;
constexpr float NavDefaultRoadCost = 5.0f;

inline uint32_t NavAreaBit(int area) { return area >= 0 && area < NavMaxAreas ? (1u << area) : 0u; }

// The traversal cost per metre of each area. Costs are clamped to >= 0.
struct NavAreaCosts {
    float cost[NavMaxAreas];
    NavAreaCosts() {
        for (float& c : cost) c = 1.0f;
        cost[NavAreaRoad] = NavDefaultRoadCost;
    }
    bool operator==(const NavAreaCosts& o) const {
        for (int i = 0; i < NavMaxAreas; ++i)
            if (cost[i] != o.cost[i]) return false;
        return true;
    }
};

// Result of a point sample or a ray cast on the mesh.
struct NavMeshHit {
    bool hit = false;     // sample: a point was found; raycast: the ray was blocked before its end
    Vec3 position{0.0f};  // the point found, or where the ray stopped
    Vec3 normal{0.0f};    // raycast: the wall's normal (horizontal); sample: zero
    float distance = std::numeric_limits<float>::infinity();  // metres from the query point
    int area = -1;                                            // area of the polygon found, -1 when none
};

enum class NavPathStatus { Complete, Partial, Invalid };

// A planned path: its corners from start to end (the straight path along the mesh).
struct NavMeshPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;
    float Length() const {
        float d = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
        return d;
    }
};

// Progress of a bake or a load, 0..1; called on the caller's thread, never after the call returned.
using NavProgress = std::function<void(float)>;

}  // namespace Engine
