#pragma once
// A joint between this object's Rigidbody and another one (or the world), for ragdolls. The joint holds
// the two bodies in the relative pose they have when it is first built (the first physics sync after
// both are live), with the anchor as the shared point; limits are measured from that pose. The pose is
// kept when the bodies are rebuilt (a kinematic/dynamic switch, a mass change), so a ragdoll switched
// on in an animated pose keeps the limits of its rest pose; RestPoseFromCurrent() takes the current pose
// instead.
// The two joined bodies do not collide with each other.
//
// Hinge: turns only about `axis` (local to this object), within [lowerLimit, upperLimit] degrees.
// ConeTwist: `axis` is the twist axis; the other two axes swing within swing1Limit / swing2Limit degrees
// and the twist stays within twistLimit degrees either way.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace PhysicsDetail {
struct JointState;
}

enum class JointType { Hinge, ConeTwist };

class Joint final : public Component {
public:
    ~Joint() override;

    JointType type = JointType::ConeTwist;
    Handle<Rigidbody> connectedBody;  // none = anchored to the world
    Vec3 anchor{0.0f};                // local to this object, metres
    Vec3 axis{1.0f, 0.0f, 0.0f};      // local to this object
    float lowerLimit = -45.0f;        // hinge, degrees
    float upperLimit = 45.0f;
    float swing1Limit = 30.0f;  // cone-twist, degrees
    float swing2Limit = 30.0f;
    float twistLimit = 20.0f;

    // Applies changed fields (type, limits, connected body) at the next sync, keeping the rest pose.
    void Rebuild();
    // Makes the bodies' current relative pose (and the current anchor and axis) the rest pose.
    void RestPoseFromCurrent();
    bool IsBuilt() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    PhysicsDetail::JointState* state = nullptr;
};

}  // namespace Engine
