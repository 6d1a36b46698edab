// The wheels of every body, as one Bullet raycast vehicle per body.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Casts the suspension rays, skipping the car itself, what rides on it and trigger volumes. Bullet calls
// it once per wheel in wheel order, so the n-th call of a step belongs to wheel n.
struct WheelRaycaster : btVehicleRaycaster {
    // Both pointers are borrowed and set by RebuildVehicles. The VehicleState in turn owns this
    // raycaster, so neither outlives the other's use.
    btDiscreteDynamicsWorld* world = nullptr;
    VehicleState* vehicle = nullptr;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        // The number of results stored so far serves as the wheel's index. This holds because
        // PrepareVehicles empties rayHits before each updateVehicle and one entry is added below
        // per call.
        const size_t wheelIndex = vehicle->rayHits.size();
        uint32_t mask = AllLayers;
        if (wheelIndex < vehicle->wheels.size()) mask = vehicle->wheels[wheelIndex]->wheel->groundLayers;
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            const BodyState* self = nullptr;
            uint32_t mask = AllLayers;
            ColliderState* hit = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
                // One comparison covers the chassis and its riders alike, since AddOwnObject
                // writes the body into the info of each trigger or mesh that follows it. Without
                // it the ray, which starts within the car, could hit the car's own shape.
                if (!info || info->body == self) return false;
                if (info->collider && info->collider->trigger) return false;
                return (info->layers & mask) != 0;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
                int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                ColliderState* c = ColliderOfHit(r.m_collisionObject, child);
                // The object test above sees a body's combined layers, so the single collider that
                // was struck is checked again against the wheel's own mask.
                if (!c || c->trigger || !(c->layerBit & mask)) return m_closestHitFraction;
                hit = c;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            }
        } cb(from, to);
        cb.self = vehicle->body;
        cb.mask = mask;
        world->rayTest(from, to, cb);
        // A miss is stored as null too. Skipping it would shift the later wheels' entries, and
        // they would read the wrong mask and report the wrong ground.
        vehicle->rayHits.push_back(cb.hasHit() ? cb.hit : nullptr);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // The vehicle code takes a non-null result as ground contact; the hit data itself travels
        // in result.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

// Runs when a wheel is built and again before each step, so edits to these settings take effect
// without a rebuild. The radius is held at 0.01 or more because PrepareVehicles divides by it.
void CopyTuning(btWheelInfo& wi, const WheelCollider& w) {
    wi.m_wheelsRadius = std::max(w.radius, 0.01f);
    wi.m_suspensionRestLength1 = std::max(w.suspensionDistance, 0.0f);
    wi.m_suspensionStiffness = std::max(w.suspensionStiffness, 0.0f);
    wi.m_wheelsDampingCompression = std::max(w.dampingCompression, 0.0f);
    wi.m_wheelsDampingRelaxation = std::max(w.dampingRelaxation, 0.0f);
    wi.m_frictionSlip = std::max(w.frictionSlip, 0.0f);
    wi.m_rollInfluence = std::clamp(w.rollInfluence, 0.0f, 1.0f);
    wi.m_maxSuspensionForce = std::max(w.maxSuspensionForce, 0.0f);
    // Bullet wants the travel in centimetres: 0.3 m becomes 30.
    wi.m_maxSuspensionTravelCm = std::max(w.maxSuspensionTravel, 0.0f) * 100.0f;
}

}  // namespace

// Creates just the bookkeeping state. The wheel gets its body and its place in a vehicle when the
// next Flush reaches RebuildVehicles; a second call for the same wheel does nothing.
void PhysicsWorld::Register(WheelCollider& w) {
    if (w.state) return;
    auto s = std::make_unique<WheelState>();
    s->wheel = &w;
    s->serial = w.Serial();
    w.state = s.get();
    w.world = this;
    impl->wheels.push_back(std::move(s));
    impl->structureDirty = true;
}

