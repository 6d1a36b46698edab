/*
 * Carries a body from animation to limp physics and back. SetRagdolled(true) frees the parts and
 * switches the animator off; SetRagdolled(false) freezes them, stores the fallen pose and starts a
 * stand-up, and OnLate() then moves the root to the body and fades from the stored pose to the
 * animated one. OnFrame() reports the end of the stand-up, and OnPhysicsStep() puts a limp body to
 * sleep. Hits push only the hips, and the last damage stays in dmg so that SetKinematic() can
 * repeat the push.
 */
#include "game/player/RagdollHelper.h"

#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"
#include "game/core/HipsBone.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/PlayerAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tag.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace App::Player {

const char* RagdollStateName(RagdollState state) {
    switch (state) {
        case RagdollState::animated: return "animated";
        case RagdollState::ragdolled: return "ragdolled";
        case RagdollState::blendToAnim: return "blendToAnim";
    }
    // Reached only by a value outside the enum.
    return "animated";
}

namespace {

// Pushes of the hips on a knocked-over or dead body, which the joints share out over the whole body. A
// shot and a blast strike at once (impulses, N·s); a kick shoves for one step (forces, N), so the body
// folds and drops rather than flies.
constexpr float PelvisMass = 8.0f;          // kg, while animated or ragdolled
// Half the mass doubles the speed an impulse gives: 150 N·s on the hips alone makes 37.5 m/s at 4
// kg and 18.75 m/s at 8 kg.
constexpr float PushedPelvisMass = 4.0f;    // kg, while a push throws the body
constexpr float ShotPushScale = 15.0f;      // impulse per damage point
constexpr float KnockOverPushScale = 5.0f;  // impulse per damage point
constexpr float KnockOverBlast = 500.0f;
constexpr float ExplosionBlast = 200.0f;
constexpr float BlastRadius = 10.0f;  // m
constexpr float BlastUpwards = 3.0f;  // m

}  // namespace

void RagdollHelper::OnCreate() {
    Engine::GameObject& o = Owner();
    animatorHandler = CustomExtensions::GetComponentSafe<Definition::PlayerAnimatorHandler>(o);
    animator = o.GetComponentInChildren<Engine::Animator>(true);
    mainRigidbody = CustomExtensions::GetComponentSafe<Engine::Rigidbody>(o);
    mainCollider = CustomExtensions::GetComponentSafe<Engine::Collider>(o);
    Dead = CustomExtensions::GetComponentSafe<Util::Health>(o);
    pelvis = FindHipsBone(o);
    CollectBodyParts();
}

void RagdollHelper::CollectBodyParts() {
    bodyParts.clear();
    const auto tag = Engine::Tag::Find(Tags::RagdollPart);
    if (!tag) return;
    // Depth first, parents before children: the blend sets world rotations top down.
    std::vector<Engine::GameObject*> stack(Owner().Children().rbegin(), Owner().Children().rend());
    // Children go on reversed so that the first is popped first: with A and B under the root and
    // A1 under A, the order is A, A1, B. Untagged objects are not listed, but their children are
    // still visited.
    while (!stack.empty()) {
        Engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o->CompareTag(*tag)) {
            BodyPart p;
            p.transform = o;
            p.collider = o->GetComponent<Engine::Collider>();
            p.rigidbody = o->GetComponent<Engine::Rigidbody>();
            bodyParts.push_back(std::move(p));
        }
        stack.insert(stack.end(), o->Children().rbegin(), o->Children().rend());
    }
}

Engine::Rigidbody* RagdollHelper::PelvisBody() const {
    Engine::GameObject* p = pelvis.Get();
    return p ? p->GetComponent<Engine::Rigidbody>() : nullptr;
}

