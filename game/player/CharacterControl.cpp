#include "game/player/CharacterControl.h"

#include "game/core/CustomExtensions.h"
#include "game/player/PlayerAnimatorHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace App::Player {
namespace {

const int ForwardHash = Engine::AnimatorHash("Forward");
const int TurnHash = Engine::AnimatorHash("Turn");
const int CrouchHash = Engine::AnimatorHash("Crouch");
const int OnGroundHash = Engine::AnimatorHash("OnGround");
const int JumpHash = Engine::AnimatorHash("Jump");
const int JumpLegHash = Engine::AnimatorHash("JumpLeg");

}  // namespace

void CharacterControl::OnCreate() {
    Engine::GameObject& o = Owner();
    m_AudioSource = o.GetComponent<Engine::AudioSource>();
    animatorHandler = CustomExtensions::GetComponentSafe<Definition::PlayerAnimatorHandler>(o);
    m_Animator = CustomExtensions::GetComponentInChildrenSafe<Engine::Animator>(o);
    m_Rigidbody = CustomExtensions::GetComponentSafe<Engine::Rigidbody>(o);
    m_Capsule = CustomExtensions::GetComponentSafe<Engine::CapsuleCollider>(o);
    if (Engine::CapsuleCollider* c = m_Capsule.Get()) {
        m_CapsuleHeight = c->Height();
        m_CapsuleCenter = c->Center();
    }
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    // Only this component turns the body.
    if (Engine::Rigidbody* rb = m_Rigidbody.Get()) rb->SetConstraints(rb->Constraints() | Engine::FreezeRotation);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

bool CharacterControl::IsGroundedRaw(Engine::RaycastHit& hit) const {
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!physics) return false;
    const Engine::Vec3 origin = GetTransform().Position() + Engine::WorldUp() * (0.1f + GroundRayLift);
    return physics->Raycast(origin, -Engine::WorldUp(), hit, m_GroundCheckDistance + GroundRayLift, groundRaycastMask,
                            Engine::QueryTriggers::Ignore);
}

bool CharacterControl::GroundWithinStep(Engine::RaycastHit& hit) const {
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!physics || stepHeight <= 0.0f) return false;
    const Engine::Vec3 origin = GetTransform().Position() + Engine::WorldUp() * (0.1f + GroundRayLift);
    return physics->Raycast(origin, -Engine::WorldUp(), hit, 0.1f + GroundRayLift + stepHeight + 0.05f,
                            groundRaycastMask, Engine::QueryTriggers::Ignore);
}

void CharacterControl::CheckGroundStatus() {
    Engine::Animator* animator = m_Animator.Get();
    if (optimizedForAI) {
        m_IsGrounded = true;
        m_GroundNormal = Engine::WorldUp();
        if (animator) animator->applyRootMotion = true;
        return;
    }
    Engine::RaycastHit hit;
    const bool onLedge = m_OnLedge;
    m_OnLedge = false;  // until this step's ground keeping finds it again
    if (IsGroundedRaw(hit) || (onLedge && GroundWithinStep(hit))) {
        m_IsGrounded = true;
        m_GroundNormal = hit.normal;
        m_GroundHeight = hit.point.y;
        if (animator) animator->applyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = Engine::WorldUp();
        if (animator) animator->applyRootMotion = false;
    }
}

void CharacterControl::Move(Engine::Vec3 move, bool crouch, bool jump) {
    if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z)) move = Engine::Vec3(0.0f);
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    lastMoveLength = glm::length(move);
    Engine::Vec3 local = GetTransform().InverseTransformDirection(move);
    CheckGroundStatus();
    const float n2 = glm::dot(m_GroundNormal, m_GroundNormal);
    if (n2 >= std::numeric_limits<float>::min()) local -= m_GroundNormal * (glm::dot(local, m_GroundNormal) / n2);
    m_TurnAmount = std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;

    const float dt = GetTime().DeltaTime();
    if (!BlockRotation && (!optimizedForAI || ApplyRotationForAI)) {
        const float turnSpeed = m_StationaryTurnSpeed +
                                (m_MovingTurnSpeed - m_StationaryTurnSpeed) * std::clamp(m_ForwardAmount, 0.0f, 1.0f);
        GetTransform().Rotate(Engine::Vec3(0.0f, m_TurnAmount * turnSpeed * dt, 0.0f));
    }

    if (m_IsGrounded) HandleGroundedMovement(crouch, jump);
    else HandleAirborneMovement();
    if (!optimizedForAI) {
        // A body with its gravity off (flying, climbing) is not held to the ground.
        if (m_IsGrounded) {
            if (const Engine::Rigidbody* rb = m_Rigidbody.Get(); !rb || rb->UseGravity()) KeepOnGround();
        } else StopAtGround();
    }
    UpdateAnimator(local);
}

