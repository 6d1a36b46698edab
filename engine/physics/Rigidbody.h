#pragma once
// A simulated body. Its object's transform is the body's pose: game code that moves the transform
// teleports the body before the next step (velocity kept); after each step a dynamic body writes its
// pose back to the transform. Solid colliders on the object and its children (down to the next
// Rigidbody) form its shape.
//
// Drag (linear and angular alike), applied once per step after gravity, forces and contacts:
//     v <- v / (1 + drag * dt)            (dt = step length; drag >= 0, 1/s)
// so a drag of 0 keeps the velocity and the velocity never reverses however large the drag.
//
// Explosion force (AddExplosionForce), with c the centre, p the body's world centre of mass,
// d = |p - c|, R the radius and u the upwards modifier:
//     nothing when R > 0 and d > R;
//     otherwise a force of  strength * (1 - d / R)  (strength alone when R <= 0) along the unit vector
//     from (c - u * up) to p (straight up when they coincide), applied at p in the given mode.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ForceMode.h"

#include <cstdint>

namespace Engine {

class PhysicsWorld;
namespace PhysicsDetail {
struct BodyState;
}

// Freeze flags. Position freezes are along world axes; rotation freezes are about the body's own axes.
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float kg);  // clamped to [0.0001, 1e7]
    float Drag() const { return drag; }
    void SetDrag(float perSecond);  // >= 0
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);  // >= 0
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // A kinematic body is moved only by its transform or MovePosition/MoveRotation; it pushes dynamic
    // bodies and is not pushed. Switching to dynamic starts it at rest.
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    uint32_t Constraints() const { return constraints; }
    void SetConstraints(uint32_t flags);

    // World frame, m/s and rad/s. Setting them on a kinematic body does nothing (move it instead).
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Centre of mass in the object's local space; the object's origin until set.
    Vec3 CenterOfMass() const { return centerOfMass; }
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass() { SetCenterOfMass(Vec3(0.0f)); }
    Vec3 WorldCenterOfMass() const;

    Vec3 Position() const;  // the object's world position
    Quat Rotation() const;
    // Kinematic: moves there over the next step (it gets the matching velocity and pushes what is in
    // the way). Dynamic: teleports like a transform write.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force itself plus the torque (point - centre of mass) x force.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // See the formula at the top of this file.
    void AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    // Stops it (velocities and forces queued so far dropped) and lets it rest until something touches
    // it, a force or velocity is given, or WakeUp.
    void Sleep();
    void WakeUp();

    PhysicsWorld* GetPhysicsWorld() const { return world; }

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHasher& h) const override;

private:
    friend class PhysicsWorld;
    struct Pending {
        Vec3 force{0.0f};           // N, applied over the step
        Vec3 torque{0.0f};          // N·m
        Vec3 impulse{0.0f};         // N·s, at once
        Vec3 angularImpulse{0.0f};  // N·m·s
        Vec3 deltaV{0.0f};          // m/s, mass-free
        Vec3 deltaW{0.0f};          // rad/s
        bool any = false;
    };
    void Queue(const Vec3& linear, const Vec3& angular, ForceMode mode);

    PhysicsWorld* world = nullptr;
    PhysicsDetail::BodyState* state = nullptr;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = FreezeNone;
    Vec3 centerOfMass{0.0f};
    // Values kept while no Bullet body exists (before the first sync, or while not live).
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    Pending pending;
};

}  // namespace Engine
