#include "game/player/FightController.h"

#include "game/core/AttackZone.h"
#include "game/core/DamageTypes.h"
#include "game/core/GunType.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"
#include "game/player/ShotController.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/vehicles/VehicleType.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace App::Player {

void FightController::OnCreate() {
    Engine::GameObject& o = Owner();
    animatorHandler = o.GetComponent<Definition::PlayerAnimatorHandler>();
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) animator.Set(h->GetAnimator());
    attackZone.Set(o.GetComponentInChildren<Util::AttackZone>(true));
    if (Util::AttackZone* zone = attackZone.Get()) {
        attackZoneCurrentPos = zone->GetTransform().LocalPosition();
        zone->GetTransform().SetLocalScale(attackZoneNormalScale);
    }
    if (!zdrojZvuku.Get()) zdrojZvuku.Set(o.GetComponent<Engine::AudioSource>());
    if (klipy.empty())
        if (Engine::AudioClipPtr clip = Engine::AudioClipLibrary::Find(Engine::PlaceholderClip::Punch))
            klipy.push_back(clip);
    shotController = o.GetComponent<ShotController>();
}

void FightController::OnMessage(std::string_view name, const Engine::MessageValue&) {
    if (name == "OnPunch") OnPunch();
    else if (name == "OnKick") OnKick();
    else if (name == "OffKick") OffKick();
}

void FightController::Run() {
    fightTimer.Run(stayFightingDuration);
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->SetFight(true);
}

bool FightController::Running() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->Fight();
}

void FightController::Stop() {
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) {
        h->SetFight(false);
        h->SetPunch(false);
    }
    fightTimer.Stop();
}

bool FightController::PunchStateCurrent() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->PunchState.Running();
}

void FightController::Control(bool attackPressed) {
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h || !h->Fight()) return;
    // A press, or a punch still playing, keeps the stance: it ends stayFightingDuration after both.
    if (attackPressed || PunchStateCurrent()) fightTimer.Run(stayFightingDuration);
    const bool fighting = fightTimer.InProgress();
    h->SetFight(fighting);
    h->SetPunch(attackPressed && fighting);
    if (fightTimer.Done()) fightTimer.Stop();
}

void FightController::kick(bool attackPressed) {
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h) return;
    // With a gun drawn the kick plays straight from the button, without the stance.
    const ShotController* shot = shotController.Get();
    if (shot && shot->gunType != GunType::Unknown) h->SetKick(attackPressed);
    if (!h->Fight()) return;
    if (attackPressed || PunchStateCurrent()) fightTimer.Run(stayFightingDuration);
    const bool fighting = fightTimer.InProgress();
    h->SetFight(fighting);
    h->SetKick(attackPressed && fighting);
}

Util::Health* FightController::Target() const {
    const Util::AttackZone* zone = attackZone.Get();
    if (!zone) return nullptr;
    Util::Health* target = zone->TargetHealth();
    // The zone remembers the target of the last physics step; a pooled person may have been put away
    // (deactivated) since then, or be about to be destroyed.
    if (!target || !target->Owner().ActiveInHierarchy() || target->Owner().IsDestroyPending()) return nullptr;
    return target;
}

void FightController::PlayHitSound() {
    Engine::AudioSource* source = zdrojZvuku.Get();
    if (!source || klipy.empty()) return;
    const int i = GetWorld().GetRandom().Range(0, static_cast<int>(klipy.size()));
    if (klipy[static_cast<size_t>(i)]) source->PlayOneShot(klipy[static_cast<size_t>(i)]);
}

void FightController::OnPunch() {
    Util::Health* target = Target();
    if (!target) return;
    PlayHitSound();
    target->ApplyDamage(punchDamage, DamageTypes::Punch, &Owner());
}

void FightController::OnKick() {
    if (Util::AttackZone* zone = attackZone.Get()) {
        if (Engine::GameObject* at = kickPosition.Get())
            zone->GetTransform().SetLocalPosition(at->GetTransform().LocalPosition());
        zone->GetTransform().SetLocalScale(attackZoneKickScale);
    }
    PlayHitSound();
    // The zone grew just now, but what it holds was gathered at the last physics step with the normal
    // size: the kick reaches what the smaller zone already touched. Kept so, as the game has always
    // played; the larger zone counts from the next step until OffKick.
    Util::Health* target = Target();
    if (!target) return;
    Engine::GameObject& victim = target->Owner();
    if (victim.CompareTag(Tags::Bicycle) || victim.CompareTag(Tags::Gyroboard)) {
        ThrowRiderOff(victim);
        return;
    }
    victim.BroadcastMessage("AddForceVehicle", KickPushPower);
    if (RagdollHelper* ragdoll = victim.GetComponent<RagdollHelper>()) ragdoll->AddForceBodyLife(KickRagdollStrength);
    if (victim.CompareTag(Tags::Vehicle)) {
        target->ApplyDamage(kickDamage * VehicleKickFactor, DamageTypes::Punch, &Owner());
        // A motorbike also loses its rider.
        if (const auto* bundle = victim.GetComponent<Vehicles::VehicleComponents>();
            bundle && bundle->type == Vehicles::VehicleType::Bike)
            ThrowRiderOff(victim);
        return;
    }
    target->ApplyDamage(kickDamage, DamageTypes::Punch, &Owner());
}

void FightController::ThrowRiderOff(Engine::GameObject& vehicle) {
    // Bicycles and gyroboards take no damage from a kick; their rider is thrown off and takes it.
    auto* bundle = vehicle.GetComponent<Vehicles::VehicleComponents>();
    Engine::GameObject* rider = bundle ? bundle->driver.Get() : nullptr;
    if (!rider) return;
    RagdollHelper* ragdoll = rider->GetComponent<RagdollHelper>();
    bundle->KickOffCurrentDriver(false);
    Engine::Vec3 away = rider->GetTransform().Position() - GetTransform().Position();
    away.y = 0.0f;
    if (ragdoll) ragdoll->SetRagdollVelocity(Engine::SafeNormalize(away, GetTransform().Forward()) * RiderThrowSpeed);
    if (auto* riderHealth = rider->GetComponent<Util::Health>())
        riderHealth->ApplyDamage(kickDamage, DamageTypes::Punch, &Owner());
}

void FightController::OffKick() {
    Util::AttackZone* zone = attackZone.Get();
    if (!zone) return;
    zone->GetTransform().SetLocalPosition(attackZoneCurrentPos);
    zone->GetTransform().SetLocalScale(attackZoneNormalScale);
}

}  // namespace App::Player
