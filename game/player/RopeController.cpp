/*
 * Drives the rope that pulls the hero to a struck point or drags a struck person to the hero.
 * TryFindTargetPosition supplies a hit, Run turns it into one of the two pulls, OnPhysicsStep
 * moves the bodies, and Control turns the hero, updates the line and ends the pull on arrival or
 * on a further press. The animator handler's flags are the record of a running pull, while its
 * states decide when the motion begins. Stop is the common way out and undoes what Run set up.
 */
#include "game/player/RopeController.h"

#include "game/core/Health.h"
#include "game/core/IAimTarget.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RopeLine.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace App::Player {

namespace {

constexpr float NearDistance = 7.0f;      // m: a target nearer than this at the start is pulled at NearSpeed
constexpr float NearSpeed = 8.0f;         // m/s
constexpr float FarSpeed = 50.0f;         // m/s at the start of a far pull
constexpr float SpeedLinesSpeed = 35.0f;  // m/s above which the speed lines point at the target
constexpr float ArrivalDistance = 0.5f;   // m, head to target
constexpr float ReleaseDistance = 1.0f;   // m, roped person to hero
constexpr float SteepWallNormalY = 0.3f;  // a hit normal with less vertical part is a wall
constexpr float RotationDelay = 0.1f;     // s before the head-first turn starts

}  // namespace

// t is the caller's progress from FarSpeed down to NearSpeed and must start at 0. A pull begun
// nearer than 7 m leaves it at 0 and so keeps 8 m/s to the end. A far pull makes it nonzero on the
// first step, so coming within 7 m later causes no sudden drop. At 28 m with a step of 0.02 s, t
// grows by 7 / 28 * 0.02 = 0.005 and the speed is 50 - 42 * 0.005 = 49.79 m/s; the nearer the
// target, the faster t grows.
float RopePullSpeedStep(float& t, float distance, float stepTime) {
    if (distance < NearDistance && distance > 0.1f && t == 0.0f) return NearSpeed;
    if (distance > 0.0f) t += NearDistance / distance * stepTime;
    return FarSpeed - (FarSpeed - NearSpeed) * std::clamp(t, 0.0f, 1.0f);
}

void RopeController::OnCreate() {
    Engine::GameObject& o = Owner();
    rb.Set(o.GetComponent<Engine::Rigidbody>());
    animatorHandler.Set(o.GetComponent<Definition::PlayerAnimatorHandler>());
    ragdoll.Set(o.GetComponent<RagdollHelper>());
    if (!lineRenderer.Get()) lineRenderer.Set(o.GetComponentInChildren<RopeLine>(true));
    cameraTransform.Set(ServiceLocator::GetSceneObject(Tags::MainCamera, false));
    hp.Set(o.GetComponent<Util::Health>());
    if (!audioSource.Get()) audioSource.Set(o.GetComponent<Engine::AudioSource>());
    // The skeleton's points, where the scene did not set them.
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get())
        if (Engine::Animator* a = h->GetAnimator()) {
            if (!ropeOuterPosition.Get()) ropeOuterPosition.Set(a->GetBoneTransform(Engine::HumanBone::RightHand));
            if (!headPosition.Get()) headPosition.Set(a->GetBoneTransform(Engine::HumanBone::Head));
            if (!bodyCenter.Get()) bodyCenter.Set(a->GetBoneTransform(Engine::HumanBone::Hips));
        }
    if (RopeLine* line = lineRenderer.Get()) line->Show(false);
}

// The offset is in the body's own space and counts only when the point is missing; a point that
// exists is used as it is.
Engine::Vec3 RopeController::Placement(const Engine::Handle<Engine::GameObject>& p, const Engine::Vec3& offset) const {
    if (const Engine::GameObject* g = p.Get()) return g->GetTransform().Position();
    return GetTransform().TransformPoint(offset);
}

// These are the requested pulls. Between the request and the start of the matching animator state
// this is already true, though OnPhysicsStep moves nothing yet.
bool RopeController::Running() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && (h->PullToRope() || h->PullRope());
}

IAimTarget* RopeController::AimTarget() {
    Engine::GameObject* o = ServiceLocator::GetSceneObject(Tags::VirtualTarget, false);
    return o ? o->GetComponent<IAimTarget>() : nullptr;
}

