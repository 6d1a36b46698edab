/*
 * Runs one throw at a time, from selection to launch. Run marks the throw active, shows the hand
 * model and triggers the animation; the animation's message later reaches OnThrowGrenade, which
 * takes the ammunition and calls Launch. OnFrame blends the torso layer in and out around this and
 * cancels the throw if the hero falls. Every ending goes through HideGrenadeAndClear, which makes
 * the next throw possible.
 */
#include "game/player/GrenadeThrowController.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/core/TemplatePool.h"
#include "game/economy/GunSaveEntity.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"
#include "game/player/weapons/GrenadeFuse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace App::Player {

void GrenadeThrowController::OnCreate() {
    // Looked up in the world, not through the service registry: the registry would build its model of a
    // hero that is still being created.
    Engine::GameObject& o = Owner();
    // Handles already set are kept; only empty ones are looked up.
    if (!animatorHandler.Get()) animatorHandler.Set(o.GetComponent<Definition::PlayerAnimatorHandler>());
    if (!ragdollHelper.Get()) ragdollHelper.Set(o.GetComponent<RagdollHelper>());
    if (grenadeMeshes.empty())
        for (GrenadeMesh* m : o.GetComponentsInChildren<GrenadeMesh>(true)) grenadeMeshes.emplace_back(m);
    if (!smartPooler.Get()) smartPooler.Set(GetWorld().FindObjectOfType<Spawn::Pooling::TemplatePool>());
    if (auto* saves = GetWorld().FindObjectOfType<SaveSystem::SaveEntities>()) playerSave = &saves->PlayerSave();
    if (gunType == GunType::Unknown) gunType = LastHeldKind();
    // All models start hidden; Run shows the one being thrown.
    for (const auto& h : grenadeMeshes)
        if (GrenadeMesh* m = h.Get()) m->Owner().SetActive(false);
}

// Each match overwrites the one before, so the order of Guns() decides: with Grenade at 3 and
// Molotov at 0 the result is Grenade, whatever their order.
GunType GrenadeThrowController::LastHeldKind() const {
    GunType kind = GunType::Unknown;
    if (!playerSave) return kind;
    for (const auto& [type, entry] : playerSave->Guns())
        if (entry->IsGrenade && entry->ammo >= 1) kind = type;
    return kind;
}

SaveSystem::GunSaveEntity* GrenadeThrowController::GetGrenadeSave() const {
    if (!playerSave || !IsGrenadeKind(gunType)) return nullptr;
    return playerSave->GetGunSave(gunType);
}

bool GrenadeThrowController::Runnable() const {
    if (active) return false;
    // A hero without a ragdoll helper counts as standing.
    if (const RagdollHelper* r = ragdollHelper.Get(); r && (r->Ragdolled() || r->StandingUp())) return false;
    const SaveSystem::GunSaveEntity* entry = GetGrenadeSave();
    return entry && entry->ammo >= 1;
}

// nullptr when no model has this kind; the throw still goes ahead, just with nothing shown in the
// hand.
GrenadeMesh* GrenadeThrowController::MeshOf(GunType type) const {
    for (const auto& h : grenadeMeshes)
        if (GrenadeMesh* m = h.Get(); m && m->grenadeType == type) return m;
    return nullptr;
}

void GrenadeThrowController::Run() {
    // Checked here as well, so a call during a throw or with an empty stock does nothing.
    if (!Runnable()) return;
    active = true;
    // gunType is public and can change before the release, so the kind is fixed here and compared
    // again in OnThrowGrenade.
    thrownGrenadeType = gunType;
    activeGrenadeMesh.Set(MeshOf(gunType));
    if (GrenadeMesh* m = activeGrenadeMesh.Get()) m->Owner().SetActive(true);
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->TriggerThrowGrenade();
}

// Takes no ammunition, so a throw cancelled before the release costs nothing.
void GrenadeThrowController::HideGrenadeAndClear() {
    if (GrenadeMesh* m = activeGrenadeMesh.Get()) m->Owner().SetActive(false);
    activeGrenadeMesh.Reset();
    active = false;
    thrownGrenadeType = GunType::Unknown;
}

void GrenadeThrowController::TurnToCamera() {
    const Engine::GameObject* cam = cameraTransform.Get();
    if (!cam) return;
    Engine::Vec3 forward = cam->GetTransform().Forward();
    forward.y = 0.0f;
    // Looking almost straight up or down gives no usable heading, so the hero keeps his. The limit
    // is on the squared length.
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return;
    GetTransform().SetRotation(Engine::LookRotation(Engine::SafeNormalize(forward, Engine::WorldForward())));
}

