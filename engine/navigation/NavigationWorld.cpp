/*
 * Steers agents over the mesh with a Detour crowd and keeps obstacles out of their way, either
 * carved from the mesh or standing in the crowd. Each Update settles obstacles, lets the mesh
 * rebuild, repairs paths that lost polygons, places and plans agents, steps the crowd once and
 * then writes the results back to the transforms. Agents and proxies share one pool of crowd
 * indices, mirrored in slots, while area settings live in a few reference-counted filter slots.
 * Crowd indices, filter slots and carved ids belong to one mesh, so SetNavMesh discards them all
 * and places the agents again.
 */
#include "engine/navigation/NavigationWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshImpl.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationWorldImpl.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

void DtCrowdFree::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

namespace {

// Paths handed to an agent's corridor (the crowd's corridors hold 256 polygons).
constexpr int CrowdPathMax = 250;
// A body that ends up farther than this from where the agent could follow it was moved by other means
// (teleported, knocked off); the agent is placed again.
constexpr float FollowTolerance = 0.75f;
// Proxies take indices from the same crowd as agents, so this caps what one long obstacle can use
// up.
constexpr int ProxyMax = 8;

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// Avoidance quality levels 1..4: the crowd samples more velocities at higher quality.
void ConfigureAvoidance(dtCrowd& crowd) {
    // Starts from the crowd's own parameter set 0, so whatever is not assigned below keeps the
    // library's value. Sets 0..3 serve quality levels 1..4; level 0 uses none of them, because
    // AgentParams leaves the avoidance flag off.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    const unsigned char levels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = levels[i][0];
        p.adaptiveRings = levels[i][1];
        p.adaptiveDepth = levels[i][2];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

// Clamps the agent's public fields into usable values. The two ranges grow with the radius: 0.5 m
// gives a 6 m neighbour search and 15 m for shortening the path. Quality 3 becomes avoidance type
// 2, and quality 0 also maps to type 0 but without the flag that would use it.
dtCrowdAgentParams AgentParams(const NavMeshAgent& a, int slot, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.05f, 3.0f);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    const int q = std::clamp(a.avoidanceQuality, 0, 4);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                    (q > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, q - 1));
    p.separationWeight = std::max(0.0f, a.separationWeight);
    p.queryFilterType = static_cast<unsigned char>(slot);
    return p;
}

}  // namespace

// ---------------------------------------------------------------- impl

void NavigationWorldImpl::Rebuild() {
    // These indices point into the crowd about to be freed. They are reset by hand rather than
    // through Remove, since the filter counts and crowd slots are wiped as a whole below.
    for (NavMeshAgent* a : agents) {
        a->crowdIndex = -1;
        a->hasPath = a->pending = false;
        a->ClearArrival();
        a->pathStatus = NavPathStatus::Invalid;
        a->appliedSlot = -1;
    }
    for (NavMeshObstacle* o : obstacles) {
        o->carvedId = 0;  // belonged to the old mesh
        o->proxies.clear();
    }
    for (FilterSlot& f : filters) f = FilterSlot{};
    slots.assign(static_cast<size_t>(maxAgents), CrowdSlot{});
    crowd.reset();
    // Without a mesh there is no crowd, and the other methods take a null crowd to mean that
    // nothing can be placed.
    if (!mesh) return;
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(maxAgents, MaxAgentRadius, mesh->Impl().navMesh.get())) {
        Log::Error("Navigation: cannot create a crowd of {} agents", maxAgents);
        crowd.reset();
        return;
    }
    ConfigureAvoidance(*crowd);
    // Fills even the unused filters, because proxies query with filter 0 whether or not an agent
    // has claimed it.
    for (int i = 0; i < FilterSlots; ++i)
        NavMeshImpl::FillFilter(*crowd->getEditableFilter(i), filters[i].mask, filters[i].costs);
    meshRevision = mesh->Impl().revision;
}

// Finds the filter for a mask and cost set, counting its users. Two agents with equal settings get
// the same slot with users at 2; a slot is overwritten only once its count is back to 0. When all
// are taken the caller shares slot 0, whose settings differ from those it asked for. Each call
// must be paired with one ReleaseSlot.
int NavigationWorldImpl::SlotFor(uint32_t mask, const NavAreaCosts& costs) {
    for (int i = 0; i < FilterSlots; ++i)
        if (filters[i].users > 0 && filters[i].mask == mask && filters[i].costs == costs) {
            ++filters[i].users;
            return i;
        }
    for (int i = 0; i < FilterSlots; ++i)
        if (filters[i].users == 0) {
            filters[i].mask = mask;
            filters[i].costs = costs;
            filters[i].users = 1;
            if (crowd) NavMeshImpl::FillFilter(*crowd->getEditableFilter(i), mask, costs);
            return i;
        }
    Log::Warning("Navigation: more than {} different area settings among agents; one shares the first", FilterSlots);
    ++filters[0].users;
    return 0;
}