// Without an aim target in the scene the crosshair is the middle of the view: a ray along the camera.
bool RopeController::CameraRay(Engine::RaycastHit& target) {
    // Looked up again here because the camera may not have been in the scene at creation.
    if (!cameraTransform.Get()) cameraTransform.Set(ServiceLocator::GetSceneObject(Tags::MainCamera, false));
    const Engine::GameObject* cam = cameraTransform.Get();
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!cam || !physics) return false;
    const Engine::LayerMask mask = Layers::Mask(Layers::Default) | Layers::Mask(Layers::Impact) |
                                   Layers::Mask(Layers::Enemy) | Layers::Mask(Layers::Climbable) |
                                   Layers::Mask(Layers::Ground);
    return physics->Raycast(cam->GetTransform().Position(), cam->GetTransform().Forward(), target, 10000.0f, mask,
                            Engine::QueryTriggers::Ignore);
}

bool RopeController::TryFindTargetPosition(Engine::RaycastHit& target) {
    bool hitting = false;
    if (IAimTarget* aim = AimTarget()) {
        target = aim->Hit();
        hitting = aim->Hitting();
    } else {
        target = {};
        hitting = CameraRay(target);
    }
    // The range is measured from the body, not from the camera, so a ray that strikes something
    // far off is still refused here.
    return hitting && target.collider && glm::length(target.point - GetTransform().Position()) < maxTargetDistance;
}

void RopeController::SetGravity(bool on) {
    if (Engine::Rigidbody* body = rb.Get()) body->SetUseGravity(on);
}

void RopeController::Run(const Engine::RaycastHit& target) {
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h || !target.collider) return;
    hit = target;
    hitCollider.Set(target.collider);
    Engine::GameObject& struck = target.collider->Owner();
    RopeLine* line = lineRenderer.Get();
    ropedObject.Set(nullptr);
    const bool pullPerson = struck.CompareTag(Tags::Enemy);
    if (pullPerson) {
        h->SetPullRope(true);
        ropedObject.Set(&struck);
        if (line) line->SetEnd(struck.GetTransform().Position());
    } else {
        h->SetPullToRope(true);
        if (line) line->SetEnd(target.point);
    }
    // Exactly 0 marks a fresh pull for RopePullSpeedStep; a leftover value would make a near
    // target start on the far curve.
    t = 0.0f;
    // Reported by CurrentSpeed until the first moving physics step replaces it.
    pullToRopeSpeed = 20.0f;
    if (Engine::Rigidbody* body = rb.Get()) body->SetVelocity(Engine::Vec3(0.0f));
    if (line) {
        line->SetStart(HandPoint());
        line->Show(true);
    }
    // The pull places the body itself, so gravity stays off until Stop turns it on again.
    SetGravity(false);

    // Face the point, level.
    Engine::Transform& tr = GetTransform();
    const Engine::Vec3 at = tr.Position();
    const Engine::Vec3 flat(target.point.x - at.x, 0.0f, target.point.z - at.z);
    // A point straight above or below leaves no level direction to normalize, so the old facing is
    // kept.
    if (glm::length(flat) > 0.001f) tr.SetRotation(Engine::LookRotation(glm::normalize(flat)));
    h->SetRoll(false);

    if (!pullPerson) {
        // Head first: pitch the body so that its up axis points at the target.
        beforeRunRotation = tr.Rotation();
        rotationDelayTimer.Run(RotationDelay);
        // Straight overhead gives 0 and the body stays upright; a point level with the root gives
        // 90 and lays it flat.
        const float pitch = Engine::AngleBetween(Engine::WorldUp(), target.point - at);
        targetRotation = Engine::EulerToQuat({pitch, tr.EulerAngles().y, 0.0f});
        rotationPoint = bodyCenter;
        fixingRotation = true;
        fixRotationAroundHead = false;
    }
    if (Engine::AudioSource* source = audioSource.Get(); source && !ropeClips.empty()) {
        const int i = GetWorld().GetRandom().Range(0, static_cast<int>(ropeClips.size()));
        if (ropeClips[static_cast<size_t>(i)]) source->PlayOneShot(ropeClips[static_cast<size_t>(i)]);
    }
}

