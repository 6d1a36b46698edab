#pragma once
// What a collision call (Component::OnCollisionEnter/Stay/Exit) is told. Built after the physics step
// from the contacts of that step; valid during the call only.
#include "engine/core/MathUtil.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.0f};         // world, metres (the midpoint between the two surfaces)
    Vec3 normal{0.0f};        // unit, pointing from the other collider towards this one
    float separation = 0.0f;  // metres; negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's rigid body (mass, velocity), nullptr if static
    Collider* thisCollider = nullptr;  // the receiver's own collider in this contact
    // Velocity of the other body minus this body's, both taken at the start of the step (before the
    // solver changed them), m/s. A static collider counts as still.
    Vec3 relativeVelocity{0.0f};
    // Total impulse the contact applied to this side's body during the step, N·s, world frame.
    // Zero on exit calls.
    Vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;  // empty on exit calls
};

}  // namespace Engine