void PhysicsWorld::Unregister(WheelCollider& w) {
    WheelState* s = w.state;
    if (!s) return;
    // Marked through the body while s is still alive, so that the Flush at the end builds the
    // vehicle again without this wheel.
    if (s->body && s->body->vehicle) s->body->vehicle->dirty = true;
    for (auto& v : impl->vehicles) std::erase(v->wheels, s);
    // This frees the state, so the raw pointers in the vehicles' lists are removed first and s
    // must not be read after this line.
    std::erase_if(impl->wheels, [s](const std::unique_ptr<WheelState>& p) { return p.get() == s; });
    w.state = nullptr;
    w.world = nullptr;
    impl->structureDirty = true;
    Flush();  // the vehicle must not keep a wheel whose state is gone
}

// First matches wheels to bodies and marks the vehicles that gain or lose one, then rebuilds each
// marked vehicle from nothing. Flush calls it last, when the Bullet bodies it attaches to have
// been made.
void PhysicsWorld::RebuildVehicles() {
    WorldImpl& w = *impl;
    for (auto& wp : w.wheels) {
        WheelState& ws = *wp;
        // A wheel without a body is looked up on each pass, since a Rigidbody may have been
        // registered above it in the meantime.
        if (!ws.needsResolve && ws.body) continue;
        ws.needsResolve = false;
        BodyState* nb = FindLiveBody(ws.wheel->Owner());
        if (nb == ws.body && (!nb || nb->vehicle)) continue;
        if (ws.body && ws.body->vehicle) ws.body->vehicle->dirty = true;
        ws.body = nb;
        ws.index = -1;
        if (!nb) continue;
        if (!nb->vehicle) {
            auto v = std::make_unique<VehicleState>();
            v->body = nb;
            nb->vehicle = v.get();
            w.vehicles.push_back(std::move(v));
        }
        nb->vehicle->dirty = true;
    }
    // The index moves on only when the vehicle stays. After an erase the next vehicle has slid
    // into the same slot and must be looked at too.
    for (size_t vi = 0; vi < w.vehicles.size();) {
        VehicleState& v = *w.vehicles[vi];
        if (!v.dirty) {
            ++vi;
            continue;
        }
        v.dirty = false;
        v.vehicle.reset();
        v.wheels.clear();
        // The order of this list is the order of the addWheel calls below, so one index serves
        // v.wheels, rayHits and Bullet's wheel infos.
        for (auto& wp : w.wheels)
            if (wp->body == v.body) v.wheels.push_back(wp.get());
        // A vehicle left without wheels is dropped. The body's pointer to it is cleared first so
        // that it does not point at freed memory.
        if (v.wheels.empty() || !v.body->body) {
            if (v.body) v.body->vehicle = nullptr;
            w.vehicles.erase(w.vehicles.begin() + static_cast<long>(vi));
            continue;
        }
        auto caster = std::make_unique<WheelRaycaster>();
        caster->world = w.world.get();
        caster->vehicle = &v;
        btRaycastVehicle::btVehicleTuning tuning;
        v.vehicle = std::make_unique<btRaycastVehicle>(tuning, v.body->body.get(), caster.get());
        // Bullet holds a plain pointer to the raycaster. Moving the unique_ptr leaves the object
        // at the same address, and the state then keeps it alive for the vehicle.
        v.raycaster = std::move(caster);
        // Axis numbers for right, up and forward: X, Y and Z.
        v.vehicle->setCoordinateSystem(0, 1, 2);
        Rigidbody& rb = *v.body->rb;
        const Transform& bt = rb.GetTransform();
        const Quat inv = glm::inverse(bt.Rotation());
        const Vec3 com = bt.TransformPoint(rb.CenterOfMass());
        for (size_t i = 0; i < v.wheels.size(); ++i) {
            WheelState& ws = *v.wheels[i];
            const WheelCollider& wc = *ws.wheel;
            // Bullet's chassis frame has its origin at the centre of mass, so the wheel's mount is
            // measured from there. On an unrotated, unscaled car with the centre of mass at (0,
            // -0.5, 0), a wheel at (1, 0, 2) is mounted at (1, 0.5, 2).
            Vec3 local = inv * (wc.GetTransform().Position() - com);
            btWheelInfo& wi =
                v.vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                    std::max(wc.suspensionDistance, 0.0f), std::max(wc.radius, 0.01f), tuning, false);
            CopyTuning(wi, wc);
            ws.index = static_cast<int>(i);
            ws.version = wc.GetTransform().Version();
        }
        ++vi;
    }
}