void RopeController::Stop() {
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h || !Running()) return;
    // Dragging a person never pitched the hero, so only a pull to a point needs turning back.
    if (h->PullToRope()) {
        if (fixRotationAroundHead) {
            // Against the normal means facing into the wall: a normal of (0, 0, -1) gives a facing
            // of (0, 0, 1). A normal with no level part leaves the rotation alone.
            Engine::Vec3 face = -hit.normal;
            face.y = 0.0f;
            const Engine::Quat to =
                glm::length(face) > 0.001f ? Engine::LookRotation(glm::normalize(face)) : GetTransform().Rotation();
            StartRotationFix(to, headPosition);
        } else {
            StartRotationFix(beforeRunRotation, bodyCenter);
        }
    }
    // Cleared only now, because both the guard and the branch above read these flags.
    h->SetPullToRope(false);
    h->SetPullRope(false);
    if (RopeLine* line = lineRenderer.Get()) line->Show(false);
    SetGravity(true);
    ropedObject.Set(nullptr);
}

void RopeController::StartRotationFix(const Engine::Quat& to, const Engine::Handle<Engine::GameObject>& around) {
    targetRotation = to;
    rotationPoint = around;
    fixingRotation = true;
}

// One frame of the turn toward targetRotation, pivoting on rotationPoint instead of the root. The
// pivot is remembered in body space, the root is turned, and the shift this gave the pivot is
// taken back. If a pivot 1 m above the root tips to 1 m ahead of it, the body moves 1 m up and 1 m
// back.
void RopeController::StepRotationFix() {
    Engine::Transform& tr = GetTransform();
    const Engine::Vec3 pivotBefore = Placement(rotationPoint, {0.0f, 1.0f, 0.0f});
    const Engine::Vec3 pivotLocal = tr.InverseTransformPoint(pivotBefore);
    const float step = rotationSpeed * GetTime().DeltaTime();
    const float remaining = Engine::AngleBetween(tr.Rotation(), targetRotation);
    // The last degree is snapped, which gives the turn a definite end.
    if (remaining < 1.0f) {
        tr.SetRotation(targetRotation);
        fixingRotation = false;
    } else {
        tr.SetRotation(Engine::RotateTowards(tr.Rotation(), targetRotation, step));
    }
    // Keep the pivot where it was: move the body by the pivot's displacement.
    tr.SetPosition(tr.Position() + (pivotBefore - tr.TransformPoint(pivotLocal)));
}

void RopeController::OnPhysicsStep() {
    if (!Running()) return;
    if (Util::Health* health = hp.Get(); health && health->Dead()) {
        Stop();
        return;
    }
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    const float dt = GetTime().DeltaTime();
    Engine::Transform& tr = GetTransform();
    if (h->PullToRopeState.Running()) {
        const Engine::Vec3 head = HeadPoint();
        distance = glm::length(hit.point - head);
        pullToRopeSpeed = RopePullSpeedStep(t, distance, dt);
        // With 50 - 42 * t above 35, this holds while t is below about 0.36; a near pull at 8 m/s
        // never sets it.
        if (pullToRopeSpeed > SpeedLinesSpeed) particleDir = hit.point;
        // Where the head touches the target.
        const Engine::Vec3 goal = hit.point - (head - tr.Position());
        // The share of the remaining way covered in this step: at 50 m/s, 0.02 s and 20 m it is 1
        // / 20 = 0.05. The clamp to 1 prevents overshooting, and a distance of 0 never divides.
        const float f = distance > 0.0f ? std::clamp(pullToRopeSpeed * dt / distance, 0.0f, 1.0f) : 1.0f;
        tr.SetPosition(glm::mix(tr.Position(), goal, f));
        if (Engine::Rigidbody* body = rb.Get()) body->SetVelocity(Engine::Vec3(0.0f));
    } else if (h->PullRopeState.Running()) {
        if (Engine::GameObject* roped = ropedObject.Get()) {
            Engine::Transform& other = roped->GetTransform();
            const float d = glm::length(tr.Position() - other.Position());
            const float f = d > 0.0f ? std::clamp(pullRopeSpeed * dt / d, 0.0f, 1.0f) : 1.0f;
            other.SetPosition(glm::mix(other.Position(), tr.Position(), f));
            // Zeroed each step, so speed gathered from falling or contacts does not add to the
            // drag.
            if (auto* body = roped->GetComponent<Engine::Rigidbody>()) body->SetVelocity(Engine::Vec3(0.0f));
        }
    }
}

