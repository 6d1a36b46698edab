/*
 * Holds a body's settings and motion and hands them to Bullet through PhysicsWorld. Property
 * setters store the value in the component first, then write to the Bullet body or report through
 * BodyChanged, so they also work before a body exists. The force calls all end in Queue, which
 * only adds to pending, and moves are likewise left as a request in the state when there is one.
 * PhysicsWorld is a friend of the class; world and state are null until it has taken the component
 * in.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PhysicsDetail;

namespace {
btRigidBody* BodyOf(const BodyState* s) { return s ? s->body.get() : nullptr; }
// NaN, infinities and negative values all become 0, so a bad drag value means no drag.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

Rigidbody::~Rigidbody() {
    if (world) world->Unregister(*this);
}

void Rigidbody::OnEnable() { GetWorld().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    if (world) world->Unregister(*this);
}

// A non-finite mass is ignored and the old one kept, while zero or a negative value becomes
// 0.0001. The mass therefore never reaches 0, which Bullet takes to mean a static body.
void Rigidbody::SetMass(float kg) {
    if (!std::isfinite(kg)) return;
    mass = std::clamp(kg, 0.0001f, 1.0e7f);
    if (world) world->BodyChanged(*this);
}

void Rigidbody::SetDrag(float v) {
    drag = NonNegative(v);
    if (state) state->dampingStep = -1.0f;
}

void Rigidbody::SetAngularDrag(float v) {
    angularDrag = NonNegative(v);
    if (state) state->dampingStep = -1.0f;
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    if (world) world->BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    // Repeating the current value has to return here, otherwise the code below would stop a moving
    // body.
    if (isKinematic == value) return;
    isKinematic = value;
    velocity = Vec3(0.0f);
    angularVelocity = Vec3(0.0f);
    if (btRigidBody* b = BodyOf(state)) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (world) world->BodyChanged(*this);
}

void Rigidbody::SetConstraints(uint32_t flags) {
    if (constraints == flags) return;
    constraints = flags & FreezeAll;
    if (world) world->BodyChanged(*this);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass = local;
    if (world) world->BodyChanged(*this);
}

Vec3 Rigidbody::Velocity() const {
    if (btRigidBody* b = BodyOf(state)) return ToVec(b->getLinearVelocity());
    return velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (isKinematic) return;
    velocity = v;
    if (btRigidBody* b = BodyOf(state)) {
        // An axis whose linear factor is 0 gets no velocity in Bullet, while the field above keeps
        // the value as given.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Setting zero does not wake a resting body.
        if (v != Vec3(0.0f)) b->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = BodyOf(state)) return ToVec(b->getAngularVelocity());
    return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (isKinematic) return;
    angularVelocity = w;
    if (btRigidBody* b = BodyOf(state)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        if (w != Vec3(0.0f)) b->activate(true);
    }
}

Vec3 Rigidbody::WorldCenterOfMass() const { return GetTransform().TransformPoint(centerOfMass); }

// Adds the turning part w x r, with r from the centre of mass to the point: w = (0, 2, 0) and r =
// (1, 0, 0) add (0, 0, -2).
Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    return Velocity() + glm::cross(AngularVelocity(), p - WorldCenterOfMass());
}

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::MovePosition(const Vec3& position) {
    if (!state) {
        GetTransform().SetPosition(position);
        return;
    }
    state->hasMove = true;
    state->movePos = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!state) {
        GetTransform().SetRotation(rotation);
        return;
    }
    // A rotation alone still needs a target position, so the current one is filled in. A position
    // already requested by MovePosition is kept, which lets the two calls come in either order.
    if (!state->hasMove) state->movePos = GetTransform().Position();
    state->hasMove = true;
    state->moveRot = glm::normalize(rotation);
    state->moveRotSet = true;
}

void Rigidbody::Queue(const Vec3& linear, const Vec3& angular, ForceMode mode) {
    if (isKinematic) return;
    // One NaN or infinity makes the whole sum non-finite, so a single test covers all six
    // components. Once added to pending, such a value would spoil everything else queued with it.
    if (!std::isfinite(linear.x + linear.y + linear.z + angular.x + angular.y + angular.z)) return;
    if (linear == Vec3(0.0f) && angular == Vec3(0.0f)) return;  // nothing to do, and no reason to wake it
    switch (mode) {
        case ForceMode::Force:
            pending.force += linear;
            pending.torque += angular;
            break;
        case ForceMode::Impulse:
            pending.impulse += linear;
            pending.angularImpulse += angular;
            break;
        case ForceMode::VelocityChange:
            pending.deltaV += linear;
            pending.deltaW += angular;
            break;
        case ForceMode::Acceleration:
            // An acceleration is stored as the velocity change it causes over one fixed step, so
            // mass plays no part. If the step were 0.02 s, 10 m/s² would add 0.2 m/s.
            pending.deltaV += linear * Time::FixedStep;
            pending.deltaW += angular * Time::FixedStep;
            break;
    }
    pending.any = true;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) { Queue(f, Vec3(0.0f), mode); }
void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) {
    Queue(GetTransform().Rotation() * f, Vec3(0.0f), mode);
}
void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) { Queue(Vec3(0.0f), t, mode); }
void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) {
    Queue(Vec3(0.0f), GetTransform().Rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    // The lever arm starts at the centre of mass: a force (0, 0, 10) at an offset of (1, 0, 0)
    // adds the torque (0, -10, 0).
    Queue(f, glm::cross(p - WorldCenterOfMass(), f), mode);
}

// The fading uses the distance to the real centre, but the direction starts from a centre lowered
// by upwardsModifier, which tilts the push upwards without changing its size. Strength 100 with
// radius 10 gives 60 at a distance of 4 and 0 at the rim. No torque is queued, so the blast does
// not spin the body.
void Rigidbody::AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 p = WorldCenterOfMass();
    const float d = glm::length(p - centre);
    float magnitude = strength;
    if (radius > 0.0f) {
        if (d > radius) return;
        magnitude = strength * (1.0f - d / radius);
    }
    const Vec3 from = centre - WorldUp() * upwardsModifier;
    const Vec3 dir = SafeNormalize(p - from, WorldUp());
    Queue(dir * magnitude, Vec3(0.0f), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(state);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(state);
    // Without a Bullet body nothing happens, and forces already queued stay queued.
    if (!b || isKinematic) return;
    pending = {};  // forces queued before the call would wake it at the next step
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(state)) b->activate(true);
}

// Goes through the getters so that the hash sees Bullet's live velocities when a body exists. The
// pose and the pending forces are not added here.
void Rigidbody::HashState(StateHasher& h) const {
    h.Add(Velocity());
    h.Add(AngularVelocity());
    h.Add(isKinematic);
}

}  // namespace Engine
