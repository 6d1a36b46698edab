/*
 * Gives read access to the wheel results kept in the WheelState that PhysicsWorld attaches. Each
 * getter first checks that the state belongs to a body, and otherwise returns a resting value such
 * as 0 rpm or the full suspension length. Steering is taken from the current steerAngle field,
 * while pose, contact and spin come from the state.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace Engine {

WheelCollider::~WheelCollider() {
    if (world) world->Unregister(*this);
}

void WheelCollider::OnEnable() { GetWorld().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void WheelCollider::OnDisable() {
    if (world) world->Unregister(*this);
}

bool WheelCollider::IsGrounded() const { return state && state->body && state->grounded; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!IsGrounded()) return false;
    // The id was taken from a collider, and a live id never names another object.
    hit.collider = static_cast<Collider*>(Object::Resolve(state->groundId));
    hit.point = state->point;
    hit.normal = state->normal;
    const Quat steerRot = state->chassisRotation * AngleAxis(steerAngle, WorldUp());
    // The heading is flattened onto the ground; if it points straight along the normal nothing is
    // left to normalize, and the unflattened heading is used.
    hit.forwardDir = SafeNormalize(ProjectOnPlane(steerRot * WorldForward(), state->normal), steerRot * WorldForward());
    hit.sidewaysDir = SafeNormalize(glm::cross(state->normal, hit.forwardDir));
    hit.force = state->force;
    hit.skid = state->skid;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    if (state && state->body && state->index >= 0) {
        position = state->position;
        // Whole turns are removed before the conversion, so 7 rad becomes about 41 degrees.
        const float spin = std::fmod(state->spin, 2.0f * 3.14159265f) * Rad2Deg;
        // Applied from right to left: spin about the axle, then steer, then the chassis, so the
        // axle turns with the steering.
        rotation =
            glm::normalize(state->chassisRotation * AngleAxis(steerAngle, WorldUp()) * AngleAxis(spin, WorldRight()));
        return;
    }
    // Not simulated yet: hanging at full suspension length under its mount.
    const Transform& t = GetTransform();
    rotation = t.Rotation() * AngleAxis(steerAngle, WorldUp());
    position = t.Position() - t.Up() * suspensionDistance;
}

float WheelCollider::Rpm() const { return state && state->body ? state->rpm : 0.0f; }

float WheelCollider::SuspensionLength() const {
    return state && state->body && state->index >= 0 ? state->suspensionLength : suspensionDistance;
}

Rigidbody* WheelCollider::AttachedRigidbody() const { return state && state->body ? state->body->rb : nullptr; }

}  // namespace Engine