void NavigationWorldImpl::ReleaseSlot(int slot) {
    if (slot >= 0 && slot < FilterSlots && filters[slot].users > 0) --filters[slot].users;
}

const dtQueryFilter& NavigationWorldImpl::Filter(int slot) const { return *crowd->getFilter(slot); }

dtCrowdAgent* NavigationWorldImpl::Agent(const NavMeshAgent& a) const {
    if (!crowd || a.crowdIndex < 0) return nullptr;
    return crowd->getEditableAgent(a.crowdIndex);
}

// Puts the agent into the crowd at the mesh point nearest its body, searching 2 m sideways and 4 m
// up and down. The filter slot is claimed first because the search needs its filter, so both
// failure paths have to give it back.
bool NavigationWorldImpl::Place(NavMeshAgent& a) {
    if (!crowd) return false;
    const int slot = SlotFor(a.areaMask, a.costs);
    Vec3 onMesh;
    const Vec3 pos = a.GetTransform().Position();
    if (!mesh->Impl().Nearest(pos, Vec3(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX), Filter(slot),
                              &onMesh)) {
        ReleaseSlot(slot);
        return false;
    }
    const float maxSpeed = (a.stopped || a.holding) ? 0.0f : std::min(a.speed, a.approachSpeed);
    const dtCrowdAgentParams p = AgentParams(a, slot, maxSpeed);
    const int idx = crowd->addAgent(&onMesh.x, &p);
    if (idx < 0) {
        // Update tries to place an agent again on every call, so without this flag a full crowd
        // would flood the log.
        if (!warnedFull)
            Log::Warning("Navigation: the crowd is full ({} agents); an agent stays off the mesh", maxAgents);
        warnedFull = true;
        ReleaseSlot(slot);
        return false;
    }
    slots[static_cast<size_t>(idx)] = CrowdSlot{SlotKind::Agent, &a, nullptr, {}};
    a.crowdIndex = idx;
    // Holds the body's position, not the mesh point, because Update compares it with the transform
    // to notice moves made by others.
    a.written = pos;
    a.filterSlot = slot;
    // The applied values record what the crowd was last told; ApplyParams compares against them.
    a.appliedSlot = slot;
    a.appliedSpeed = maxSpeed;
    a.appliedAccel = a.acceleration;
    a.appliedRadius = a.radius;
    a.appliedHeight = a.height;
    a.appliedQuality = a.avoidanceQuality;
    a.appliedSeparation = a.separationWeight;
    return true;
}

// Takes the agent out of the crowd but leaves it registered, so the next Update tries to place it
// again. Its path and any pending request are dropped; a caller that wants to keep the goal must
// save it first. For an agent already off the mesh only the path state is cleared.
void NavigationWorldImpl::Remove(NavMeshAgent& a) {
    if (crowd && a.crowdIndex >= 0) {
        crowd->removeAgent(a.crowdIndex);
        slots[static_cast<size_t>(a.crowdIndex)] = CrowdSlot{};
        ReleaseSlot(a.filterSlot);
    }
    a.crowdIndex = -1;
    a.hasPath = a.pending = false;
    a.ClearArrival();
    a.pathStatus = NavPathStatus::Invalid;
}

// Passes changed settings on to the crowd; the agent must be in it. It runs for each placed agent
// on every update, so it returns early when nothing differs from the applied values.
void NavigationWorldImpl::ApplyParams(NavMeshAgent& a) {
    const FilterSlot& f = filters[a.filterSlot];
    // Releasing first lets a sole user take its own slot again, refilled by SlotFor. An agent that
    // had to share slot 0 differs here every time, and so moves to a slot of its own once one is
    // free.
    if (f.mask != a.areaMask || !(f.costs == a.costs)) {
        ReleaseSlot(a.filterSlot);
        a.filterSlot = SlotFor(a.areaMask, a.costs);
    }
    const float maxSpeed = (a.stopped || a.holding) ? 0.0f : std::min(a.speed, a.approachSpeed);
    if (maxSpeed == a.appliedSpeed && a.acceleration == a.appliedAccel && a.radius == a.appliedRadius &&
        a.height == a.appliedHeight && a.avoidanceQuality == a.appliedQuality && a.filterSlot == a.appliedSlot &&
        a.separationWeight == a.appliedSeparation)
        return;
    const dtCrowdAgentParams p = AgentParams(a, a.filterSlot, maxSpeed);
    crowd->updateAgentParameters(a.crowdIndex, &p);
    a.appliedSpeed = maxSpeed;
    a.appliedAccel = a.acceleration;
    a.appliedRadius = a.radius;
    a.appliedHeight = a.height;
    a.appliedQuality = a.avoidanceQuality;
    a.appliedSeparation = a.separationWeight;
    a.appliedSlot = a.filterSlot;
}

