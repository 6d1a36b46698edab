#pragma once
// The rope: shot at the point under the crosshair, it either pulls the hero to that point (head first,
// fast at first and slower near the end) or, when the point is on a person ("Enemy"), pulls that person
// to the hero. A pull to a point ends in the landing roll, or on a steep Climbable wall in the hand-over
// to climbing through the returned RopeResult. Its running state is the animation handler's "PullToRope"
// or "PullRope" flag. Gravity is off while it runs; the rope is drawn by a RopeLine.
//
// Per physics step: one distance and one move. Per frame: the rotation fix and the line's two points.
#include "game/core/DurationTimer.h"
#include "game/player/ICharacterModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace Engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace Engine

namespace App {
class IAimTarget;
}
namespace App::Util {
class Health;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class RagdollHelper;
class RopeLine;

struct RopeResult {
    bool targetReached = false;  // the pull ended on a climbable wall
    Engine::RaycastHit hit;      // the target; its collider is live only in the frame it is returned
};

// The speed of a pull to a point for one physics step, from the head-to-target distance (m) and the
// curve's progress t (starts at 0; advanced here): a constant 8 m/s for a target nearer than 7 m at the
// start, otherwise 50 m/s falling linearly to 8 m/s as t reaches 1, t growing by 7 / distance per second.
float RopePullSpeedStep(float& t, float distance, float stepTime);

class RopeController : public Engine::Component, public ICharacterModule {
public:
    float pullToRopeSpeed = 20.0f;    // m/s, recomputed each physics step of a pull to a point
    float pullRopeSpeed = 12.0f;      // m/s a roped person is pulled at (the hero's template sets it)
    float maxTargetDistance = 40.0f;  // m, the rope's reach (the hero's template sets it)
    Engine::Handle<Engine::AudioSource> audioSource;
    std::vector<Engine::AudioClipPtr> ropeClips;
    Engine::Handle<Engine::GameObject> ropeOuterPosition;  // the hand the rope leaves from
    Engine::Handle<Engine::GameObject> headPosition;
    Engine::Handle<Engine::GameObject> bodyCenter;
    float rotationSpeed = 100.0f;  // degrees per second of the body-rotation fixes
    // At a steep Climbable wall the pull hands over to climbing (RopeResult.targetReached). Off, the pull
    // ends in the landing roll there as anywhere else (a body without a climber).
    bool handOverToClimbing = true;
    Engine::Handle<Engine::Rigidbody> rb;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<RagdollHelper> ragdoll;
    Engine::Handle<RopeLine> lineRenderer;
    Engine::Handle<Engine::GameObject> cameraTransform;
    Engine::Handle<Util::Health> hp;
    Engine::RaycastHit hit;  // the target; use hitCollider, not hit.collider, after the start
    bool fixRotationAroundHead = false;
    Engine::Quat beforeRunRotation = Engine::QuatIdentity();
    Engine::Quat targetRotation = Engine::QuatIdentity();
    Engine::Handle<Engine::GameObject> rotationPoint;
    DurationTimer rotationDelayTimer;
    Engine::Vec3 particleDir{0.0f};  // where the speed lines point while the pull is fast
    float t = 0.0f;                  // progress of the speed curve
    float distance = 0.0f;           // m, head to target

    bool FixingRotation() const { return fixingRotation; }

    void OnCreate() override;
    void OnPhysicsStep() override;

    // Whether the aim target hits something within maxTargetDistance of the hero; `target` is set to the
    // aim target's hit either way.
    bool TryFindTargetPosition(Engine::RaycastHit& target);
    void Run(const Engine::RaycastHit& target);
    void Run() override { Run(hit); }
    bool Running() const override;
    void Stop() override;
    // Once a frame, with the rope button's press of this frame.
    RopeResult Control(bool ropeButtonPressedDown);

    // What the rope holds: the roped person, or nullptr.
    Engine::GameObject* RopedObject() const { return ropedObject.Get(); }
    // The world point the rope ends at (the hit point, or the roped person); the hero's position when idle.
    Engine::Vec3 TargetPoint() const;
    // m/s of the current pull; 0 when idle.
    float CurrentSpeed() const;

private:
    IAimTarget* AimTarget();
    bool CameraRay(Engine::RaycastHit& target);
    Engine::Vec3 Placement(const Engine::Handle<Engine::GameObject>& p, const Engine::Vec3& fallbackOffset) const;
    Engine::Vec3 HeadPoint() const { return Placement(headPosition, {0.0f, 1.65f, 0.0f}); }
    Engine::Vec3 BodyPoint() const { return Placement(bodyCenter, {0.0f, 1.0f, 0.0f}); }
    Engine::Vec3 HandPoint() const { return Placement(ropeOuterPosition, {0.3f, 1.5f, 0.3f}); }
    void StartRotationFix(const Engine::Quat& to, const Engine::Handle<Engine::GameObject>& around);
    void StepRotationFix();
    void SetGravity(bool on);
    void ClearRollOnceRolling();

    Engine::Handle<Engine::Collider> hitCollider;
    Engine::Handle<Engine::GameObject> ropedObject;
    bool fixingRotation = false;
};

}  // namespace App::Player