void RopeController::ClearRollOnceRolling() {
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    const Engine::Animator* a = h ? h->GetAnimator() : nullptr;
    // The roll is asked for once: the controller's grounded state would start it again while it stays set.
    if (h && a && h->Roll() && a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Roll")) h->SetRoll(false);
}

// The order matters: a ragdoll cancels everything first, then a pending turn advances, and only
// then is the pull itself handled. The result is empty except on the call in which the hero
// arrives at the point.
RopeResult RopeController::Control(bool ropeButtonPressedDown) {
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h) return {};
    ClearRollOnceRolling();
    if (const RagdollHelper* r = ragdoll.Get(); r && r->Ragdolled()) {
        if (Running() || fixingRotation) {
            Stop();
            // Must follow Stop, which may have just started a turn; a limp body is not to be
            // rotated by it.
            fixingRotation = false;
        }
        return {};
    }
    // Placed before the Running test because the turn started by Stop goes on after the pull has
    // ended.
    if (fixingRotation && !rotationDelayTimer.InProgress()) StepRotationFix();
    if (!Running()) return {};

    // Only an arrival at a climbable wall sets this again, so a pull let go early turns about the
    // hips.
    fixRotationAroundHead = false;
    RopeLine* line = lineRenderer.Get();
    const bool pullingToPoint = h->PullToRopeState.Running();
    const bool pullingPerson = h->PullRopeState.Running();
    // A press counts only once a pull state runs; one that comes earlier does not cancel the
    // request.
    if (ropeButtonPressedDown && (pullingToPoint || pullingPerson)) {
        Stop();  // let go
        return {};
    }
    if (pullingToPoint) {
        if (glm::length(HeadPoint() - hit.point) < ArrivalDistance) {
            RopeResult result;
            Engine::Collider* wall = hitCollider.Get();
            // An upright wall has a normal with y = 0 and passes, as does an overhang; a 45 degree
            // slope has about 0.71 and ends in a roll, like a target on another layer.
            if (handOverToClimbing && wall && wall->Owner().Layer() == Layers::Climbable &&
                hit.normal.y < SteepWallNormalY) {
                // Has to be set before Stop, which reads it to choose between facing the wall
                // about the head and restoring the earlier rotation.
                fixRotationAroundHead = true;
                result.targetReached = true;
            } else {
                h->SetRoll(true);
            }
            result.hit = hit;
            // The hit was stored when the rope was fired, so its collider is read again through
            // the handle and the stored body pointer is not passed on.
            result.hit.collider = wall;
            result.hit.rigidbody = nullptr;
            Stop();
            return result;
        }
        if (line) line->SetStart(HandPoint());
    } else if (pullingPerson) {
        Engine::GameObject* roped = ropedObject.Get();
        // The person may vanish or be switched off during the drag; either ends it just as coming
        // within 1 m does.
        if (!roped || !roped->ActiveInHierarchy() ||
            glm::length(roped->GetTransform().Position() - GetTransform().Position()) < ReleaseDistance) {
            Stop();
            return {};
        }
        if (line) {
            line->SetEnd(roped->GetTransform().Position() + Engine::Vec3(0.0f, 1.0f, 0.0f));
            line->SetStart(HandPoint());
        }
    } else if (line) {
        line->SetStart(HandPoint());
    }
    return {};
}

// The roped person is followed as they move, whereas a struck point stays where it was hit; with
// no pull the hero's own position is returned.
Engine::Vec3 RopeController::TargetPoint() const {
    if (const Engine::GameObject* roped = ropedObject.Get()) return roped->GetTransform().Position();
    return Running() ? hit.point : GetTransform().Position();
}

float RopeController::CurrentSpeed() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h) return 0.0f;
    if (h->PullToRope()) return pullToRopeSpeed;
    if (h->PullRope()) return pullRopeSpeed;
    return 0.0f;
}

}  // namespace App::Player