// Plans the whole path at once instead of through the crowd's path queue, and leaves the crowd
// agent as if a queued request had just finished. The agent must be in the crowd. Either end
// missing from the mesh, or a failed search, ends with no path and status Invalid.
bool NavigationWorldImpl::Plan(NavMeshAgent& a) {
    a.pending = false;
    dtCrowdAgent* ag = Agent(a);
    const dtQueryFilter& filter = Filter(a.filterSlot);
    NavMeshImpl& m = mesh->Impl();
    dtNavMeshQuery& q = *m.query;
    const Vec3 ext(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX);

    dtPolyRef start = ag->corridor.getFirstPoly();
    // The polygon underfoot may be gone after a tile rebuild, or be barred by a changed area mask.
    // The corridor then has to restart from the nearest allowed polygon, since a search cannot
    // begin on an invalid one.
    if (!start || !q.isValidPolyRef(start, &filter)) {
        Vec3 p;
        start = m.Nearest(ToVec(ag->npos), ext, filter, &p);
        if (start) {
            ag->corridor.reset(start, &p.x);
            dtVcopy(ag->npos, &p.x);
        }
    }
    // A requestedRef of 0 means the polygon is not known and must be looked up; a reference that
    // is still valid saves that search and keeps the requested point unchanged.
    dtPolyRef target = a.requestedRef;
    Vec3 targetPos = a.requested;
    if (!target || !q.isValidPolyRef(target, &filter)) target = m.Nearest(a.requested, ext, filter, &targetPos);
    if (!start || !target) {
        crowd->resetMoveTarget(a.crowdIndex);
        a.hasPath = false;
        a.ClearArrival();
        a.pathStatus = NavPathStatus::Invalid;
        return false;
    }
    dtPolyRef path[CrowdPathMax];
    int npath = 0;
    const dtStatus st = q.findPath(start, target, ag->npos, &targetPos.x, &filter, path, &npath, CrowdPathMax);
    if (dtStatusFailed(st) || npath == 0) {
        crowd->resetMoveTarget(a.crowdIndex);
        a.hasPath = false;
        a.ClearArrival();
        a.pathStatus = NavPathStatus::Invalid;
        return false;
    }
    // The search also returns a path when the goal cannot be reached or lies beyond 250 polygons;
    // it then ends on another polygon. The goal is pulled to the closest point there, and that
    // point becomes the destination.
    const bool reached = path[npath - 1] == target;
    if (!reached) {
        float c[3];
        q.closestPointOnPoly(path[npath - 1], &targetPos.x, c, nullptr);
        targetPos = ToVec(c);
    }
    // What the crowd itself does when a queued path arrives, done at once.
    ag->corridor.setCorridor(&targetPos.x, path, npath);
    // The cached walls around the agent may date from before the path or the mesh changed;
    // clearing them makes the crowd collect them again.
    ag->boundary.reset();
    // AfterStep derives pathStatus from this flag, so it has to agree with the status set below.
    ag->partial = !reached;
    ag->targetRef = target;
    dtVcopy(ag->targetPos, &targetPos.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    // Remaining adds up these corners. Until the next crowd step they would otherwise still be
    // those of the old path.
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, &q, &filter);
    a.destination = targetPos;
    a.hasPath = true;
    a.ClearArrival();
    a.pathStatus = reached && !dtStatusDetail(st, DT_PARTIAL_RESULT) ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

// Brings the crowd agent to a body that something else has moved. Small moves slide it along the
// mesh. If it then ends up more than 0.75 m away on the ground or 4 m in height, it is removed and
// placed anew: a body pushed 0.5 m past an edge keeps its path, one moved 20 m across a gap does
// not.
void NavigationWorldImpl::FollowBody(NavMeshAgent& a) {
    dtCrowdAgent* ag = Agent(a);
    const Vec3 body = a.GetTransform().Position();
    if (dtVdistSqr(&body.x, ag->npos) < 1e-8f) return;
    ag->corridor.movePosition(&body.x, mesh->Impl().query.get(), &Filter(a.filterSlot));
    dtVcopy(ag->npos, ag->corridor.getPos());
    a.remainingCached = false;
    const float gap = std::sqrt(dtVdist2DSqr(&body.x, ag->npos));
    if (gap <= FollowTolerance && std::abs(body.y - ag->npos[1]) <= NavPlacementHalfY) return;
    // Moved by other means: place it again where the body is and keep its destination.
    const bool had = a.hasPath || a.pending;
    // Chosen before Remove, which clears pending. A pending request is newer than the destination,
    // so it wins.
    const Vec3 goal = a.pending ? a.requested : a.destination;
    Remove(a);
    // If no mesh is near the body the goal is lost with the path. Otherwise the request is pending
    // again, and Update plans it in the same pass.
    if (Place(a) && had) {
        a.requested = goal;
        a.requestedRef = 0;
        a.pending = true;
    }
}

// Path length still to go: infinite while a request waits for its plan, 0 without a path. While
// the crowd re-plans by itself the result covers only the old corridor, so exact is set to false
// and AfterStep neither holds nor brakes on it.
float NavigationWorldImpl::Remaining(const NavMeshAgent& a, bool* exact) const {
    if (exact) *exact = true;
    if (a.pending) return std::numeric_limits<float>::infinity();
    if (!a.hasPath) return 0.0f;
    dtCrowdAgent* ag = Agent(a);
    if (!ag) return 0.0f;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        // The crowd is re-planning on its own; measure the corridor it still follows.
        if (exact) *exact = false;
        if (ag->corridor.getPathCount() == 0) return std::numeric_limits<float>::infinity();
        constexpr int Max = 128;
        float verts[Max * 3];
        unsigned char flags[Max];
        dtPolyRef polys[Max];
        const int m =
            ag->corridor.findCorners(verts, flags, polys, Max, mesh->Impl().query.get(), &Filter(a.filterSlot));
        float d = 0.0f;
        const float* prev = ag->npos;
        for (int i = 0; i < m; ++i) {
            d += dtVdist(prev, verts + i * 3);
            prev = verts + i * 3;
        }
        return d;
    }
    auto sum = [&](const float* corners, int n) {
        float d = 0.0f;
        const float* prev = ag->npos;
        for (int i = 0; i < n; ++i) {
            d += dtVdist(prev, corners + i * 3);
            prev = corners + i * 3;
        }
        return d;
    };
    // The crowd keeps the next few corners; when the end is among them the sum is the answer.
    const int n = ag->ncorners;
    // Say the stored corners cover 7 m and the whole path is 17 m: the tail is 10 m. Once the
    // agent has walked 1 m the answer is 6 + 10 = 16, without walking the corridor again.
    const float near = sum(ag->cornerVerts, n);
    if (n == 0 || (ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) return near;
    // Otherwise add the rest of the path beyond the last known corner, measured once per corner and path.
    const float* last = &ag->cornerVerts[(n - 1) * 3];
    const dtPolyRef lastPoly = ag->corridor.getLastPoly();
    const int count = ag->corridor.getPathCount();
    // The tail holds only for the same last corner, last polygon and polygon count. A new path, or
    // a polygon left behind, changes one of these and forces a new measurement.
    if (a.tailValid && dtVequal(a.tailFrom, last) && a.tailPoly == lastPoly && a.tailPathCount == count)
        return near + a.tailLength;
    constexpr int Max = 128;
    float verts[Max * 3];
    unsigned char flags[Max];
    dtPolyRef polys[Max];
    const int m = ag->corridor.findCorners(verts, flags, polys, Max, mesh->Impl().query.get(), &Filter(a.filterSlot));
    const float total = sum(verts, m);
    if (m > 0 && !(flags[m - 1] & DT_STRAIGHTPATH_END) && exact) *exact = false;
    a.tailValid = true;
    dtVcopy(a.tailFrom, last);
    a.tailPoly = lastPoly;
    a.tailPathCount = count;
    // Rounding can make the total slightly shorter than the near part, which must not give a
    // negative tail.
    a.tailLength = std::max(0.0f, total - near);
    return total;
}

// Copies the crowd's result to the object, then sets holding and braking for the next step. It
// also runs with dt 0, when positions are written back but turning, holding and braking are left
// as they are.
void NavigationWorldImpl::AfterStep(NavMeshAgent& a, float dt) {
    dtCrowdAgent* ag = Agent(a);
    if (dt > 0.0f) a.remainingCached = false;  // the step moved it
    Transform& t = a.GetTransform();
    if (a.updatePosition) t.SetPosition(ToVec(ag->npos));
    // Read back from the transform, so it is also right when updatePosition is off and the body
    // stays where its owner put it.
    a.written = t.Position();
    if (a.updateRotation && dt > 0.0f) {
        // Turn about the vertical towards the velocity, keeping the object upright.
        const float vx = ag->vel[0], vz = ag->vel[2];
        // This is 0.05 m/s squared: below that the direction of the velocity is mostly noise, and
        // the object keeps its facing.
        if (vx * vx + vz * vz > 0.0025f) {
            const Vec3 f = t.Forward();
            // Facing +z and moving along +x gives atan2(1, 0), a turn of 90 degrees. With an
            // angularSpeed of 120 and dt of 0.1 the step is cut to 12 degrees.
            const float turn = std::atan2(f.z * vx - f.x * vz, f.x * vx + f.z * vz) * Rad2Deg;  // to the right > 0
            // The second test catches an object already facing the right way but pitched, which
            // the yaw-only rotation below sets upright.
            if (std::abs(turn) > 0.01f || std::abs(f.y) > 1e-4f) {
                const float step =
                    std::clamp(turn, -std::max(0.0f, a.angularSpeed) * dt, std::max(0.0f, a.angularSpeed) * dt);
                const float yaw = std::atan2(f.x, f.z) * Rad2Deg + step;
                t.SetRotation(AngleAxis(yaw, WorldUp()));
            }
        }
    }
    if (a.hasPath && !a.pending) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            // The crowd's own re-plan (after the mesh changed under the path) found no way.
            a.hasPath = false;
            a.pathStatus = NavPathStatus::Invalid;
            a.ClearArrival();
            return;
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            a.pathStatus = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    }
    // Corners are fresh only after a crowd step.
    if (dt <= 0.0f || !a.hasPath || a.pending || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // The extra 0.3 m keeps a holding agent from starting and stopping at the boundary. With a
    // stoppingDistance of 1.5 it halts at 1.5 m and moves again only beyond 1.8 m.
    const float hold = std::max(0.0f, a.stoppingDistance) + (a.holding ? 0.3f : 0.0f);
    bool exact = true;
    const float rem = Remaining(a, &exact);
    a.remainingCached = true;
    a.cachedRemaining = rem;
    const bool holding = exact && rem <= hold;
    // Brake so as to come to rest at the stopping distance rather than overshoot it.
    const float approach =
        exact && a.stoppingDistance > 0.0f
            ? std::sqrt(2.0f * std::max(0.0f, a.acceleration) * std::max(0.0f, rem - a.stoppingDistance)) + 0.05f
            : std::numeric_limits<float>::infinity();
    // With acceleration 8, stoppingDistance 2 and 3 m left, approach is sqrt(2 * 8 * 1) + 0.05 =
    // 4.05. The small addition keeps the agent from stalling just short of the distance. Infinity
    // leaves the agent's own speed as the limit.
    if (holding != a.holding || approach != a.approachSpeed) {
        a.holding = holding;
        a.approachSpeed = approach;
        ApplyParams(a);
    }
}

// Rebuilt tiles give their polygons new references, so corridors may hold stale ones. An agent
// whose own polygon is gone is moved to the nearest one, or removed when none is in reach; one
// that lost a polygon further along only plans again. Must run before the agents are planned and
// stepped.
void NavigationWorldImpl::RepairAfterCarving() {
    NavMeshImpl& m = mesh->Impl();
    const Vec3 ext(NavPlacementHalfX, NavPlacementHalfY, NavPlacementHalfX);
    for (NavMeshAgent* a : agents) {
        dtCrowdAgent* ag = Agent(*a);
        if (!ag) continue;
        const dtQueryFilter& filter = Filter(a->filterSlot);
        if (!m.query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter)) {
            Vec3 p;
            const dtPolyRef ref = m.Nearest(ToVec(ag->npos), ext, filter, &p);
            if (!ref) {
                Remove(*a);
                continue;
            }
            ag->corridor.reset(ref, &p.x);
            dtVcopy(ag->npos, &p.x);
            ag->boundary.reset();
            if (a->hasPath && !a->pending) {
                // The destination becomes a new request without a polygon, because the one it had
                // may be stale as well.
                a->requested = a->destination;
                a->requestedRef = 0;
                a->pending = true;
            }
            continue;
        }
        if (!a->hasPath || a->pending) continue;
        const dtPolyRef* path = ag->corridor.getPath();
        for (int i = 0; i < ag->corridor.getPathCount(); ++i) {
            if (!m.query->isValidPolyRef(path[i], &filter)) {
                a->requested = a->destination;
                a->requestedRef = 0;
                a->pending = true;
                break;
            }
        }
    }
}

