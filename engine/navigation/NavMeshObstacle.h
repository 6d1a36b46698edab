#pragma once
// Something agents keep clear of. A carving obstacle cuts an upright box (grown by the agent radius)
// out of the mesh, so paths go around it; a non-carving one stays in the crowd as standing circles that
// agents steer around without re-planning. Changes apply at the next navigation update; a carving
// obstacle is re-carved when it has moved more than carvingMoveThreshold or turned more than 2 degrees.
// Carving rebuilds mesh tiles, so by default only a stationary obstacle carves: one that has not moved
// past the threshold for carvingTimeToStationary seconds; while it moves it stands in the crowd instead.
// A non-carving obstacle on an object whose agent is live stands for nothing: the agent itself is
// already in the crowd, and would otherwise steer away from its own obstacle.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <vector>

namespace Engine {

class NavigationWorld;

enum class NavObstacleShape { Box, Capsule };

class NavMeshObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    Vec3 center{0.0f};            // local offset of the shape's centre
    Vec3 size{1.0f, 1.0f, 1.0f};  // box: local size in metres (scaled by the object)
    float radius = 0.5f;          // capsule: metres
    float height = 2.0f;          // capsule: metres
    bool carving = false;
    float carvingMoveThreshold = 0.1f;  // metres
    bool carveOnlyStationary = true;
    float carvingTimeToStationary = 0.5f;  // seconds of game time

    ~NavMeshObstacle() override;

    bool IsCarved() const { return carvedId != 0; }

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHasher& h) const override;

private:
    friend class NavigationWorld;
    friend struct NavigationWorldImpl;

    NavigationWorld* nav = nullptr;
    uint32_t carvedId = 0;
    Vec3 carvedCenter{0.0f};
    Vec3 carvedHalf{0.0f};
    float carvedYaw = 0.0f;
    Vec3 seenCenter{0.0f};  // pose the stationary timer measures from
    float seenYaw = 0.0f;
    float stillTime = 0.0f;
    bool seen = false;
    std::vector<int> proxies;  // crowd slots standing in for a non-carving obstacle
    Vec3 proxyCenter{0.0f};
    float proxyYaw = 0.0f;
    Vec3 proxyHalf{0.0f};
};

}  // namespace Engine
