#pragma once
// The ragdoll of a humanoid and its blend back to animation; shared by the hero and every pedestrian.
//
// The body parts are the descendants tagged "RagdollPart", each with its collider and rigid body (the
// rig's ragdoll). Animated, the parts are kinematic with their colliders off (the hips' stays on as a
// trigger) and the character's capsule carries the body; ragdolled, the parts are simulated and the
// capsule is off. Turning the ragdoll off starts the stand-up: the root is put where the hips lie, on the
// ground below them, facing along the body, and the animated pose takes over from the lying pose
// linearly within ragdollToAnimationBlendTime (in OnLate, after the animation phase).
//
// Events: OnRaggdolled(bool) is raised by every write of Ragdolled, also one that changes nothing (a
// stand-up re-asserts "off" every frame): listeners must be idempotent. OnStandUpDone once the stand-up
// animation is over.
#include "game/core/IResetable.h"
#include "game/player/RagdollState.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace Engine

namespace App::Util {
class Health;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}

class RagdollHelper : public Engine::Component, public Spawn::IResetable {
public:
    struct BodyPart {
        Engine::Handle<Engine::GameObject> transform;
        Engine::Handle<Engine::Collider> collider;
        Engine::Handle<Engine::Rigidbody> rigidbody;
        Engine::Vec3 storedPosition{0.0f};  // world pose at the end of ragdolling
        Engine::Quat storedRotation = Engine::QuatIdentity();
    };

    float ragdollToAnimationBlendTime = 0.5f;  // s, > 0
    // A lying ragdoll whose parts all move slower than this for restTime is put to sleep, so it lies
    // still instead of trembling on its joint limits; a touch or a push wakes it.
    float restSpeed = 0.15f;        // m/s
    float restAngularSpeed = 2.0f;  // rad/s (a limb pinned under the body trembles at about 1)
    float restTime = 0.5f;          // s
    HipsForwardDirection hipsForwardDirection = HipsForwardDirection::Forward;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Engine::Rigidbody> mainRigidbody;
    Engine::Handle<Engine::Collider> mainCollider;
    RagdollState state = RagdollState::animated;
    float ragdollingEndTime = -100.0f;  // frame clock, s
    Engine::Vec3 ragdolledHipPosition{0.0f};
    Engine::Vec3 ragdolledHeadPosition{0.0f};
    Engine::Vec3 ragdolledFeetPosition{0.0f};
    std::vector<BodyPart> bodyParts;  // parents before children
    bool fixPositionsAfterRagdoll = false;
    bool standUpStarted = false;
    Engine::Handle<Engine::GameObject> pelvis;
    Engine::Handle<Util::Health> Dead;
    float dmg = 0.0f;  // the last shot push

    // Not animated, or the stand-up has begun.
    bool Ragdolled() const { return state != RagdollState::animated || standUpStarted; }
    // On only from animated, off only from ragdolled; raises OnRaggdolled either way.
    void SetRagdolled(bool value);
    // Blending back, or the stand-up animation is playing.
    bool StandingUp() const;

    // Sets the velocity of every part (a rider thrown off a vehicle).
    void SetRagdollVelocity(const Engine::Vec3& velocity);
    // The push of a shot: acts only on a dead body (the hips thrown along the camera's view).
    void AddForceBody(float damage);
    // Knocks a living body over.
    void AddForceBodyLife(float damage);
    // The push of a blast on a dead body.
    void Explosion(const Engine::Vec3& explosionPos);
    void SetKinematic(bool ragdollPartsAreKinematic, bool changeMainComponents);
    // Back to animated at once: parts kinematic, capsule and animator on, no stand-up pending.
    void ResetStates() override;

    Engine::Event<bool> OnRaggdolled;
    Engine::Event<> OnStandUpDone;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLate() override;

private:
    void CollectBodyParts();
    Engine::Rigidbody* PelvisBody() const;
    void MakePelvisPhysical(float mass);
    Engine::Vec3 CameraView() const;
    void SnapRootToRagdoll();
    // Animated, a part other than the hips is kinematic with its collider off: it touches nothing, so its
    // body is switched off too (an animated character then costs one kinematic body, not eleven). That
    // waits until every joint has taken its rest pose from the bind pose in the first physics step.
    void SetPartBodiesLive(bool on);
    bool JointsBuilt() const;
    bool restPoseTaken = false;
    bool standUpFromBack = false;  // the stand-up chosen when the ragdoll went off
    float slowFor = 0.0f;          // s the lying parts have all been slow
};

}  // namespace App::Player