void RagdollHelper::OnEnable() {
    Engine::GameObject* p = pelvis.Get();
    if (!p) return;
    if (auto* rb = p->GetComponent<Engine::Rigidbody>()) {
        rb->SetIsKinematic(true);
        rb->SetMass(PelvisMass);
    }
    if (auto* c = p->GetComponent<Engine::Collider>()) c->SetIsTrigger(true);
}

void RagdollHelper::OnStart() {
    for (BodyPart& part : bodyParts)
        if (Engine::Rigidbody* rb = part.rigidbody.Get()) rb->SetIsKinematic(true);
}

// Parts without a joint, or with a disabled one, do not hold this up; an empty list counts as
// built.
bool RagdollHelper::JointsBuilt() const {
    for (const BodyPart& part : bodyParts) {
        const Engine::GameObject* o = part.transform.Get();
        const Engine::Joint* j = o ? o->GetComponent<Engine::Joint>() : nullptr;
        if (j && j->IsActiveAndEnabled() && !j->IsBuilt()) return false;
    }
    return true;
}

void RagdollHelper::SetPartBodiesLive(bool on) {
    const Engine::GameObject* hips = pelvis.Get();
    for (BodyPart& part : bodyParts) {
        if (part.transform.Get() == hips) continue;
        if (Engine::Rigidbody* rb = part.rigidbody.Get()) rb->SetEnabled(on);
    }
}

void RagdollHelper::SetKinematic(bool ragdollPartsAreKinematic, bool changeMainComponents) {
    const bool k = ragdollPartsAreKinematic;
    // Bodies go live at once but are switched off only after the joints are built. Before that the
    // switch-off is left to OnPhysicsStep(), which does it on the step that finds the joints
    // ready.
    if (!k || restPoseTaken) SetPartBodiesLive(!k);
    for (BodyPart& part : bodyParts) {
        if (Engine::Rigidbody* rb = part.rigidbody.Get()) rb->SetIsKinematic(k);
        if (Engine::Collider* c = part.collider.Get()) c->SetEnabled(!k);
    }
    // Has to follow the loop, which may just have switched the hips collider off as one of the
    // parts. The hips keep theirs on, as a trigger when animated and solid when limp.
    if (Engine::GameObject* p = pelvis.Get()) {
        if (auto* c = p->GetComponent<Engine::Collider>()) {
            c->SetIsTrigger(k);
            c->SetEnabled(true);
        }
        if (auto* rb = p->GetComponent<Engine::Rigidbody>()) rb->SetMass(PelvisMass);
    }
    // Repeats a deadly hit that arrived while the parts were still kinematic. It comes after the
    // mass was set to 8 kg, because the push lowers it to 4 kg.
    AddForceBody(dmg);
    if (changeMainComponents) {
        if (Engine::Rigidbody* rb = mainRigidbody.Get()) rb->SetIsKinematic(!k);
        if (Engine::Collider* c = mainCollider.Get()) c->SetEnabled(k);
    }
}

