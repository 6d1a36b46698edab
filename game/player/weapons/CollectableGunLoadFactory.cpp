/*
 * Builds a gun pick-up from two template maps keyed by gun type, one for the pick-up and one for
 * the launcher that defines its ammunition. The maps are filled once at creation, and Create reads
 * the launcher's numbers from a temporary inactive copy before it makes the pick-up.
 */
#include "game/player/weapons/CollectableGunLoadFactory.h"

#include "game/core/InactiveInstantiate.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/CollectableGunLoad.h"
#include "game/player/IWeapon.h"
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace App::Weapons {

void CollectableGunLoadFactory::OnCreate() {
    auto* container = GetWorld().FindObjectOfType<TemplatesContainer>();
    const GunTemplatesAsset* guns = container ? container->GunTemplates() : nullptr;
    // Without a catalogue both maps stay empty, and each Create then logs an error and returns
    // null.
    if (!guns) return;
    collectableGunLoadTemplates = guns->GetSortedCollectableGunLoadTemplates();
    weaponLauncherTemplates = guns->GetSortedWeaponLauncherTemplates();
}

bool CollectableGunLoadFactory::ReadLauncher(const Engine::TemplateRef& launcher, int& ammo, int& reserve) {
    Engine::World& world = GetWorld();
    if (!world.Templates().Has(launcher.path)) return false;
    // The helper is added on the first call and reused afterwards.
    auto& inactive = Owner().GetComponent<Util::InactiveInstantiate>()
                         ? *Owner().GetComponent<Util::InactiveInstantiate>()
                         : Owner().AddComponent<Util::InactiveInstantiate>();
    Engine::GameObject* copy = inactive.InstantiateInactive(launcher.path);
    if (!copy) return false;
    IWeapon* weapon = nullptr;
    for (const auto& c : copy->Components())
        if ((weapon = dynamic_cast<IWeapon*>(c.get()))) break;
    if (weapon) {
        auto* l = dynamic_cast<WeaponLauncher*>(weapon);
        // A launcher gives its capacity, not its current count; other weapons give the count they
        // report.
        ammo = l ? l->AmmoMax : weapon->GetAmmo();
        reserve = weapon->GetAmmoCommonReserve();
    }
    // Both numbers are copied out by now. Past this line `weapon` is only compared with null,
    // never dereferenced.
    world.Destroy(copy);
    return weapon != nullptr;
}

Engine::GameObject* CollectableGunLoadFactory::Create(GunType gunType) {
    auto pickup = collectableGunLoadTemplates.find(gunType);
    auto launcher = weaponLauncherTemplates.find(gunType);
    int ammo = 0, reserve = 0;
    // The order matters: the launcher iterator is dereferenced only after both end checks. A
    // failure here leaves no pick-up in the scene, as none has been made yet.
    if (pickup == collectableGunLoadTemplates.end() || launcher == weaponLauncherTemplates.end() ||
        !ReadLauncher(launcher->second, ammo, reserve)) {
        Engine::Log::Error("Templates for gun type {} were not found.", GunTypeName(gunType));
        return nullptr;
    }
    Engine::GameObject* made = GetWorld().Instantiate(pickup->second);
    if (!made) {
        Engine::Log::Error("Templates for gun type {} were not found.", GunTypeName(gunType));
        return nullptr;
    }
    auto* load = made->GetComponent<CollectableGunLoad>();
    // A template may come without the load component, so one is added before the load is written.
    if (!load) load = &made->AddComponent<CollectableGunLoad>();
    load->gunLoad = GunLoad(gunType, ammo, reserve);
    return made;
}

}  // namespace App::Weapons
