#pragma once
// A wheel on a raycast suspension. Put it on a child of the object with the Rigidbody: its object's
// position is the top of the suspension, the wheel hangs along the body's down axis and rolls along the
// body's forward axis. All wheels of one body form one Bullet raycast vehicle. Inputs (torques, steer
// angle) and tuning are read at every physics step, so setting them from OnPhysicsStep is enough; the
// mount position is read when the vehicle is built (when wheels come, go, or the body changes). Keep the
// mount inside the chassis collider: a suspension ray that starts below the ground finds nothing.
// The wheel's ray ignores its own body, trigger volumes and the layers outside `groundLayers`.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;
class PhysicsWorld;
class Rigidbody;
namespace PhysicsDetail {
struct WheelState;
}

struct WheelHit {
    Collider* collider = nullptr;  // what the wheel stands on
    Vec3 point{0.0f};              // world contact point
    Vec3 normal{0.0f};             // ground normal
    Vec3 forwardDir{0.0f};         // rolling direction on the ground
    Vec3 sidewaysDir{0.0f};
    float force = 0.0f;  // suspension force, N
    float skid = 1.0f;   // 1 = full grip, towards 0 = sliding
};

class WheelCollider final : public Component {
public:
    ~WheelCollider() override;

    // Inputs.
    float motorTorque = 0.0f;  // N·m about the axle; positive drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0
    float steerAngle = 0.0f;   // degrees about the body's up axis; positive turns right

    // Tuning.
    float radius = 0.35f;               // metres
    float suspensionDistance = 0.3f;    // rest length of the suspension, metres
    float suspensionStiffness = 30.0f;  // spring rate per kg of body mass, N/(m·kg)
    float dampingCompression = 2.4f;    // Bullet's units: k * 2 * sqrt(stiffness) with k in 0..1
    float dampingRelaxation = 3.0f;
    float frictionSlip = 1.6f;            // tyre grip, about a friction coefficient
    float rollInfluence = 0.1f;           // 0 = no roll from side forces, 1 = physical
    float maxSuspensionForce = 60000.0f;  // N
    float maxSuspensionTravel = 0.3f;     // metres of compression allowed
    LayerMask groundLayers = AllLayers;

    // Read-outs, as of the last physics step.
    bool IsGrounded() const;
    // False (and `hit` untouched) while airborne.
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's centre and orientation (steer and spin included) in the world.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    float Rpm() const;               // revolutions per minute, positive rolling forward
    float SuspensionLength() const;  // metres from the top of the suspension to the wheel centre
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    PhysicsDetail::WheelState* state = nullptr;
};

}  // namespace Engine