// A call that does not fit the state, such as true during the blend, changes nothing but still
// raises the event.
void RagdollHelper::SetRagdolled(bool value) {
    if (value) {
        if (state == RagdollState::animated) {
            // The parts start simulated at rest: give them the body's motion so a fall keeps its momentum.
            Engine::Vec3 carried(0.0f);
            // Read before SetKinematic(), which turns the main body kinematic.
            if (Engine::Rigidbody* rb = mainRigidbody.Get(); rb && !rb->IsKinematic()) carried = rb->Velocity();
            SetKinematic(false, true);
            if (carried != Engine::Vec3(0.0f)) SetRagdollVelocity(carried);
            if (Engine::Animator* a = animator.Get()) a->SetEnabled(false);
            state = RagdollState::ragdolled;
        }
        OnRaggdolled(true);
        return;
    }
    if (state == RagdollState::ragdolled) {
        SetKinematic(true, true);
        ragdollingEndTime = GetTime().GameTime();
        if (Engine::Animator* a = animator.Get()) a->SetEnabled(true);
        state = RagdollState::blendToAnim;
        fixPositionsAfterRagdoll = true;
        // Stored now, with the parts frozen, because the animator just switched on will overwrite
        // the bones at its next update.
        for (BodyPart& part : bodyParts) {
            if (Engine::GameObject* t = part.transform.Get()) {
                part.storedPosition = t->GetTransform().Position();
                part.storedRotation = t->GetTransform().Rotation();
            }
        }
        Engine::Animator* a = animator.Get();
        auto bone = [&](Engine::HumanBone b) { return a ? a->GetBoneTransform(b) : nullptr; };
        const Engine::Vec3 root = GetTransform().Position();
        Engine::GameObject* hips = pelvis.Get();
        ragdolledHipPosition = hips ? hips->GetTransform().Position() : root;
        Engine::GameObject* head = bone(Engine::HumanBone::Head);
        ragdolledHeadPosition = head ? head->GetTransform().Position() : ragdolledHipPosition;
        Engine::GameObject* lt = bone(Engine::HumanBone::LeftToes);
        Engine::GameObject* rt = bone(Engine::HumanBone::RightToes);
        // Missing bones fall back to the hips. With neither head nor toes the body has no length,
        // and SnapRootToRagdoll() keeps the root's rotation.
        ragdolledFeetPosition =
            lt && rt ? (lt->GetTransform().Position() + rt->GetTransform().Position()) * 0.5f : ragdolledHipPosition;

        float v = 0.0f;
        if (hips) {
            const Engine::Transform& t = hips->GetTransform();
            switch (hipsForwardDirection) {
                case HipsForwardDirection::Up: v = t.Up().y; break;
                case HipsForwardDirection::Down: v = -t.Up().y; break;
                case HipsForwardDirection::Forward: v = -t.Forward().y; break;
            }
        }
        // With Forward, a hips axis pointing up (y = 1) gives v = -1 and the stand-up from the
        // back; pointing down gives 1 and the one from the belly. Without hips v stays 0, which
        // also means the belly.
        standUpFromBack = v < 0.0f;
        if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) {
            if (standUpFromBack) h->StandUpFromBackState.RunPrompt();
            else h->StandUpFromBellyState.RunPrompt();
        }
        standUpStarted = true;
    }
    // Raised when the stand-up begins, not when it ends; the end is OnStandUpDone in OnFrame().
    OnRaggdolled(false);
}

bool RagdollHelper::StandingUp() const {
    // The blend counts as standing up, so OnFrame() does not report the end before the animation
    // has got going.
    if (state == RagdollState::blendToAnim) return true;
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && (h->StandUpFromBackState.Running() || h->StandUpFromBellyState.Running());
}

void RagdollHelper::SetRagdollVelocity(const Engine::Vec3& velocity) {
    for (BodyPart& part : bodyParts)
        if (Engine::Rigidbody* rb = part.rigidbody.Get()) rb->SetVelocity(velocity);
}

Engine::Vec3 RagdollHelper::CameraView() const {
    if (Engine::GameObject* cam = ServiceLocator::GetSceneObject(Tags::MainCamera, false))
        return cam->GetTransform().Forward();
    // No camera: as if it looked over the character's shoulder.
    return GetTransform().Forward();
}

void RagdollHelper::MakePelvisPhysical(float mass) {
    Engine::GameObject* p = pelvis.Get();
    if (!p) return;
    if (auto* rb = p->GetComponent<Engine::Rigidbody>()) {
        rb->SetIsKinematic(false);
        rb->SetMass(mass);
    }
    if (auto* c = p->GetComponent<Engine::Collider>()) {
        c->SetIsTrigger(false);
        c->SetEnabled(true);
    }
}

