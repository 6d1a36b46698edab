/*
 * Keeps saved gun counts and live weapons in step and picks which gun or grenade is active. Counts
 * flow from the save to the weapons in OnStart and when an entry reports a save, and back from the
 * weapons at an interval and after a pickup. Grenade entries stay out of this copying; their count
 * is read from the save itself. The selection is stored in ShotController::gunType and
 * GrenadeThrowController::gunType, and OnFrame turns the gun selection into Run and Stop calls.
 */
#include "game/player/WeaponInventory.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/GunSaveEntity.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/player/CharacterMode.h"
#include "game/player/CharacterModesHandler.h"
#include "game/player/CollectableGunLoad.h"
#include "game/player/FightController.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/IWeapon.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/ShotController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cstdint>

namespace App::Player {

void WeaponInventory::OnCreate() {
    // Looked up in the world, not through the service registry: the registry would build its model of a
    // hero that is still being created.
    audioSource.Set(GetComponent<Engine::AudioSource>());
    shotController.Set(GetComponent<ShotController>());
    fightController.Set(GetComponent<FightController>());
    grenadeThrowController.Set(GetComponent<GrenadeThrowController>());
    animatorHandler.Set(GetComponent<PlayerAnimatorHandler>());
    characterModesHandler.Set(GetComponent<CharacterModesHandler>());
    auto* saves = GetWorld().FindObjectOfType<SaveSystem::SaveEntities>();
    if (!saves) {
        // A scene without a save (a test, a menu): the guns keep the counts their templates set.
        return;
    }
    playerSave = &saves->PlayerSave();
    for (const auto& [type, entry] : playerSave->Guns()) {
        SaveSystem::GunSaveEntity* e = entry.get();
        // A save made elsewhere reaches the weapon here. SynchronizeGunSave copies both counts
        // before it saves, so its own save only writes the same numbers back.
        saveConnections.push_back(e->OnSave.Connect([this, e](SaveSystem::AbstractSaveEntity&) {
            if (!e->IsGrenade) FillWeapon(*e);
        }));
    }
}

// The handlers capture this, so none may stay connected once the inventory is gone.
void WeaponInventory::OnDestroy() { saveConnections.clear(); }

Weapons::IWeapon* WeaponInventory::WeaponOf(GunType type) const {
    ShotController* shots = shotController.Get();
    return shots ? shots->GetWeapon(type) : nullptr;
}

void WeaponInventory::FillWeapon(SaveSystem::GunSaveEntity& entry) {
    // A saved gun the hero carries no weapon for (the flamethrower for now) is left alone.
    if (Weapons::IWeapon* w = WeaponOf(entry.GunType)) {
        w->SetAmmo(entry.ammo);
        w->SetAmmoReserve(entry.ammoReserve);
    }
}

// WeaponOf finds nothing until ShotController::OnCreate has collected the weapons, so the first
// fill waits until here.
void WeaponInventory::OnStart() {
    if (playerSave)
        for (const auto& [type, entry] : playerSave->Guns())
            if (!entry->IsGrenade) FillWeapon(*entry);
    saveSynchronizeTimer.Run(SaveSynchronizeInterval);
}

GunType WeaponInventory::SelectedGun() const {
    ShotController* shots = shotController.Get();
    return shots ? shots->gunType : GunType::Unknown;
}

void WeaponInventory::SelectGun(GunType type) {
    if (ShotController* shots = shotController.Get()) shots->gunType = type;
}

// The laser hand outranks the rest and stops both guns and fighting; next comes an active grenade
// throw, during which the gun state is left as it is; only then does the selected gun decide.
void WeaponInventory::OnFrame() {
    ShotController* shots = shotController.Get();
    PlayerAnimatorHandler* anim = animatorHandler.Get();
    FightController* fight = fightController.Get();
    GrenadeThrowController* grenades = grenadeThrowController.Get();
    const bool fightFlag = anim && anim->Fight();
    if (anim && anim->LaserHandLayerWeight() > 0.0f) {
        if (shots && shots->Running()) shots->Stop();
        if (fightFlag && fight) fight->Stop();
    } else if (!(grenades && grenades->ThrowActive())) {
        if (SelectedGun() != GunType::Unknown) {
            if (fightFlag && fight) fight->Stop();
            CharacterModesHandler* modes = characterModesHandler.Get();
            // Guns start only in the default mode, or where the character has no modes handler.
            // The Running test matters because Run restarts the layer blend, which would then
            // never get past its start.
            const bool free = !modes || modes->GetRunningMode() == CharacterMode::Default;
            if (free && shots && !shots->Running()) shots->Run();
        } else if (shots && shots->Running()) {
            shots->Stop();
        }
    }

    if (saveSynchronizeTimer.Done()) {
        saveSynchronizeTimer.Run(SaveSynchronizeInterval);
        if (playerSave)
            for (const auto& [type, entry] : playerSave->Guns())
                if (!entry->IsGrenade) SynchronizeGunSave(*entry);
    }

    if (grenades && IsGrenadeKind(grenades->gunType) && playerSave) {
        SaveSystem::GunSaveEntity* e = playerSave->GetGunSave(grenades->gunType);
        // An empty kind is swapped out at once. SwitchGrenade accepts only kinds with at least one
        // left, so the result is another kind or Unknown.
        if (e && e->ammo <= 0) SwitchGrenade();
    }
}

void WeaponInventory::SynchronizeGunSave(SaveSystem::GunSaveEntity& gunSave) {
    if (!gunSave.buyed) return;
    Weapons::IWeapon* w = WeaponOf(gunSave.GunType);
    if (!w) return;  // no weapon to read the counts from: the save keeps its own
    // Equal counts end here, so the interval timer does not write a save for guns that were not
    // used.
    if (gunSave.ammo == w->GetAmmo() && gunSave.ammoReserve == w->GetAmmoReserve()) return;
    gunSave.ammo = w->GetAmmo();
    gunSave.ammoReserve = w->GetAmmoReserve();
    gunSave.Save(true);
}

void WeaponInventory::AddLoad(const Weapons::GunLoad& gunLoad) {
    Weapons::IWeapon* w = WeaponOf(gunLoad.gunType);
    SaveSystem::GunSaveEntity* entry = playerSave ? playerSave->GetGunSave(gunLoad.gunType) : nullptr;
    if (!w || !entry) {
        Engine::Log::Warning("WeaponInventory: a load of {} has no {} to go to; it is dropped.",
                             GunTypeName(gunLoad.gunType), !w ? "weapon" : "save entry");
        return;
    }
    const bool newlyOwned = !entry->buyed;
    if (!newlyOwned) {
        // For an owned gun the whole load goes to the reserve: 40 in reserve plus a load of 30
        // makes 70. The sum is taken in 64 bits and capped at INT32_MAX, since a 32-bit sum could
        // overflow.
        const long long sum = static_cast<long long>(w->GetAmmoReserve()) + gunLoad.GetTotalAmmo();
        w->SetAmmoReserve(static_cast<int32_t>(std::min<long long>(sum, INT32_MAX)));
        OnCollectAmmo.Invoke(gunLoad, w);
    } else {
        // Set before SynchronizeGunSave, which ignores guns that are not owned. The load's counts
        // then replace whatever the weapon held.
        entry->buyed = true;
        w->SetAmmoReserve(gunLoad.reserveAmmo);
        w->SetAmmo(gunLoad.ammo);
        OnCollectWeapon.Invoke(gunLoad, w);
    }
    if (entry->IsGrenade) return;
    SynchronizeGunSave(*entry);
    // A first ownership is saved even when the counts already matched the entry's.
    if (newlyOwned && entry->ammo == w->GetAmmo() && entry->ammoReserve == w->GetAmmoReserve()) entry->Save(true);
}

void WeaponInventory::OnTriggerStay(Engine::Collider& other) {
    Engine::GameObject& pickup = other.Owner();
    if (!pickup.CompareTag(Tags::GunLoad) || !pickup.ActiveInHierarchy()) return;
    auto* load = pickup.GetComponent<Weapons::CollectableGunLoad>();
    if (!load) return;
    // Out of play at once: a second step or a second collider of this frame finds it inactive.
    pickup.SetActive(false);
    // The load is read before its object is destroyed. One that AddLoad drops uses up the pickup
    // all the same.
    AddLoad(load->gunLoad);
    ++collected;
    GetWorld().Destroy(&pickup);
    Engine::AudioSource* source = audioSource.Get();
    if (source && pickUpClip && source->IsActiveAndEnabled()) source->PlayOneShot(pickUpClip);
}

// Steps through the owned guns in the order of the save's entries and then to no gun: with A and C
// owned out of A, B, C, the calls go Unknown, A, C, Unknown. A gun without a carried weapon is
// passed over.
void WeaponInventory::SwitchGun() {
    if (!playerSave) return;
    std::vector<GunType> owned;
    for (const auto& [type, entry] : playerSave->Guns())
        if (!entry->IsGrenade && entry->buyed && WeaponOf(type)) owned.push_back(type);
    const GunType current = SelectedGun();
    GunType next = GunType::Unknown;
    if (current == GunType::Unknown) {
        if (!owned.empty()) next = owned.front();
    } else {
        bool after = false;
        bool found = false;
        // Walks all entries, not just the owned ones, so the current gun's place is found even if
        // it is not in the owned list.
        for (const auto& [type, entry] : playerSave->Guns()) {
            if (type == current) {
                after = true;
                continue;
            }
            if (after && std::find(owned.begin(), owned.end(), type) != owned.end()) {
                next = type;
                found = true;
                break;
            }
        }
        if (!found) next = GunType::Unknown;
    }
    SelectGun(next);
}

void WeaponInventory::SwitchGrenade() {
    GrenadeThrowController* grenades = grenadeThrowController.Get();
    if (!grenades || !playerSave) return;
    std::vector<GunType> held;
    for (const auto& [type, entry] : playerSave->Guns())
        if (entry->IsGrenade && entry->ammo >= 1) held.push_back(type);
    if (held.empty()) {
        grenades->gunType = GunType::Unknown;
        return;
    }
    const GunType current = grenades->gunType;
    // Unlike SwitchGun this wraps round: when no held kind follows the current one, the first held
    // kind stays chosen, which may be the current one again.
    GunType next = held.front();
    if (current != GunType::Unknown) {
        bool after = false;
        for (const auto& [type, entry] : playerSave->Guns()) {
            if (type == current) {
                after = true;
                continue;
            }
            if (after && std::find(held.begin(), held.end(), type) != held.end()) {
                next = type;
                break;
            }
        }
    }
    grenades->gunType = next;
}

}  // namespace App::Player