void NavigationWorldImpl::DropCarving(NavMeshObstacle& o) {
    if (o.carvedId && mesh) mesh->RemoveObstacle(o.carvedId);
    o.carvedId = 0;
}

// The slot entries must be cleared together with the crowd agents, since the crowd hands freed
// indices out again.
void NavigationWorldImpl::DropProxies(NavMeshObstacle& o) {
    for (int idx : o.proxies) {
        if (crowd) crowd->removeAgent(idx);
        slots[static_cast<size_t>(idx)] = CrowdSlot{};
    }
    o.proxies.clear();
}

// Decides whether the obstacle is carved or stands in the crowd, and drops the other form so that
// it never counts twice. Both forms are kept until the pose or size has changed enough, because
// carving rebuilds tiles and new proxies cost crowd slots.
void NavigationWorldImpl::UpdateObstacle(NavMeshObstacle& o, float dt) {
    const Transform& t = o.GetTransform();
    const Vec3 scale = glm::abs(t.LossyScale());
    const Vec3 c = t.TransformPoint(o.center);
    const float yaw = t.EulerAngles().y;
    Vec3 half;
    if (o.shape == NavObstacleShape::Box) {
        half = glm::abs(o.size) * scale * 0.5f;
    } else {
        // A capsule is treated as an upright box around it, using the larger horizontal scale:
        // radius 0.5 under scale (2, 1, 3) gives 1.5 m on both axes.
        const float r = std::abs(o.radius) * std::max(scale.x, scale.z);
        half = Vec3(r, std::abs(o.height) * scale.y * 0.5f, r);
    }
    auto changed = [&](const Vec3& atC, float atYaw, const Vec3& atHalf, float moveThreshold) {
        return glm::length(c - atC) > moveThreshold || std::abs(DeltaAngle(atYaw, yaw)) > 2.0f ||
               glm::length(half - atHalf) > 0.01f;
    };
    bool carve = o.carving;
    if (carve && o.carveOnlyStationary) {
        const float threshold = std::max(0.0f, o.carvingMoveThreshold);
        // Movement is measured from the pose where the timer last started, not from the previous
        // update, so a slow drift adds up: 0.03 m per update passes a 0.1 m threshold on the
        // fourth. With a wait of 0.5 s and dt of 0.25, a new obstacle starts the timer on its
        // first update and carves on its third.
        if (!o.seen || glm::length(c - o.seenCenter) > threshold || std::abs(DeltaAngle(o.seenYaw, yaw)) > 2.0f) {
            o.seen = true;
            o.seenCenter = c;
            o.seenYaw = yaw;
            o.stillTime = 0.0f;
        } else {
            o.stillTime += dt;
        }
        carve = o.stillTime >= std::max(0.0f, o.carvingTimeToStationary);
    }
    if (carve) {
        DropProxies(o);
        // Compared with the pose that was carved, not with the last one seen. If carvedId is 0, as
        // before the first carving, it goes on and tries to carve.
        if (o.carvedId && !changed(o.carvedCenter, o.carvedYaw, o.carvedHalf, std::max(0.0f, o.carvingMoveThreshold)))
            return;
        DropCarving(o);
        o.carvedId = mesh->AddBoxObstacle(c, half, yaw);
        o.carvedCenter = c;
        o.carvedYaw = yaw;
        o.carvedHalf = half;
        return;
    }
    DropCarving(o);
    // Checked only after the carving branch has returned, so a carving obstacle on an agent's
    // object still carves.
    const NavMeshAgent* own = o.GetComponent<NavMeshAgent>();
    if (own && own->IsActiveAndEnabled()) {
        DropProxies(o);
        return;
    }
    if (!o.proxies.empty() && !changed(o.proxyCenter, o.proxyYaw, o.proxyHalf, 0.05f)) return;
    DropProxies(o);
    o.proxyCenter = c;
    o.proxyYaw = yaw;
    o.proxyHalf = half;
    // Standing circles along the box's long side.
    const float yr = yaw * Deg2Rad;
    // The box's horizontal axes in the world: at yaw 90, localX is (0, 0, -1) and localZ is (1, 0,
    // 0).
    const Vec3 localX(std::cos(yr), 0.0f, -std::sin(yr)), localZ(std::sin(yr), 0.0f, std::cos(yr));
    const bool alongX = half.x >= half.z;
    const float longHalf = alongX ? half.x : half.z;
    const float r = std::clamp(alongX ? half.z : half.x, 0.1f, MaxAgentRadius);
    const Vec3 axis = alongX ? localX : localZ;
    // A box with half sizes 2 and 0.5 gets r = 0.5 and n = 4, with circles at -1.5, -0.5, 0.5 and
    // 1.5: they touch, and the outer ones end flush with the box. Boxes needing more than 8 get
    // wider spacing, which leaves gaps.
    const int n = std::clamp(static_cast<int>(std::ceil(longHalf / r)), 1, ProxyMax);
    for (int i = 0; i < n; ++i) {
        // A single circle sits at the centre; the formula would divide by zero for it.
        const float s = n == 1 ? 0.0f : -longHalf + r + (2.0f * (longHalf - r)) * static_cast<float>(i) / (n - 1);
        const Vec3 p = c + axis * s;
        // Zeroed parameters give no speed, acceleration or steering flags, so a proxy makes no
        // moves of its own.
        dtCrowdAgentParams params{};
        params.radius = r;
        params.height = std::max(0.1f, half.y * 2.0f);
        params.collisionQueryRange = r * 2.0f;
        params.queryFilterType = 0;
        const int idx = crowd->addAgent(&p.x, &params);
        // A full crowd leaves the obstacle with fewer circles; if it got none, the next update
        // tries again.
        if (idx < 0) break;
        CrowdSlot& slot = slots[static_cast<size_t>(idx)];
        slot = CrowdSlot{SlotKind::Proxy, nullptr, &o, {}};
        // Taken from the crowd, which may have shifted the point onto the mesh; RestoreProxies
        // returns the proxy to this spot.
        dtVcopy(slot.fixed, crowd->getAgent(idx)->npos);
        o.proxies.push_back(idx);
    }
}