void RagdollHelper::AddForceBody(float damage) {
    // Kept even if the push is refused because the body still lives; SetKinematic() tries again
    // with it.
    dmg = damage;
    Util::Health* health = Dead.Get();
    if (!pelvis.Get() || !health || !health->Dead() || !(damage > 0.0f)) return;
    MakePelvisPhysical(PushedPelvisMass);
    Engine::Vec3 dir = CameraView();
    // The player's own body is thrown towards the camera, others away from it. Damage 10 gives an
    // impulse of 150 N·s.
    if (Owner().CompareTag(Tags::Player)) dir = -dir;
    if (Engine::Rigidbody* rb = PelvisBody()) rb->AddForce(dir * damage * ShotPushScale, Engine::ForceMode::Impulse);
}

// Works on a living body too, as health is not asked. Damage 10 gives 50 N along the view, plus
// the blast from the character's own position.
void RagdollHelper::AddForceBodyLife(float damage) {
    MakePelvisPhysical(PushedPelvisMass);
    SetRagdolled(true);
    Engine::Rigidbody* rb = PelvisBody();
    if (!rb) return;
    rb->AddForce(CameraView() * damage * KnockOverPushScale);
    rb->AddExplosionForce(KnockOverBlast, GetTransform().Position(), BlastRadius, BlastUpwards);
}

void RagdollHelper::Explosion(const Engine::Vec3& explosionPos) {
    Util::Health* health = Dead.Get();
    if (!health || !health->Dead()) return;
    MakePelvisPhysical(PushedPelvisMass);
    if (Engine::Rigidbody* rb = PelvisBody())
        rb->AddExplosionForce(ExplosionBlast, explosionPos, BlastRadius, BlastUpwards, Engine::ForceMode::Impulse);
}

void RagdollHelper::ResetStates() {
    fixPositionsAfterRagdoll = false;
    // Cleared by hand so that OnStandUpDone is not raised for a stand-up that was cut short.
    standUpStarted = false;
    // A reused or respawned body comes back animated; left limp it would snap up on the next check.
    state = RagdollState::animated;
    ragdollingEndTime = -100.0f;
    // Must be zero before SetKinematic(), which would otherwise repeat the last push on a body
    // that still counts as dead.
    dmg = 0.0f;
    SetKinematic(true, true);
    if (Engine::Animator* a = animator.Get()) a->SetEnabled(true);
}

void RagdollHelper::OnPhysicsStep() {
    if (!restPoseTaken && JointsBuilt()) {
        restPoseTaken = true;
        if (state != RagdollState::ragdolled) SetPartBodiesLive(false);
    }
    if (state != RagdollState::ragdolled) {
        slowFor = 0.0f;
        return;
    }
    bool awake = false;
    for (BodyPart& part : bodyParts) {
        Engine::Rigidbody* rb = part.rigidbody.Get();
        if (!rb || rb->IsKinematic() || rb->IsSleeping()) continue;
        awake = true;
        // One part above either limit starts the wait over. With restTime at 1 s, 0.9 s of rest
        // and one twitch count as nothing.
        if (glm::length(rb->Velocity()) > restSpeed || glm::length(rb->AngularVelocity()) > restAngularSpeed) {
            slowFor = 0.0f;
            return;
        }
    }
    if (!awake) return;
    slowFor += GetTime().DeltaTime();
    if (slowFor < restTime) return;
    slowFor = 0.0f;
    // All at once, since a body left awake can wake the ones jointed to it.
    for (BodyPart& part : bodyParts)
        if (Engine::Rigidbody* rb = part.rigidbody.Get(); rb && !rb->IsKinematic()) rb->Sleep();
}

void RagdollHelper::OnFrame() {
    if (standUpStarted && !StandingUp()) {
        standUpStarted = false;
        OnStandUpDone();
    }
}

