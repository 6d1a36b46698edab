// Ray, segment, sphere-cast and sphere-overlap queries.
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PhysicsDetail;

namespace {

constexpr float MaxQueryDistance = 10000.0f;  // metres; longer rays are cut here

// Filters in two stages. Object() rejects whole Bullet objects before any shape is tested, and
// Accept() then judges the one collider that was hit. Both are needed because a rigid body carries
// the combined layer bits of its colliders: a body with one collider on a wanted layer passes
// Object() even when the ray strikes its other collider.
struct QueryFilter {
    LayerMask mask = AllLayers;
    bool triggers = true;

    // Objects without an ObjectInfo are skipped. A rigid body's info has no collider set, so the
    // trigger test lets it through; Flush keeps triggers out of a body's own shape and gives them
    // separate objects.
    bool Object(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info || (info->layers & mask) == 0) return false;
        return triggers || !info->collider || !info->collider->trigger;
    }
    bool Accept(const ColliderState* c) const { return c && (c->layerBit & mask) != 0 && (triggers || !c->trigger); }
};

// For a compound Bullet passes the child's index in m_triangleIndex. For a mesh the same field is
// a triangle number, which ColliderOfHit ignores because a mesh has its own object that already
// names its collider. -1 stands for no sub-shape.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RaycastHit MakeHit(const ColliderState& c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c.collider;
    h.rigidbody = c.body ? c.body->rb : nullptr;
    h.point = point;
    h.normal = SafeNormalize(normal);
    h.distance = distance;
    return h;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask layerMask, QueryTriggers triggers) {
    // The length is checked before the division below, so a zero direction finds nothing. The
    // negated comparison on maxDistance also turns away NaN, which a plain <= 0 would let through.
    const float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0.0f)) return false;
    // Components registered or changed since the last step exist only as dirty flags until Flush,
    // so the test would miss them without this call.
    Flush();
    const Vec3 dir = direction / len;
    // The cut keeps the end point finite when maxDistance is infinite. Bullet returns a fraction
    // of this shortened length, so distances must be scaled by dist and not by maxDistance: with
    // 50000 asked for, dist is 10000 and a fraction of 0.25 means 2500 m.
    const float dist = std::min(maxDistance, MaxQueryDistance);
    const btVector3 from = PhysicsDetail::ToBt(origin), to = PhysicsDetail::ToBt(origin + dir * dist);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        QueryFilter filter;
        Vec3 origin{0.0f};
        ColliderState* best = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            ColliderState* c = ColliderOfHit(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
            // Returning the unchanged fraction tells Bullet to carry on as if nothing was hit.
            // This is how a ray that starts inside a box, sphere or capsule passes out of it and
            // finds what lies beyond; ContainsPoint is false for meshes, so those can still be
            // hit.
            if (!filter.Accept(c) || ContainsPoint(*c, origin)) return m_closestHitFraction;
            // Bullet reports nothing farther than the current closest fraction, and the base class
            // lowers that fraction on each accepted hit. The last collider stored here is
            // therefore the nearest and matches the base class's point and normal.
            best = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to);
    cb.filter = {layerMask, triggers == QueryTriggers::Include};
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact distances on big boxes
    cb.origin = origin;
    impl->world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.best) return false;
    hit = MakeHit(*cb.best, ToVec(cb.m_hitPointWorld), ToVec(cb.m_hitNormalWorld), cb.m_closestHitFraction * dist);
    return true;
}