void CharacterControl::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch) return;  // holding crouch only suppresses the jump
    Engine::Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    Engine::Vec3 v = rb->Velocity();
    rb->SetVelocity(Engine::Vec3(v.x, m_JumpPower, v.z));
    m_IsGrounded = false;
    if (Engine::Animator* a = m_Animator.Get()) a->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
}

void CharacterControl::HandleAirborneMovement() {
    Engine::Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    const Engine::Vec3 g = physics ? physics->Gravity() : Engine::Vec3(0.0f, -9.81f, 0.0f);
    // The extra gravity is an acceleration, so that the total in the air is m_GravityMultiplier world
    // gravities whatever the body's mass (as a plain force it would vanish on a 75 kg hero).
    // With the body's gravity off (flight, climbing) there is no gravity to multiply.
    if (rb->UseGravity()) rb->AddForce(g * m_GravityMultiplier - g, Engine::ForceMode::Acceleration);
    const Engine::Vec3 localVelocity = GetTransform().InverseTransformDirection(rb->Velocity());
    if (localVelocity.z < 1.0f)
        rb->AddForce(GetTransform().Forward() * maxAirborneMoveForce * m_ForwardAmount, Engine::ForceMode::Force);
    m_GroundCheckDistance = rb->Velocity().y < 0.0f ? m_OrigGroundCheckDistance : 0.15f;
}

void CharacterControl::KeepOnGround() {
    Engine::Rigidbody* rb = m_Rigidbody.Get();
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    const float dt = GetTime().DeltaTime();
    if (!rb || !physics || dt <= 0.0f) return;
    const Engine::Vec3 at = GetTransform().Position();
    Engine::Vec3 v = rb->Velocity();
    const float radius = m_Capsule ? m_Capsule->Radius() : 0.3f;
    // Where the capsule's rounded bottom comes to rest: over an edge it rolls round it rather than
    // dropping through the corner.
    float ground = m_GroundHeight;
    {
        const float r = std::max(radius - 0.01f, 0.01f);
        Engine::RaycastHit hit;
        if (physics->SphereCast(at + Engine::WorldUp() * (r + GroundRayLift), r, -Engine::WorldUp(), hit,
                                GroundRayLift + m_GroundCheckDistance, groundRaycastMask,
                                Engine::QueryTriggers::Ignore))
            // It only holds the body up over an edge it is leaving, never lifts it: a sphere sliding down
            // past a wall the capsule leans on can report a hit on the wall's face, well above the feet,
            // which would throw the body up and over the wall. Rising onto a ledge is the probe below.
            ground = std::min(at.y + GroundRayLift - hit.distance, std::max(at.y, m_GroundHeight));
    }
    // A ledge where the capsule's front will be by the end of this step: rise onto it now, before the
    // rounded bottom meets its edge (which would throw the body up and stop it).
    const Engine::Vec3 flat(v.x, 0.0f, v.z);
    const float speed = glm::length(flat);
    if (speed > 0.05f && stepHeight > 0.0f) {
        const Engine::Vec3 ahead = at + flat / speed * (radius + speed * dt + 0.05f);
        Engine::RaycastHit hit;
        if (physics->Raycast(ahead + Engine::WorldUp() * (stepHeight + 0.05f), -Engine::WorldUp(), hit,
                             stepHeight + 0.1f, groundRaycastMask, Engine::QueryTriggers::Ignore) &&
            hit.normal.y > 0.7f && hit.point.y > ground + 0.01f && hit.point.y <= at.y + stepHeight)
            ground = hit.point.y + 0.005f;
    }
    // Held above the ground under the body's centre: by its front on a ledge, or by its bottom on an edge.
    m_OnLedge = ground > m_GroundHeight + 0.01f;
    // Bullet adds the world's gravity over the step; aim so that the step ends with the feet at `ground`.
    const float g = std::abs(physics->Gravity().y);
    v.y = (ground - at.y) / dt + g * dt;
    rb->SetVelocity(v);
}

