/*
 * Ties a collider to its world's PhysicsWorld: enabling registers it, disabling or destruction
 * unregisters it, and edits in between are reported there, while without a world they are only
 * stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() {
    if (world) world->Unregister(*this);
}

void Collider::SetIsTrigger(bool value) {
    // Setting the same value again does not notify the world, unlike SetCenter, which always does.
    if (isTrigger == value) return;
    isTrigger = value;
    if (world) world->ColliderChanged(*this);
}

void Collider::SetCenter(const Vec3& value) {
    center = value;
    if (world) world->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    if (world) world->ColliderChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Must precede the read of state, which the world owns and may update here.
    if (world) world->Flush();
    return state && state->body ? state->body->rb : nullptr;
}

void Collider::OnEnable() { GetWorld().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (world) world->Unregister(*this);
}

}  // namespace Engine
