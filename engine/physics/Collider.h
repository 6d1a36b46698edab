#pragma once
// Base of the collision shapes. A collider takes part in the physics while it is live (enabled and its
// object active). Solid colliders on an object and on its children form one compound body with the
// nearest live Rigidbody on or above them; solid colliders without one are static. Trigger colliders
// never push anything: they report OnTriggerEnter/Stay/Exit to the components of their object (and of
// their rigid body's object) and of the object they overlap, after each physics step.
//
// Shape sizes are in the collider object's local units and follow its world scale (lossy scale).
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace PhysicsDetail {
struct ColliderState;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderShape Shape() const = 0;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);

    // Offset of the shape in the collider object's local space, metres (unused by MeshCollider).
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& value);

    // The live rigid body this collider belongs to, nullptr when static (as of the last physics sync).
    Rigidbody* AttachedRigidbody() const;
    // The physics world it is registered with, nullptr while not live.
    PhysicsWorld* GetPhysicsWorld() const { return world; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when a size changed; the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    PhysicsDetail::ColliderState* state = nullptr;
    Vec3 center{0.0f};
    bool isTrigger = false;
};

}  // namespace Engine