void GrenadeThrowController::OnFrame() {
    // Retried each frame until the camera is found.
    if (!cameraTransform.Get()) cameraTransform.Set(ServiceLocator::GetSceneObject(Tags::MainCamera, false));
    // Nothing selected while the stock was empty: a throwable that arrives (a pick-up, the shop) is taken
    // in hand at once, as the hero does at the start of a scene.
    if (!active && gunType == GunType::Unknown) gunType = LastHeldKind();

    Definition::PlayerAnimatorHandler* anim = animatorHandler.Get();
    // At 7 per second a full blend takes about 0.14 s.
    const float step = LayerWeightSpeed * GetTime().DeltaTime();
    if (!active) {
        if (anim && anim->GrenadeLayerWeight() > 0.0f)
            anim->SetGrenadeLayerWeight(std::clamp(anim->GrenadeLayerWeight() - step, 0.0f, 1.0f));
        return;
    }
    // A fall cancels the throw before its release; the layer starts fading on the next frame,
    // through the branch above.
    if (const RagdollHelper* r = ragdollHelper.Get(); r && (r->Ragdolled() || r->StandingUp())) {
        HideGrenadeAndClear();
        return;
    }
    if (!anim) return;
    anim->SetGrenadeLayerWeight(std::clamp(anim->GrenadeLayerWeight() + step, 0.0f, 1.0f));
    if (anim->GrenadeThrowState.Running()) TurnToCamera();
}

void GrenadeThrowController::OnMessage(std::string_view name, const Engine::MessageValue&) {
    if (name == "OnThrowGrenade") OnThrowGrenade();
}

void GrenadeThrowController::OnThrowGrenade() {
    // A key frame that arrives after the throw was cancelled must not launch anything.
    if (!active) return;
    SaveSystem::GunSaveEntity* entry = GetGrenadeSave();
    // If the selection changed or the stock ran out since Run, nothing is taken or launched, but
    // the throw is still cleared below.
    if (entry && entry->GunType == thrownGrenadeType && entry->ammo >= 1) {
        entry->ammo -= 1;
        entry->Save(true);
        // Turned before the launch, because Launch takes the start position, and without a camera
        // the direction, from the hero's transform.
        TurnToCamera();
        Launch(thrownGrenadeType);
    }
    // Must follow Launch, which reads the start pose from the active hand model.
    HideGrenadeAndClear();
}

void GrenadeThrowController::Launch(GunType type) {
    // Stays null when the container, the asset or an entry for this kind is absent.
    const Engine::TemplateRef* templateRef = nullptr;
    if (auto* container = ServiceLocator::Get<TemplatesContainer>(false))
        if (const GunTemplatesAsset* guns = container->GunTemplates()) {
            const auto& grenades = guns->GetSortedGrenadeTemplates();
            if (auto it = grenades.find(type); it != grenades.end()) templateRef = &it->second.templateRef;
        }
    if (!templateRef) {
        Engine::Log::Warning("GrenadeThrowController: no template for {}; nothing is thrown.", GunTypeName(type));
        return;
    }
    Engine::GameObject* grenade = Spawn::Pooling::TemplatePool::Take(smartPooler.Get(), GetWorld(), *templateRef);
    if (!grenade) return;
    // From the model in the hand; without one, from where the right hand is at the release.
    Engine::Vec3 at = GetTransform().Position() + Engine::WorldUp() * 1.5f + GetTransform().Right() * 0.25f +
                      GetTransform().Forward() * 0.3f;
    Engine::Quat rotation = GetTransform().Rotation();
    // The pose of the hand model replaces the estimate, so the thrown copy appears where the model
    // was seen.
    if (const GrenadeMesh* m = activeGrenadeMesh.Get()) {
        at = m->GetTransform().Position();
        rotation = m->GetTransform().Rotation();
    }
    grenade->GetTransform().SetPositionAndRotation(at, rotation);
    // Lets the fuse know which character threw it.
    if (auto* fuse = grenade->GetComponent<Weapons::GrenadeFuse>()) fuse->thrower.Set(&Owner());
    Engine::Vec3 forward = GetTransform().Forward();
    // The full camera direction, including its pitch: TurnToCamera levels only the hero, so
    // looking up still throws upwards.
    if (const Engine::GameObject* cam = cameraTransform.Get()) forward = cam->GetTransform().Forward();
    if (auto* body = grenade->GetComponent<Engine::Rigidbody>()) {
        // A pooled copy can still carry motion from its last use, which would add to this throw.
        body->SetVelocity(Engine::Vec3(0.0f));
        body->SetAngularVelocity(Engine::Vec3(0.0f));
        // The speed gained is force times step divided by mass: 100 N over a 0.02 s step gives a
        // 0.2 kg body 10 m/s.
        body->AddForce(forward * throwForce);
    }
    // Reached only when a copy was really launched, so failed attempts are not counted.
    ++throws;
    lastThrown.Set(grenade);
}

}  // namespace App::Player
