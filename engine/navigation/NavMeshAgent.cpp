/*
 * Gives one agent's commands to the world's shared crowd and reads its simulated state back.
 * Enabling registers the agent with the navigation system, and disabling or destroying it takes it
 * out; in between, position and velocity are read live from its crowd entry, with fallbacks when
 * it has none. A new destination is just snapped to the mesh and left pending for the next
 * navigation update to plan, whereas SetNextPosition and Warp act at once. Cached arrival data has
 * to be dropped whenever the agent or its goal changes.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshImpl.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavigationWorldImpl.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>

namespace Engine {

namespace {
Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (nav) nav->Unregister(*this);
}

void NavMeshAgent::OnEnable() { GetWorld().GetOrAddSystem<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() {
    if (nav) nav->Unregister(*this);
}

void NavMeshAgent::HashState(StateHasher& h) const {
    // Hashing goes through the accessors, so an agent without a crowd entry still adds defined
    // values: its object's position and zero velocity.
    h.Add(IsOnNavMesh());
    h.Add(hasPath);
    h.Add(pending);
    h.Add(stopped);
    h.Add(Destination());
    h.Add(NextPosition());
    h.Add(Velocity());
}

bool NavMeshAgent::IsOnNavMesh() const {
    // An agent can have a crowd entry and still be in the invalid state, with no usable polygon
    // under it; that counts as off the mesh.
    const dtCrowdAgent* ag = nav ? nav->Impl().Agent(*this) : nullptr;
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!nav || crowdIndex < 0) return false;
    NavMeshImpl& m = nav->Impl().mesh->Impl();
    dtQueryFilter filter;
    NavMeshImpl::FillFilter(filter, areaMask, costs);
    Vec3 onMesh;
    const NavPolyRef ref =
        m.Nearest(target, Vec3(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX), filter, &onMesh);
    if (!ref) return false;
    requested = onMesh;
    requestedRef = ref;
    // hasPath is left alone, so an old path can still be held while this is set; Destination()
    // therefore tests pending first.
    pending = true;
    // A hold left over from the previous goal would keep DesiredVelocity() at zero.
    ClearArrival();
    return true;
}

Vec3 NavMeshAgent::Destination() const {
    if (pending) return requested;
    if (hasPath) return destination;
    return NextPosition();
}

bool NavMeshAgent::HasPath() const { return hasPath; }
bool NavMeshAgent::PathPending() const { return pending; }
NavPathStatus NavMeshAgent::PathStatus() const { return pathStatus; }

float NavMeshAgent::RemainingDistance() const {
    if (!nav) return 0.0f;
    if (remainingCached && hasPath && !pending) return cachedRemaining;
    return nav->Impl().Remaining(*this, nullptr);
}

void NavMeshAgent::ResetPath() {
    // Without a crowd entry there is no target to reset, but the flags below are still cleared.
    // stopped is untouched, so a halted agent stays halted after its next destination.
    if (nav && nav->Impl().crowd && crowdIndex >= 0) nav->Impl().crowd->resetMoveTarget(crowdIndex);
    hasPath = pending = false;
    ClearArrival();
    pathStatus = NavPathStatus::Invalid;
}

Vec3 NavMeshAgent::DesiredVelocity() const {
    const dtCrowdAgent* ag = nav ? nav->Impl().Agent(*this) : nullptr;
    if (!ag || stopped || holding) return Vec3(0.0f);
    return ToVec(ag->nvel);
}

Vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* ag = nav ? nav->Impl().Agent(*this) : nullptr;
    return ag ? ToVec(ag->vel) : Vec3(0.0f);
}

Vec3 NavMeshAgent::NextPosition() const {
    const dtCrowdAgent* ag = nav ? nav->Impl().Agent(*this) : nullptr;
    return ag ? ToVec(ag->npos) : GetTransform().Position();
}

void NavMeshAgent::SetNextPosition(const Vec3& position) {
    dtCrowdAgent* ag = nav ? nav->Impl().Agent(*this) : nullptr;
    if (!ag) return;
    NavigationWorldImpl& w = nav->Impl();
    // The corridor slides along the mesh and may end short of the requested point, so npos is
    // copied from the corridor and not from the argument.
    ag->corridor.movePosition(&position.x, w.mesh->Impl().query.get(), &w.Filter(filterSlot));
    dtVcopy(ag->npos, ag->corridor.getPos());
    remainingCached = false;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!nav || !nav->Impl().crowd) return false;
    NavigationWorldImpl& w = nav->Impl();
    dtQueryFilter filter;
    NavMeshImpl::FillFilter(filter, areaMask, costs);
    Vec3 onMesh;
    // Tested before the agent leaves the crowd, so a failed warp changes nothing.
    if (!w.mesh->Impl().Nearest(position, Vec3(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX), filter,
                                &onMesh))
        return false;
    w.Remove(*this);
    GetTransform().SetPosition(onMesh);
    return w.Place(*this);
}

void NavMeshAgent::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavMaxAreas) {
        Log::Warning("Navigation: area {} is out of range 0..{}", area, NavMaxAreas - 1);
        return;
    }
    // Negative costs become 0 and non-finite ones 1: -2 gives 0, infinity gives 1.
    costs.cost[area] = std::isfinite(cost) ? std::max(0.0f, cost) : 1.0f;
}

float NavMeshAgent::GetAreaCost(int area) const { return area >= 0 && area < NavMaxAreas ? costs.cost[area] : 0.0f; }

std::vector<Vec3> NavMeshAgent::PathCorners() const {
    std::vector<Vec3> out;
    dtCrowdAgent* ag = nav ? nav->Impl().Agent(*this) : nullptr;
    if (!ag) return out;
    out.push_back(ToVec(ag->npos));
    if (!hasPath || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return out;
    NavigationWorldImpl& w = nav->Impl();
    constexpr int Max = 64;
    float verts[Max * 3];
    unsigned char flags[Max];
    dtPolyRef polys[Max];
    // At most 64 corners are returned, so a longer path is cut off there.
    const int n = ag->corridor.findCorners(verts, flags, polys, Max, w.mesh->Impl().query.get(), &w.Filter(filterSlot));
    for (int i = 0; i < n; ++i) out.push_back(ToVec(verts + i * 3));
    return out;
}

}  // namespace Engine
