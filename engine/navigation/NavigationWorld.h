#pragma once
// The world's navigation: the current mesh, the crowd of agents and the obstacles. Get it with
// world.GetOrAddSystem<NavigationWorld>(). AfterFrame (phase 4) runs the navigation update: obstacle
// changes, pending paths, the crowd step, then positions and rotations written back.
#include "engine/core/WorldSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class NavMeshAgent;
class NavMeshObstacle;
struct NavigationWorldImpl;

class NavigationWorld : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Navigation;
    static constexpr int DefaultMaxAgents = 512;  // agents plus obstacle stand-ins

    explicit NavigationWorld(int maxAgents = DefaultMaxAgents);
    ~NavigationWorld() override;

    // Replaces the mesh (nullptr clears it). Agents leave the old one and are placed on the new one.
    void SetNavMesh(std::unique_ptr<NavMesh> mesh);
    // Loads a baked file; on failure (logged) the current mesh stays.
    bool LoadNavMesh(const std::string& path, const NavProgress& progress = {});
    NavMesh* GetNavMesh() const;

    // The mesh's queries; nothing is found without a mesh.
    NavMeshHit SamplePosition(const Vec3& point, float maxDistance, uint32_t areaMask = NavAllAreas) const;
    NavMeshPath CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask = NavAllAreas) const;
    NavMeshHit Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask = NavAllAreas) const;

    // The navigation update; AfterFrame calls it with the frame's game time. A zero step still plans.
    void Update(float deltaTime);
    void AfterFrame(float deltaTime) override { Update(deltaTime); }

    int AgentCount() const;  // registered agents, on the mesh or not
    int AgentsOnMesh() const;
    const std::vector<NavMeshAgent*>& Agents() const;
    const std::vector<NavMeshObstacle*>& Obstacles() const;  // live ones, carving or not

    // For the navigation layer's components.
    NavigationWorldImpl& Impl() const { return *impl; }

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);

    std::unique_ptr<NavigationWorldImpl> impl;
};

}  // namespace Engine