// The crowd pushes overlapping agents apart, proxies included, so after the step each goes back to
// its fixed point. The velocities are zeroed so that neighbours steer around something standing
// still.
void NavigationWorldImpl::RestoreProxies() {
    for (NavMeshObstacle* o : obstacles) {
        for (int idx : o->proxies) {
            dtCrowdAgent* ag = crowd->getEditableAgent(idx);
            dtVcopy(ag->npos, slots[static_cast<size_t>(idx)].fixed);
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
        }
    }
}

// ---------------------------------------------------------------- NavigationWorld

NavigationWorld::NavigationWorld(int maxAgents) : impl(std::make_unique<NavigationWorldImpl>()) {
    impl->maxAgents = std::clamp(maxAgents, 1, 8192);
    impl->slots.assign(static_cast<size_t>(impl->maxAgents), NavigationWorldImpl::CrowdSlot{});
}

NavigationWorld::~NavigationWorld() {
    // Components can outlive this system; with nav cleared, their own destructors do not call back
    // into it.
    for (NavMeshAgent* a : impl->agents) {
        a->nav = nullptr;
        a->crowdIndex = -1;
    }
    for (NavMeshObstacle* o : impl->obstacles) {
        o->nav = nullptr;
        o->carvedId = 0;
        o->proxies.clear();
    }
}

