/*
 * Takes a character's guns from selection to shot. OnCreate collects the weapons below the
 * character, subscribes to their shot and reload events and puts a relay on the animator's object.
 * Control reads gunType each frame, shows the matching gun, turns the body to the target and
 * fires; the weapon's event comes back through OnWeaponShot, which drives the animation. Run and
 * Stop restart one timer, from which OnFrame derives the gun layer's weight, and PlaceHands uses
 * that same weight for the IK.
 */
#include "game/player/ShotController.h"

#include "game/core/HeroNoise.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/IWeapon.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace App::Player {

namespace {

// Hands the animator's IK pass to the shot controller of the character (the animator sits on a child).
class ShotControllerIKRelay : public Engine::Component, public Engine::IAnimatorIKHandler {
public:
    void OnAnimatorIK(Engine::Animator& animator, int layerIndex) override {
        if (layerIndex != PlayerAnimatorHandler::TorsoGunLayer) return;
        if (ShotController* s = controller.Get()) s->PlaceHands(animator);
    }
    Engine::Handle<ShotController> controller;
};

}  // namespace

void ShotController::OnCreate() {
    animatorHandler.Set(GetComponent<PlayerAnimatorHandler>());
    weapons.clear();
    std::vector<Engine::Component*> all;
    Owner().GetComponentsInChildren(all, false);
    for (Engine::Component* c : all)
        if (dynamic_cast<Weapons::IWeapon*>(c)) weapons.emplace_back(c);
    virtualTarget.Set(ServiceLocator::GetSceneObject(Tags::VirtualTarget, false));
    // The blend has to begin finished: a character that is not running gets weight 1 - progress,
    // so a progress of 0 here would show the gun layer at full weight.
    layerBlendTimer.FakeDone(layerBlendDuration);
    isPlayer = Owner().CompareTag(Tags::Player);
    gunTypes.clear();
    connections.clear();
    for (Weapons::IWeapon* w : GetAllWeapons()) {
        gunTypes.push_back(w->GetGunType());
        connections.push_back(w->RegisterOnShot([this] { OnWeaponShot(); }));
        connections.push_back(w->RegisterOnReload([this] { OnWeaponReload(); }));
        w->SetOwner(&Owner());
    }
    if (PlayerAnimatorHandler* h = animatorHandler.Get())
        if (Engine::Animator* a = h->GetAnimator()) {
            auto* relay = a->GetComponent<ShotControllerIKRelay>();
            if (!relay) relay = &a->Owner().AddComponent<ShotControllerIKRelay>();
            relay->controller.Set(this);
        }
}

void ShotController::OnStart() {
    for (Weapons::IWeapon* w : GetAllWeapons()) {
        if (Engine::GameObject* g = w->GetGunObject()) g->SetActive(false);
        if (auto* launcher = dynamic_cast<WeaponLauncher*>(w)) launcher->TargetTag = targetTags;
    }
}

std::vector<Weapons::IWeapon*> ShotController::GetAllWeapons() const {
    std::vector<Weapons::IWeapon*> out;
    for (const auto& h : weapons)
        if (auto* w = dynamic_cast<Weapons::IWeapon*>(h.Get())) out.push_back(w);
    return out;
}

bool ShotController::HasGuns() const { return !GetAllWeapons().empty(); }

Weapons::IWeapon* ShotController::GetWeapon(GunType type) const {
    for (const auto& h : weapons)
        if (auto* w = dynamic_cast<Weapons::IWeapon*>(h.Get()); w && w->GetGunType() == type) return w;
    return nullptr;
}

void ShotController::OnWeaponShot() {
    ++shots;
    if (PlayerAnimatorHandler* h = animatorHandler.Get()) h->TriggerShot();
    if (isPlayer) HeroNoise::MakeNoise(GetWorld());  // pedestrians within earshot hear it
}

void ShotController::OnWeaponReload() {
    if (PlayerAnimatorHandler* h = animatorHandler.Get()) h->TriggerReload();
}

// Starts the blend over from 0 on each call, so callers test Running() first. The component must
// be enabled again because OnFrame switches it off after a fade-out.
void ShotController::Run() {
    running = true;
    layerBlendTimer.Run(layerBlendDuration);
    SetEnabled(true);
}

// The guns vanish at once while the layer still fades; the component stays enabled so that OnFrame
// can finish the fade.
void ShotController::Stop() {
    running = false;
    SetWeaponsShown(false);
    layerBlendTimer.Run(layerBlendDuration);
}

void ShotController::SetWeaponsShown(bool anyShown) {
    for (Weapons::IWeapon* w : GetAllWeapons())
        if (Engine::GameObject* g = w->GetGunObject()) {
            const bool show = anyShown && w->GetGunType() == gunType;
            if (g->ActiveSelf() != show) g->SetActive(show);
        }
}

