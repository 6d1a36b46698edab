#pragma once
// Root-motion locomotion of a humanoid on foot (the hero and every pedestrian). The caller gives a
// desired world-space movement once per physics step; this turns the body towards it, feeds forward and
// turn amounts to the animator, and while grounded takes the horizontal speed from the root motion of
// the running animation. Ground ray, jump, extra gravity, a little air control, the leading-leg
// parameter and footsteps. With optimizedForAI (pedestrians) no ray is cast, the body is turned only
// when ApplyRotationForAI is set, and the leg phase and footsteps are skipped.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class Rigidbody;
class CapsuleCollider;
}  // namespace Engine

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}

class CharacterControl : public Engine::Component, public Engine::IAnimatorMoveHandler {
public:
    bool optimizedForAI = true;
    Engine::LayerMask groundRaycastMask = Engine::AllLayers;
    float maxAirborneMoveForce = 300.0f;  // N
    float m_MovingTurnSpeed = 360.0f;     // degrees per second per unit of turn
    float m_StationaryTurnSpeed = 180.0f;
    float m_JumpPower = 12.0f;         // m/s at take-off
    float m_GravityMultiplier = 2.0f;  // total gravity in the air, in world gravities
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.1f;  // m, current ground-ray length
    float m_StepInterval = 1.0f;         // step-cycle units between footsteps
    bool footsSoundActive = false;
    std::vector<std::string> m_FootstepSounds;  // clip names; the first is the one played last

    // Ledges (kerbs, steps) up to this high are walked up at any speed, without a hop or a stall: the
    // body is lifted onto them in the step before it would reach them, and kept on the ground after.
    float stepHeight = 0.3f;  // m

    static constexpr float k_Half = 0.5f;
    // The ground ray starts this much higher than 0.1 m above the feet (and is that much
    // longer, so it ends at the same depth): a body that has sunk into the ground still finds it.
    static constexpr float GroundRayLift = 0.5f;     // m
    static constexpr float KickGateDuration = 0.7f;  // s without footsteps after a kick

    bool ApplyRotationForAI = false;
    bool BlockRotation = false;

    void OnCreate() override;
    void OnFrame() override;

    // One locomotion step (physics step). move: world space, normally of length 0..1.
    void Move(Engine::Vec3 move, bool crouch, bool jump);
    // The bare ground ray: 0.1 m above the body, straight down, m_GroundCheckDistance long.
    bool IsGroundedRaw(Engine::RaycastHit& hit) const;
    bool Grounded() const { return m_IsGrounded; }

    void OnAnimatorMove(Engine::Animator& animator) override;

    float TurnAmount() const { return m_TurnAmount; }
    float ForwardAmount() const { return m_ForwardAmount; }
    bool KickGateOpen() const { return m_GateOpen; }
    float StepCycle() const { return m_StepCycle; }
    int FootstepsPlayed() const { return footstepsPlayed; }
    const std::string& LastFootstep() const { return lastFootstep; }

    void HashState(Engine::StateHasher& h) const override;

private:
    // The ray of IsGroundedRaw reaching a step height further down, cast while the body stands on a ledge
    // that is not under its centre yet (or still): the ground under the centre is found and the body stays
    // grounded. A ledge higher than the bare ray's reach would otherwise leave it in the air with the
    // speed of the lift onto it, and throw it metres up.
    bool GroundWithinStep(Engine::RaycastHit& hit) const;
    void CheckGroundStatus();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    // Grounded, not jumping: this step ends with the feet on the ground below, or on the ledge ahead.
    void KeepOnGround();
    // Falling: a step that would carry the feet into the ground ends on its surface instead.
    void StopAtGround();
    void UpdateAnimator(const Engine::Vec3& localMove);
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();

    Engine::Handle<Engine::Rigidbody> m_Rigidbody;
    Engine::Handle<Engine::Animator> m_Animator;
    Engine::Handle<Engine::CapsuleCollider> m_Capsule;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Engine::AudioSource> m_AudioSource;
    bool m_IsGrounded = false;
    float m_GroundHeight = 0.0f;  // world y of the ground the last ray found
    bool m_OnLedge = false;       // the last step held the body above the ground under its centre
    float m_OrigGroundCheckDistance = 0.1f;
    float m_TurnAmount = 0.0f;  // radians
    float m_ForwardAmount = 0.0f;
    Engine::Vec3 m_GroundNormal{0.0f, 1.0f, 0.0f};
    float m_CapsuleHeight = 0.0f;
    Engine::Vec3 m_CapsuleCenter{0.0f};
    bool m_Crouching = false;  // the hero never crouches; crouch only blocks jumping
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_GateOpen = false;
    float duration = KickGateDuration;
    float lastMoveLength = 0.0f;
    int footstepsPlayed = 0;
    std::string lastFootstep;
};

}  // namespace App::Player
