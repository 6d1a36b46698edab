#pragma once
// The physics of one World, over Bullet. Get it with world.GetOrAddSystem<PhysicsWorld>() (colliders
// and rigid bodies do that themselves when they become live).
//
// Each fixed step (docs/frame-order.md, phase 2), after every component's OnPhysicsStep:
//   Simulate:  structural changes (new, removed, re-parented or resized colliders and bodies) are
//              applied; transforms that game code moved since the last step teleport their bodies;
//              queued forces are applied; Bullet advances one step; dynamic bodies write their pose
//              back to their transforms; the contacts of the step are collected.
//   DeliverContacts: trigger and collision calls of that step, never from inside Bullet. A touching
//              pair gets stay on every step it touches, preceded by enter on its first step; exit comes
//              on the first step it no longer touches. Order: the touching pairs sorted by the
//              creation serials of their two colliders (lower first), then the ended pairs in the same
//              order; within a pair the lower-serial side is called first. Calls go to every component
//              (enabled or not) of the collider's object and, if different, of its rigid body's
//              object, as long as that object is active in the hierarchy.
// Solid pairs count as touching from 1 cm apart (so resting contacts do not flicker), trigger pairs
// from the moment they overlap. Trigger pairs need a rigid body (kinematic or not) on at least one
// side; collision calls need a non-kinematic one. Stay is called on every step for every touching pair, sleeping bodies
// included. When a collider stops being live while touching (disabled, deactivated), the survivor gets the exit call at
// the next step; a collider that has been destroyed by then is gone and nobody is told.
//
// Layers: each collider uses its object's layer (0..31). Two colliders interact unless their layers
// are set to ignore each other in the 32x32 collision matrix (all interact by default). A layer change
// on an object is picked up at the next step; matrix changes at once.
#include "engine/core/MathUtil.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class WheelCollider;
class Joint;
class GameObject;
namespace PhysicsDetail {
struct WorldImpl;
struct BodyState;
}  // namespace PhysicsDetail

struct PhysicsStats {
    int bodies = 0;         // rigid bodies
    int staticObjects = 0;  // static colliders and trigger volumes
    int touchingPairs = 0;  // contacts of the last step
    int vehicles = 0;
};

class PhysicsWorld final : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Physics;
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const { return gravity; }
    void SetGravity(const Vec3& g);

    // ---- collision matrix ----
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    LayerMask CollisionMaskOf(int layer) const;  // the layers `layer` interacts with

    // ---- queries (they see the world as of the last step plus any structural change since) ----
    // Infinite distances are cut at 10 km.
    // The first hit along a ray of at most maxDistance metres. Colliders the origin lies inside are
    // not reported (the ray passes through them). False for a zero direction.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), LayerMask layerMask = AllLayers,
                 QueryTriggers triggers = QueryTriggers::Include);
    // Every hit along the ray, nearest first (ties: lower collider serial first); one per collider.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layerMask = AllLayers,
                                       QueryTriggers triggers = QueryTriggers::Include);
    // The first hit on the segment from..to.
    bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, LayerMask layerMask = AllLayers,
                  QueryTriggers triggers = QueryTriggers::Include);
    // A sphere swept along the ray; colliders it overlaps at the start are not reported. `distance` is
    // how far the sphere's centre travelled; `point` is the contact on the surface.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(), LayerMask layerMask = AllLayers,
                    QueryTriggers triggers = QueryTriggers::Include);
    // Colliders that touch or overlap the sphere, in creation-serial order, each once.
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask layerMask = AllLayers,
                                         QueryTriggers triggers = QueryTriggers::Include);
    // The same into a caller's list (cleared first), for callers that query every step.
    void OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out, LayerMask layerMask = AllLayers,
                       QueryTriggers triggers = QueryTriggers::Include);

    PhysicsStats Stats() const;
    // Applies pending structural changes now (steps and queries do this themselves).
    void Flush();

    // ---- WorldSystem ----
    void Simulate(float step) override;
    void DeliverContacts() override;

    // Registration, called by the components' enable and disable calls.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(WheelCollider& w);
    void Unregister(WheelCollider& w);
    void Register(Joint& j);
    void Unregister(Joint& j);
    // A collider's shape, trigger flag or centre changed.
    void ColliderChanged(Collider& c);
    // A rigid body's mass, kinematic flag, constraints, gravity or centre of mass changed.
    void BodyChanged(Rigidbody& rb);
    void JointChanged(Joint& j, bool newRestPose);

    PhysicsDetail::WorldImpl& Internal() { return *impl; }
    // The nearest live rigid body on or above the object, nullptr if none.
    PhysicsDetail::BodyState* FindLiveBody(const GameObject& object) const;

private:
    void GatherContacts();
    void RebuildJoints();
    void RebuildVehicles();
    void PrepareVehicles(float step);
    void FinishVehicles(float step);
    void MarkSubtree(const GameObject& root);

    std::unique_ptr<PhysicsDetail::WorldImpl> impl;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> matrix;  // bit b of row a: layers a and b interact
};

}  // namespace Engine
