#pragma once
// A navigation agent: plans on the world's navigation mesh and steers with the crowd (avoiding other
// agents and obstacles). The crowd runs in the navigation update (phase 4, after the routines).
//
// Two ways to use it:
// - the agent moves its object (updatePosition on): the object's position follows the crowd;
// - the body leads (updatePosition off): the agent plans and reports DesiredVelocity for the caller's
//   locomotion, and each navigation update it is moved to the body's position along the mesh, without
//   re-planning (what SetNextPosition does).
// Either way, an object moved by other code (a pool re-using it, a teleport) takes its agent along: the
// agent is placed again where the object now is and keeps its destination.
// The component is live only while enabled; a disabled agent leaves the crowd and keeps nothing.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/navigation/NavTypes.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    float radius = 0.4f;              // metres, > 0
    float height = 2.0f;              // metres
    float speed = 3.5f;               // metres per second, the top speed along the path
    float acceleration = 8.0f;        // metres per second squared
    float angularSpeed = 120.0f;      // degrees per second the object turns at when rotation updating is on
    float stoppingDistance = 0.0f;    // metres: the agent brakes to hold once its remaining distance is at most this
    uint32_t areaMask = NavAllAreas;  // areas it may walk on (bit N = area N)
    int avoidanceQuality = 4;         // 0 none, 1 low .. 4 high
    // How hard neighbours within the agent's query range (12 radii) push it away, >= 0. Obstacles count as
    // neighbours, so an agent sent to stand next to one (a fighter at his opponent) needs it low.
    float separationWeight = 2.0f;
    bool updatePosition = true;  // false: the body leads (see above)
    bool updateRotation = true;  // turn the object towards the velocity

    ~NavMeshAgent() override;

    // On the crowd: placed on the mesh (within 2 m horizontally of the object). Off the mesh nothing
    // plans; placing is retried every navigation update.
    bool IsOnNavMesh() const;
    // Plans a path to the mesh point nearest target. The path is found by the next navigation update
    // (PathPending until then). False (nothing changes) when the agent is off the mesh or no mesh point of
    // its areas lies within 2 m horizontally and 4 m vertically of the target.
    bool SetDestination(const Vec3& target);
    Vec3 Destination() const;  // the point on the mesh being walked to (the object's position without a path)
    // A path is held from its planning until ResetPath, a new destination, Warp or leaving the mesh; it
    // stays held on arrival, so arrival reads as RemainingDistance() <= stoppingDistance.
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;  // Partial: the destination was unreachable; the path ends nearest it
    // Metres along the path to its end; 0 without a path, infinity while pending.
    float RemainingDistance() const;
    void ResetPath();

    // A stopped agent keeps its path and slows to a halt; Resume lets it go on.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value) { stopped = value; }
    void Stop() { stopped = true; }
    void Resume() { stopped = false; }

    Vec3 DesiredVelocity() const;  // the crowd's steering velocity (after avoidance); zero when holding
    Vec3 Velocity() const;
    // The agent's own simulated position. Setting it moves the agent along the mesh towards the point
    // without re-planning its path.
    Vec3 NextPosition() const;
    void SetNextPosition(const Vec3& position);
    // Moves agent and object to the mesh point nearest position, dropping the path; false when none.
    bool Warp(const Vec3& position);

    // Cost per metre of an area for this agent's planning (area 3 costs 5 unless changed); used from the
    // next plan on, the current path is kept.
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;
    const NavAreaCosts& AreaCosts() const { return costs; }

    // The remaining corners of the path, starting at the agent (for debug drawing).
    std::vector<Vec3> PathCorners() const;

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHasher& h) const override;

private:
    friend class NavigationWorld;
    friend struct NavigationWorldImpl;

    void ClearArrival() {
        remainingCached = false;
        tailValid = false;
        holding = false;
        approachSpeed = std::numeric_limits<float>::infinity();
    }

    NavigationWorld* nav = nullptr;  // set while registered
    int crowdIndex = -1;             // -1 = off the mesh
    int filterSlot = 0;
    bool stopped = false;
    bool holding = false;  // within stopping distance of the end
    bool pending = false;
    bool hasPath = false;
    NavPathStatus pathStatus = NavPathStatus::Invalid;
    Vec3 written{0.0f};    // where the agent last put (or found) the object
    Vec3 requested{0.0f};  // destination on the mesh, waiting for the next update
    unsigned int requestedRef = 0;
    Vec3 destination{0.0f};
    NavAreaCosts costs;
    float cachedRemaining = 0.0f;  // from the last crowd step; valid until the agent or its path changes
    bool remainingCached = false;
    // Length of the path beyond the crowd's last known corner, kept until that corner or the path changes.
    mutable bool tailValid = false;
    mutable float tailFrom[3] = {0, 0, 0};
    mutable unsigned int tailPoly = 0;
    mutable int tailPathCount = 0;
    mutable float tailLength = 0.0f;
    float approachSpeed = std::numeric_limits<float>::infinity();  // braking limit near the stopping distance
    float appliedSpeed = -1.0f;                                    // the crowd parameters last handed over
    float appliedAccel = -1.0f;
    float appliedRadius = -1.0f;
    float appliedHeight = -1.0f;
    int appliedQuality = -1;
    float appliedSeparation = -1.0f;
    int appliedSlot = -1;
};

}  // namespace Engine