// Replaces the mesh, or clears it when given null. Rebuild has to come before Place, which needs
// the new crowd. Agents stay registered but lose their paths, and obstacles return at the next
// Update.
void NavigationWorld::SetNavMesh(std::unique_ptr<NavMesh> mesh) {
    impl->mesh = std::move(mesh);
    impl->Rebuild();
    for (NavMeshAgent* a : impl->agents) impl->Place(*a);
}

bool NavigationWorld::LoadNavMesh(const std::string& path, const NavProgress& progress) {
    auto mesh = NavMesh::Load(path, progress);
    // A failed load leaves the current mesh and its agents as they were.
    if (!mesh) return false;
    SetNavMesh(std::move(mesh));
    return true;
}

NavMesh* NavigationWorld::GetNavMesh() const { return impl->mesh.get(); }

NavMeshHit NavigationWorld::SamplePosition(const Vec3& point, float maxDistance, uint32_t areaMask) const {
    return impl->mesh ? impl->mesh->SamplePosition(point, maxDistance, areaMask) : NavMeshHit{};
}

NavMeshPath NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
    return impl->mesh ? impl->mesh->CalculatePath(from, to, areaMask) : NavMeshPath{};
}

NavMeshHit NavigationWorld::Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
    if (impl->mesh) return impl->mesh->Raycast(from, to, areaMask);
    // For a ray, hit means blocked. A default result would read as a clear line, so without a mesh
    // the ray stops at its start.
    NavMeshHit blocked;
    blocked.hit = true;
    blocked.position = from;
    blocked.distance = 0.0f;
    return blocked;
}