void RagdollHelper::SnapRootToRagdoll() {
    Engine::Transform& root = GetTransform();
    // Moves the root by the gap between the fallen and the animated hips. Fallen hips at (5, 0.3,
    // 2), animated ones at (4, 0.9, 2) and a root at (4, 0, 2) give (5, -0.6, 2); ground at height
    // 0 then makes it (5, 0, 2).
    if (Engine::GameObject* hips = pelvis.Get())
        root.SetPosition(root.Position() + (ragdolledHipPosition - hips->GetTransform().Position()));

    // The ground: the highest solid below the hips that is not part of this body. None (the body
    // lies over a hole or the edge of the world): the root keeps its height.
    if (auto* physics = GetWorld().GetSystem<Engine::PhysicsWorld>()) {
        // Starts 0.1 m above the hips so that a floor they touch or have sunk into slightly is
        // still hit.
        const Engine::Vec3 from = ragdolledHipPosition + Engine::Vec3(0.0f, 0.1f, 0.0f);
        float ground = -std::numeric_limits<float>::infinity();
        for (const Engine::RaycastHit& hit : physics->RaycastAll(from, Engine::Vec3(0, -1, 0), 100.0f,
                                                                 Engine::AllLayers, Engine::QueryTriggers::Ignore)) {
            if (!hit.collider || hit.collider->Owner().IsChildOf(Owner())) continue;
            ground = std::max(ground, hit.point.y);
        }
        if (std::isfinite(ground)) {
            Engine::Vec3 p = root.Position();
            p.y = ground;
            root.SetPosition(p);
        }
    }
    if (Engine::Rigidbody* rb = mainRigidbody.Get()) {
        rb->SetVelocity(Engine::Vec3(0.0f));
        rb->SetAngularVelocity(Engine::Vec3(0.0f));
    }
    // Face along the body, feet to head; lying on the back the stand-up rises towards the feet.
    Engine::Vec3 along = ragdolledHeadPosition - ragdolledFeetPosition;
    if (standUpFromBack) along = -along;
    along.y = 0.0f;
    // A body without flat length, such as one hanging upright, keeps its rotation; normalising a
    // zero vector would give no valid direction.
    if (glm::length(along) > 1e-4f) root.SetRotation(Engine::LookRotation(glm::normalize(along)));
}

void RagdollHelper::OnLate() {
    if (state != RagdollState::blendToAnim) return;
    if (fixPositionsAfterRagdoll) {
        // The snap needs the first pose of the stand-up: wait for the animator to have played it.
        const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
        Engine::Animator* a = animator.Get();
        // A controller without the state would hold the body forever: after one blend time it snaps anyway.
        const bool posed = !h || !a || !a->IsActiveAndEnabled() ||
                           (standUpFromBack ? h->StandUpFromBackState.Running() : h->StandUpFromBellyState.Running()) ||
                           GetTime().GameTime() - ragdollingEndTime > ragdollToAnimationBlendTime;
        if (!posed) return;
        fixPositionsAfterRagdoll = false;
        SnapRootToRagdoll();
    }
    const float blendTime = std::max(ragdollToAnimationBlendTime, 1e-4f);
    // Runs from 1, the fallen pose, to 0, the animated one. Time spent waiting above counts: with
    // a blend time of 0.5 s and a wait of 0.1 s the first blend is 0.8.
    const float blend = std::clamp(1.0f - (GetTime().GameTime() - ragdollingEndTime) / blendTime, 0.0f, 1.0f);
    Engine::GameObject* hips = pelvis.Get();
    for (BodyPart& part : bodyParts) {
        Engine::GameObject* o = part.transform.Get();
        if (!o || o == &Owner()) continue;
        Engine::Transform& t = o->GetTransform();
        // Only the hips get a position; the other parts are shaped by rotation alone.
        if (o == hips) t.SetPosition(glm::mix(t.Position(), part.storedPosition, blend));
        t.SetRotation(glm::slerp(t.Rotation(), part.storedRotation, blend));
    }
    // The animation may run on after this, so standUpStarted stays set until OnFrame() sees it
    // end.
    if (blend <= 0.0f) state = RagdollState::animated;
}

}  // namespace App::Player
