/*
 * Decides when a body falls limp and when it may rise again, leaving the limbs themselves to the
 * ragdoll helper. Contacts with vehicles become a ragdoll and damage, judged with a velocity saved
 * in the physics step callback. An "on" from the helper's event starts the lying timer of a living
 * body, and the frame update polls that timer to ask for the stand-up. Death overrides this: the
 * ragdoll is then asserted each frame and the timer is not consulted.
 */
#include "game/player/RagdollInteractor.h"

#include "game/core/CustomExtensions.h"
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace App::Player {

// Each bound belongs to the band above it: a Vehicle at 45 km/h gives 60 and at 65 gives 100,
// while exactly 20 gives 0. The negated comparison also turns away a NaN speed.
float RagdollInteractor::VehicleHitDamage(std::string_view tag, float kmh) {
    const bool light = tag == Tags::Bicycle || tag == Tags::Gyroboard;
    if (!light && tag != Tags::Vehicle) return 0.0f;
    if (!(kmh > MinHitSpeed)) return 0.0f;
    if (light) return LightVehicleDamage;
    if (kmh < MediumHitSpeed) return SlowHitDamage;
    if (kmh < HardHitSpeed) return MediumHitDamage;
    return HardHitDamage;
}

void RagdollInteractor::OnCreate() {
    Engine::GameObject& o = Owner();
    playerAnimatorHandler = CustomExtensions::GetComponentSafe<Definition::PlayerAnimatorHandler>(o);
    RagdollHelper* helper = CustomExtensions::GetComponentSafe<RagdollHelper>(o);
    ragdollHelper = helper;
    health = CustomExtensions::GetComponentSafe<Util::Health>(o);
    audio = o.GetComponent<Engine::AudioSource>();
    mainBody = o.GetComponent<Engine::Rigidbody>();
    if (helper) {
        if (Engine::GameObject* hips = helper->pelvis.Get()) hipsRigidbody = hips->GetComponent<Engine::Rigidbody>();
        ragdolledConnection = helper->OnRaggdolled.Connect([this](bool r) { HandleRagdolled(r); });
    }
    if (Engine::AudioSource* a = audio.Get(); a && !deathSoundClips.empty()) {
        const int i = GetRandom().Range(0, static_cast<int>(deathSoundClips.size()));
        a->clip = Engine::AudioClipLibrary::Find(deathSoundClips[static_cast<size_t>(i)]);
    }
}

// The connected lambda holds this, so the helper's event must not reach it once the component is
// gone.
void RagdollInteractor::OnDestroy() { ragdolledConnection.Disconnect(); }

void RagdollInteractor::HandleRagdolled(bool ragdolled) {
    // Raised on every write, also repeated ones: (re)starting the lying time is all it does.
    if (!ragdolled) return;
    Util::Health* h = health.Get();
    if (h && !h->Dead()) standUpTimer.Run(StandUpDelay);
}

void RagdollInteractor::HandleCollision(const Engine::Collision& collision) {
    RagdollHelper* helper = ragdollHelper.Get();
    if (!helper || !collision.collider) return;
    if (helper->Ragdolled() || helper->StandingUp()) return;
    // The tag sits on the collider's object or on the vehicle's body above it.
    Engine::Rigidbody* otherBody = collision.rigidbody;
    Engine::GameObject* vehicle = &collision.collider->Owner();
    // The 1000 km/h only asks whether the tag counts as a vehicle at all, since that speed is
    // above each band's bound.
    if (VehicleHitDamage(vehicle->GetTag().Name(), 1000.0f) <= 0.0f && otherBody) vehicle = &otherBody->Owner();
    // The vehicle's speed as it struck, before the blow slowed it: the contact's relative velocity is
    // taken at the start of the step, so add back this body's own velocity of that moment.
    const float kmh = otherBody ? glm::length(collision.relativeVelocity + bodyVelocityBeforeStep) * 3.6f : 0.0f;
    const float damage = VehicleHitDamage(vehicle->GetTag().Name(), kmh);
    if (damage <= 0.0f) return;
    // Falling first closes the guard above, so later contacts of the same crash add no damage. A
    // Vehicle at 10 m/s, which is 36 km/h, costs 40 once.
    helper->SetRagdolled(true);
    if (Util::Health* h = health.Get()) h->ApplyDamage(damage, DamageTypes::HitByVehicle, vehicle);
    PlaySound();
}

void RagdollInteractor::OnPhysicsStep() {
    Engine::Rigidbody* rb = mainBody.Get();
    bodyVelocityBeforeStep = rb && !rb->IsKinematic() ? rb->Velocity() : Engine::Vec3(0.0f);
}

void RagdollInteractor::PlaySound() {
    Engine::AudioSource* a = audio.Get();
    if (a && a->clip && a->IsActiveAndEnabled() && !a->IsPlaying()) a->Play();
}

void RagdollInteractor::OnFrame() {
    RagdollHelper* helper = ragdollHelper.Get();
    if (!helper) return;
    Util::Health* h = health.Get();
    if (h && h->Dead()) {
        helper->SetRagdolled(true);
        // Latched because this branch runs on each frame of death; OnDisable clears it, so a body
        // used again can sound again.
        if (!scream) {
            scream = true;
            PlaySound();
        }
        return;
    }
    if (standUpBlocked) return;
    if (standUpTimer.Done()) {
        if (helper->Ragdolled()) {
            Engine::Rigidbody* hips = hipsRigidbody.Get();
            if (hips && glm::length(hips->Velocity()) > StillSpeed) standUpTimer.Run(StandUpDelay);
            helper->SetRagdolled(false);
        } else if (!helper->StandingUp()) {
            // Until the helper is neither ragdolled nor standing up, the finished timer is kept,
            // which is what repeats the "off" each frame.
            standUpTimer.Stop();
        }
    }
    // Catches a ragdoll left without a timer, for example after ResetStates stopped it; nothing
    // else here would ask it to stand up.
    if (!standUpTimer.Running() && helper->Ragdolled()) standUpTimer.Run(StandUpDelay);
}

void RagdollInteractor::OnDisable() { scream = false; }

void RagdollInteractor::ResetStates() {
    standUpTimer.Stop();
    standUpBlocked = false;
}

}  // namespace App::Player