// Advances navigation by one frame. The order matters: the mesh must be settled before paths are
// checked, and all agents planned before the single crowd step that moves them together.
void NavigationWorld::Update(float deltaTime) {
    NavigationWorldImpl& im = *impl;
    if (!im.crowd) return;
    // A negative, infinite or NaN time counts as 0: obstacles, placement and planning still run,
    // but the crowd is not stepped.
    const float dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0f;

    for (NavMeshObstacle* o : im.obstacles) im.UpdateObstacle(*o, dt);
    // Called once after all obstacles have reported their changes; the revision then tells whether
    // any tile was rebuilt.
    im.mesh->UpdateObstacles();
    if (im.mesh->Impl().revision != im.meshRevision) {
        im.meshRevision = im.mesh->Impl().revision;
        im.RepairAfterCarving();
    }

    for (NavMeshAgent* a : im.agents) {
        if (a->crowdIndex < 0 && !im.Place(*a)) continue;
        // With updatePosition off something else drives the body, so the agent follows it every
        // time; otherwise only a move of over 1 cm since the last write counts as outside
        // interference.
        if (!a->updatePosition || glm::length(a->GetTransform().Position() - a->written) > 0.01f) {
            im.FollowBody(*a);
            // FollowBody may have removed the agent without finding a new place for it.
            if (a->crowdIndex < 0) continue;
        }
        im.ApplyParams(*a);  // first: a changed area cost picks the filter the plan uses
        if (a->pending) {
            im.Plan(*a);
            im.ApplyParams(*a);  // a new path lifts the braking of the old one
        }
    }
    if (dt > 0.0f) im.crowd->update(dt, nullptr);
    im.RestoreProxies();
    for (NavMeshAgent* a : im.agents)
        if (a->crowdIndex >= 0) im.AfterStep(*a, dt);
}