void CharacterControl::StopAtGround() {
    Engine::Rigidbody* rb = m_Rigidbody.Get();
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    const float dt = GetTime().DeltaTime();
    if (!rb || !physics || dt <= 0.0f) return;
    Engine::Vec3 v = rb->Velocity();
    if (v.y >= 0.0f) return;
    // Total gravity in the air: the world's plus the extra force queued above.
    const float g = std::abs(physics->Gravity().y) * std::max(m_GravityMultiplier, 0.0f);
    const float fall = -(v.y - g * dt) * dt;  // metres the feet would drop this step
    const float radius = std::max((m_Capsule ? m_Capsule->Radius() : 0.3f) - 0.01f, 0.01f);
    const Engine::Vec3 centre = GetTransform().Position() + Engine::WorldUp() * (radius + GroundRayLift);
    Engine::RaycastHit hit;
    if (!physics->SphereCast(centre, radius, -Engine::WorldUp(), hit, GroundRayLift + fall + 0.01f, groundRaycastMask,
                             Engine::QueryTriggers::Ignore))
        return;
    const float drop = hit.distance - GroundRayLift;  // feet to surface; negative when already in it
    if (drop > fall) return;
    v.y = -drop / dt + g * dt;
    rb->SetVelocity(v);
}

void CharacterControl::UpdateAnimator(const Engine::Vec3& localMove) {
    Engine::Animator* a = m_Animator.Get();
    if (!a) return;
    const float dt = GetTime().DeltaTime();
    a->SetFloat(ForwardHash, m_ForwardAmount, 0.1f, dt);
    a->SetFloat(TurnHash, m_TurnAmount, 0.1f, dt);
    a->SetBool(CrouchHash, m_Crouching);
    a->SetBool(OnGroundHash, m_IsGrounded || Owner().Parent() != nullptr);
    if (!m_IsGrounded) {
        if (Engine::Rigidbody* rb = m_Rigidbody.Get()) a->SetFloat(JumpHash, rb->Velocity().y);
    }

    if (const Definition::PlayerAnimatorHandler* h = animatorHandler.Get(); h && h->Kick() && m_IsGrounded) {
        m_GateOpen = true;
        duration = KickGateDuration;
    }

    if (!optimizedForAI) {
        const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
        if (m_IsGrounded) {
            float cycle = t + m_RunCycleLegOffset;
            cycle -= std::floor(cycle);
            const float jumpLeg = (std::clamp(cycle, 0.0f, 1.0f) < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
            a->SetFloat(JumpLegHash, jumpLeg);
        }
        if (!m_Crouching) ProgressStepCycle(glm::length(localMove));
    }

    a->speed = (m_IsGrounded && glm::length(localMove) > 0.0f) ? m_AnimSpeedMultiplier : 1.0f;
}

void CharacterControl::OnFrame() {
    if (!m_GateOpen) return;
    if (duration > 0.0f) duration -= GetTime().DeltaTime();
    if (duration <= 0.0f) {
        m_GateOpen = false;
        duration = KickGateDuration;
    }
}

void CharacterControl::ProgressStepCycle(float speed) {
    Engine::Rigidbody* rb = m_Rigidbody.Get();
    if (rb && glm::length(rb->Velocity()) > 0.0f) m_StepCycle += GetTime().FixedDeltaTime() * speed;
    if (m_StepCycle <= m_NextStep) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    if (footsSoundActive) PlayFootStepAudio();
}

void CharacterControl::PlayFootStepAudio() {
    if (!m_IsGrounded || m_GateOpen) return;
    if (const Definition::PlayerAnimatorHandler* h = animatorHandler.Get(); h && h->FightMachine.Running()) return;
    // Needs two clips to avoid a repeat: index 0 holds the one played last.
    if (m_FootstepSounds.size() < 2) return;
    const int n = GetRandom().Range(1, static_cast<int>(m_FootstepSounds.size()));
    lastFootstep = m_FootstepSounds[static_cast<size_t>(n)];
    ++footstepsPlayed;
    if (Engine::AudioSource* src = m_AudioSource.Get()) {
        if (Engine::AudioClipPtr clip = Engine::AudioClipLibrary::Find(lastFootstep)) src->PlayOneShot(clip);
    }
    std::swap(m_FootstepSounds[static_cast<size_t>(n)], m_FootstepSounds[0]);
}

void CharacterControl::OnAnimatorMove(Engine::Animator& animator) {
    const float dt = GetTime().DeltaTime();
    if (!m_IsGrounded || dt <= 0.0f) return;
    Engine::Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    Engine::Vec3 v = animator.DeltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = rb->Velocity().y;
    rb->SetVelocity(v);
}

void CharacterControl::HashState(Engine::StateHasher& h) const {
    h.Add(m_IsGrounded);
    h.Add(m_TurnAmount);
    h.Add(m_ForwardAmount);
    h.Add(m_StepCycle);
}

}  // namespace App::Player
