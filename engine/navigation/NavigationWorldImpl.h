#pragma once
// The crowd behind a NavigationWorld; for the navigation layer's .cpp files only.
#include "engine/navigation/NavTypes.h"

#include <memory>
#include <vector>

class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;

namespace Engine {

class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;

struct DtCrowdFree {
    void operator()(dtCrowd* p) const;
};

struct NavigationWorldImpl {
    static constexpr int FilterSlots = 16;  // the crowd's query filter types
    static constexpr float MaxAgentRadius = 1.0f;

    struct FilterSlot {
        uint32_t mask = NavAllAreas;
        NavAreaCosts costs;
        int users = 0;
    };
    enum class SlotKind : unsigned char { Free, Agent, Proxy };
    struct CrowdSlot {
        SlotKind kind = SlotKind::Free;
        NavMeshAgent* agent = nullptr;
        NavMeshObstacle* obstacle = nullptr;
        float fixed[3] = {0, 0, 0};  // a stand-in's position
    };

    int maxAgents = 0;
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<dtCrowd, DtCrowdFree> crowd;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    std::vector<CrowdSlot> slots;
    FilterSlot filters[FilterSlots];
    uint32_t meshRevision = 0;
    bool warnedFull = false;

    void Rebuild();                // a new crowd for the current mesh
    bool Place(NavMeshAgent& a);   // onto the crowd at the object's position
    void Remove(NavMeshAgent& a);  // off the crowd, path dropped
    int SlotFor(uint32_t mask, const NavAreaCosts& costs);
    void ReleaseSlot(int slot);
    const dtQueryFilter& Filter(int slot) const;
    dtCrowdAgent* Agent(const NavMeshAgent& a) const;
    void ApplyParams(NavMeshAgent& a);
    bool Plan(NavMeshAgent& a);  // synchronous path to the requested point
    void FollowBody(NavMeshAgent& a);
    void AfterStep(NavMeshAgent& a, float dt);
    void RepairAfterCarving();
    void UpdateObstacle(NavMeshObstacle& o, float dt);
    void DropCarving(NavMeshObstacle& o);
    void DropProxies(NavMeshObstacle& o);
    void RestoreProxies();
    float Remaining(const NavMeshAgent& a, bool* exact) const;
};

}  // namespace Engine