// Gathers the raw hits without shortening the ray, reduces them to the nearest hit of each
// collider, then orders them by distance. An empty result means no hit or unusable arguments.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0.0f)) return out;
    Flush();
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, MaxQueryDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    struct Found {
        ColliderState* c;
        float fraction;
        Vec3 normal;
    };
    struct Callback : btCollisionWorld::RayResultCallback {
        QueryFilter filter;
        Vec3 origin{0.0f};
        btMatrix3x3 identity = btMatrix3x3::getIdentity();
        std::vector<Found> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            ColliderState* c = ColliderOfHit(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
            if (!filter.Accept(c) || ContainsPoint(*c, origin)) return m_closestHitFraction;
            // Bullet may give the normal in the object's own space, so it is rotated into world
            // space before it is stored. The object's transform is not looked at again afterwards.
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_collisionObject = r.m_collisionObject;
            found.push_back({c, r.m_hitFraction, ToVec(n)});
            return m_closestHitFraction;  // keep going: every hit counts
        }
    } cb;
    cb.filter = {layerMask, triggers == QueryTriggers::Include};
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact distances on big boxes
    cb.origin = origin;
    impl->world->rayTest(from, to, cb);
    // One hit per collider (a mesh can be hit on several triangles): the nearest.
    std::sort(cb.found.begin(), cb.found.end(), [](const Found& a, const Found& b) {
        // Sorting by serial first brings one collider's hits together, nearest in front, which the
        // neighbour comparison below relies on.
        if (a.c->serial != b.c->serial) return a.c->serial < b.c->serial;
        return a.fraction < b.fraction;
    });
    // Hits of serial 7 at 0.5, serial 3 at 0.2 and serial 7 at 0.3 are sorted to 3 at 0.2, 7 at
    // 0.3, 7 at 0.5. The loop then drops the last one because its predecessor is the same
    // collider.
    std::vector<Found> unique;
    for (const Found& f : cb.found)
        if (unique.empty() || unique.back().c != f.c) unique.push_back(f);
    // Ties in distance are settled by serial, so the order does not depend on how Bullet walked
    // its tree.
    std::sort(unique.begin(), unique.end(), [](const Found& a, const Found& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.c->serial < b.c->serial;
    });
    out.reserve(unique.size());
    for (const Found& f : unique)
        out.push_back(MakeHit(*f.c, origin + dir * (f.fraction * dist), f.normal, f.fraction * dist));
    return out;
}

bool PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, LayerMask layerMask,
                            QueryTriggers triggers) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-8f) return false;
    // Raycast normalises d itself, and passing its length as the limit ends the test at the point
    // to, unless MaxQueryDistance cuts it sooner.
    return Raycast(from, d, hit, len, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, layerMask, triggers);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out, LayerMask layerMask,
                                 QueryTriggers triggers) {
    // Cleared before the radius check, so a caller that reuses its vector gets an empty list and
    // not old results when the radius is zero, negative or NaN.
    out.clear();
    if (!(radius > 0.0f)) return;
    Flush();
    // The probe is never added to the world; contactTest uses it just for the duration of the
    // call, so shape and object can live on the stack.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(centre, Quat(1, 0, 0, 0)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* probe = nullptr;
        std::vector<ColliderState*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet can report contact points while two surfaces are still a little apart. A
            // positive distance is such a gap and does not count as overlap.
            if (cp.getDistance() > 0.0f) return 0;
            // The probe may come as either side of the contact. The child index must be taken from
            // the same side as the other object, or a compound would resolve to the wrong
            // collider.
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderState* c = ColliderOfHit(other, probeFirst ? index1 : index0);
            if (filter.Accept(c)) found.push_back(c);
            return 0;
        }
    } cb;
    cb.filter = {layerMask, triggers == QueryTriggers::Include};
    cb.probe = &probe;
    impl->world->contactTest(&probe, cb);
    // A collider is reported once per contact point. Sorting puts the repeats side by side, as
    // std::unique requires, and gives the caller a fixed order.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    out.reserve(cb.found.size());
    for (ColliderState* c : cb.found) out.push_back(c->collider);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (len < 1e-8f || !(radius > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Colliders that the sphere already overlaps at the start are collected here and ignored in
    // the sweep, much as Raycast skips the shapes it starts in. This call also runs Flush, so the
    // sweep below sees current objects.
    const std::vector<Collider*> startInside = OverlapSphere(origin, radius, layerMask, triggers);
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, MaxQueryDistance);
    btSphereShape sphere(radius);
    const btTransform from = ToBt(origin, Quat(1, 0, 0, 0)), to = ToBt(origin + dir * dist, Quat(1, 0, 0, 0));
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        QueryFilter filter;
        const std::vector<Collider*>* ignore = nullptr;
        ColliderState* best = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            ColliderState* c = ColliderOfHit(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
            if (!filter.Accept(c)) return m_closestHitFraction;
            if (std::find(ignore->begin(), ignore->end(), c->collider) != ignore->end()) return m_closestHitFraction;
            best = c;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from.getOrigin(), to.getOrigin());
    cb.filter = {layerMask, triggers == QueryTriggers::Include};
    cb.ignore = &startInside;
    impl->world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.best) return false;
    // The distance is how far the sphere's centre travels, not how far away the hit point is. A
    // sphere of radius 0.5 swept at a wall 5 m away with dist 10 stops at a fraction of about
    // 0.45, giving 4.5.
    hit = MakeHit(*cb.best, ToVec(cb.m_hitPointWorld), ToVec(cb.m_hitNormalWorld), cb.m_closestHitFraction * dist);
    return true;
}

}  // namespace Engine