void ShotController::OnFrame() {
    // One progress serves both directions: 0.4 gives weight 0.4 while running and 0.6 after Stop.
    // The weight is written before the component may be disabled, so the fade's last value still
    // reaches the animator.
    const float progress = layerBlendTimer.GetProgress();
    if (PlayerAnimatorHandler* h = animatorHandler.Get())
        h->SetTorsoGunLayerWeight(running ? progress : 1.0f - progress);
    if (!running && !layerBlendTimer.InProgress()) SetEnabled(false);
}

void ShotController::Control(bool attackPressed, bool attackDownPressed) {
    PlayerAnimatorHandler* handler = animatorHandler.Get();
    if (handler) {
        handler->SetGun(static_cast<float>(static_cast<int>(gunType)));
        // Cleared ahead of the running check, so a stopped character does not keep the firing
        // loop; the end of the method sets it again from the weapon's state.
        handler->SetLoopGunFire(false);
    }
    if (!running) return;
    SetWeaponsShown(true);

    // The mapping is looked up when the gun type changed, or every frame while Debugging so that
    // edited values show. A failed lookup is tried again next frame.
    if (ikMappings && (gunIKMapping.gunType != gunType || Debugging)) {
        Definition::GunIKMapping found;
        if (ikMappings->TryGetMapping(gunType, found)) {
            gunIKMapping = found;
            if (found.useRightHandIK)
                if (Engine::GameObject* marker = rightHandIkTarget.Get()) {
                    marker->GetTransform().SetLocalPosition(found.rightHandIKLocalPosition);
                    marker->GetTransform().SetLocalRotation(found.rightHandIKLocalRotation);
                }
        }
    }

    Weapons::IWeapon* weapon = GetWeapon();
    // Automatic guns fire as long as the button is held, others only in the frame it goes down.
    if (weapon && attackPressed && (weapon->IsAutomat() || attackDownPressed)) {
        if (!virtualTarget.Get()) virtualTarget.Set(ServiceLocator::GetSceneObject(Tags::VirtualTarget, false));
        if (aimOnVirtualTarget)
            if (Engine::GameObject* target = virtualTarget.Get()) {
                Engine::Transform& t = GetTransform();
                const Engine::Vec3 aim = target->GetTransform().Position();
                // The target's height is replaced by the character's own, so the body turns
                // without leaning: from (0, 1, 0), an aim of (3, 5, 4) becomes (3, 1, 4), 5 m
                // away. A target straight above or below leaves no direction to look in, hence the
                // length test.
                const Engine::Vec3 flat(aim.x, t.Position().y, aim.z);
                if (glm::length(flat - t.Position()) > 1e-3f) t.LookAt(flat);
                weapon->FocusMissileOuterTo(aim);
            }
        weapon->Shoot();
    }
    if (weapon && handler) handler->SetLoopGunFire(weapon->Shooting());
}

void ShotController::PlaceHands(Engine::Animator& animator) {
    PlayerAnimatorHandler* handler = animatorHandler.Get();
    if (!handler) return;
    const float weight = handler->TorsoGunLayerWeight();
    Weapons::IWeapon* weapon = GetWeapon();
    Engine::GameObject* leftMarker = weapon ? weapon->GetLeftHandPosition() : nullptr;
    // Without a left-hand marker neither hand is placed, the right one included.
    if (!(weight > 0.0f) || !leftMarker) return;
    const bool mapped = ikMappings && gunIKMapping.gunType != GunType::Unknown;
    const Engine::Vec3 offset =
        mapped && gunIKMapping.useLeftHandIKOffset ? gunIKMapping.leftHandOffset : Engine::Vec3(0.0f);
    if (mapped && gunIKMapping.useRightHandIK)
        if (Engine::GameObject* right = rightHandIkTarget.Get()) {
            animator.SetIKPositionWeight(Engine::AvatarIKGoal::RightHand, weight);
            animator.SetIKRotationWeight(Engine::AvatarIKGoal::RightHand, weight);
            animator.SetIKPosition(Engine::AvatarIKGoal::RightHand, right->GetTransform().Position());
            animator.SetIKRotation(Engine::AvatarIKGoal::RightHand, right->GetTransform().Rotation());
        }
    animator.SetIKPositionWeight(Engine::AvatarIKGoal::LeftHand, weight);
    // The offset is added in world axes; it does not turn with the gun.
    animator.SetIKPosition(Engine::AvatarIKGoal::LeftHand, leftMarker->GetTransform().Position() + offset);
}

}  // namespace App::Player