int NavigationWorld::AgentCount() const { return static_cast<int>(impl->agents.size()); }

int NavigationWorld::AgentsOnMesh() const {
    int n = 0;
    for (const NavMeshAgent* a : impl->agents) n += a->crowdIndex >= 0 ? 1 : 0;
    return n;
}

const std::vector<NavMeshAgent*>& NavigationWorld::Agents() const { return impl->agents; }
const std::vector<NavMeshObstacle*>& NavigationWorld::Obstacles() const { return impl->obstacles; }

// Tries to place the agent at once, so it can be on the mesh before the next Update; on failure
// Update keeps trying. Registering or unregistering must not happen while Update walks these
// lists, as it would invalidate the loops.
void NavigationWorld::Register(NavMeshAgent& a) {
    if (a.nav == this) return;
    impl->agents.push_back(&a);
    a.nav = this;
    a.crowdIndex = -1;
    a.hasPath = a.pending = false;
    a.ClearArrival();
    a.pathStatus = NavPathStatus::Invalid;
    impl->Place(a);
}

void NavigationWorld::Unregister(NavMeshAgent& a) {
    if (a.nav != this) return;
    // Done while the agent's indices still count, so its crowd and filter slots are freed for
    // others.
    impl->Remove(a);
    std::erase(impl->agents, &a);
    a.nav = nullptr;
}

// Only lists the obstacle and restarts its stationary timer; carving or proxies wait for the next
// Update.
void NavigationWorld::Register(NavMeshObstacle& o) {
    if (o.nav == this) return;
    impl->obstacles.push_back(&o);
    o.nav = this;
    o.seen = false;
    o.stillTime = 0.0f;
}

void NavigationWorld::Unregister(NavMeshObstacle& o) {
    if (o.nav != this) return;
    impl->DropCarving(o);
    impl->DropProxies(o);
    std::erase(impl->obstacles, &o);
    o.nav = nullptr;
}

}  // namespace Engine