void PhysicsWorld::PrepareVehicles(float step) {
    for (auto& vp : impl->vehicles) {
        VehicleState& v = *vp;
        if (!v.vehicle) continue;
        bool input = false;
        for (size_t i = 0; i < v.wheels.size(); ++i) {
            const WheelCollider& wc = *v.wheels[i]->wheel;
            btWheelInfo& wi = v.vehicle->getWheelInfo(static_cast<int>(i));
            CopyTuning(wi, wc);
            const float steer = wc.steerAngle * Deg2Rad;
            // Compared before setSteeringValue overwrites the old angle. Throttle or a real change
            // of steering wakes a sleeping car, while the tolerance of 0.0001 rad ignores tiny
            // ones: 0.005 degrees is about 0.00009 rad. Braking alone wakes nothing.
            if (wc.motorTorque != 0.0f || std::abs(steer - wi.m_steering) > 1e-4f) input = true;
            // Torque divided by radius is the force at the tread: 300 Nm on a 0.3 m wheel gives
            // 1000 N.
            v.vehicle->applyEngineForce(wc.motorTorque / wi.m_wheelsRadius, static_cast<int>(i));
            // Bullet treats the brake value as the largest impulse for one step, not as a force,
            // hence the factor step. 600 Nm on a 0.3 m wheel at 0.02 s gives 40 Ns.
            v.vehicle->setBrake(std::max(wc.brakeTorque, 0.0f) / wi.m_wheelsRadius * step, static_cast<int>(i));
            v.vehicle->setSteeringValue(steer, static_cast<int>(i));
        }
        btRigidBody& chassis = *v.body->body;
        if (input) chassis.activate(true);
        // The suspension and tyre impulses go in before the step, so gravity and the solver see them in
        // the same step (as a Bullet action they would land after it and the body's velocity would read
        // one step of gravity too high at rest). A parked, sleeping car keeps its last wheel state.
        v.updated = chassis.isActive();
        if (!v.updated) continue;
        // Must come before updateVehicle, because WheelRaycaster counts these entries to know
        // which wheel it is casting for.
        v.rayHits.clear();
        v.vehicle->updateVehicle(step);
    }
}

void PhysicsWorld::FinishVehicles(float step) {
    // Only raw values here; directions and the wheel's orientation are worked out when asked for.
    for (auto& vp : impl->vehicles) {
        VehicleState& v = *vp;
        // Cars that PrepareVehicles skipped keep the wheel values of their last active step.
        if (!v.vehicle || !v.updated) continue;
        const btTransform& xf = v.body->body->getWorldTransform();
        const Quat chassisRot = ToQuat(xf.getRotation());
        for (size_t i = 0; i < v.wheels.size(); ++i) {
            WheelState& ws = *v.wheels[i];
            const btWheelInfo& wi = v.vehicle->getWheelInfo(static_cast<int>(i));
            ws.grounded = wi.m_raycastInfo.m_isInContact;
            ws.ground = (ws.grounded && i < v.rayHits.size()) ? v.rayHits[i] : nullptr;
            // The id stays readable after the ground collider is unregistered, when Unregister
            // sets the ground pointer to null.
            ws.groundId = ws.ground ? ws.ground->collider->Id() : ObjectId{};
            ws.point = ToVec(wi.m_raycastInfo.m_contactPointWS);
            ws.normal = ToVec(wi.m_raycastInfo.m_contactNormalWS);
            ws.force = ws.grounded ? wi.m_wheelsSuspensionForce : 0.0f;
            ws.skid = wi.m_skidInfo;
            ws.suspensionLength = wi.m_raycastInfo.m_suspensionLength;
            // Turns the angle rolled in this step into revolutions per minute. 0.2 rad in 0.02 s
            // is 10 rad/s, or about 95.5 rpm; a zero step gives 0 and avoids the division.
            ws.rpm = step > 0.0f ? wi.m_deltaRotation / step * (60.0f / (2.0f * 3.14159265f)) : 0.0f;
            // The wheel's centre on the chassis as it stands after the step.
            ws.position =
                ToVec(xf(wi.m_chassisConnectionPointCS + wi.m_wheelDirectionCS * wi.m_raycastInfo.m_suspensionLength));
            ws.chassisRotation = chassisRot;
            ws.spin = wi.m_rotation;
        }
    }
}

}  // namespace Engine
