/*
 * Collects the launchers once at creation and turns fire requests into Shoot calls; the launcher
 * itself refuses a shot that comes too early or without ammo, so callers may ask every frame.
 */
#include "game/player/weapons/WeaponController.h"

#include "game/player/weapons/WeaponLauncher.h"

#include "engine/core/GameObject.h"

void WeaponController::OnCreate() {
    std::vector<WeaponLauncher*> found;
    Owner().GetComponentsInChildren(found, true);
    WeaponLists.clear();
    for (WeaponLauncher* w : found) WeaponLists.emplace_back(w);
}

WeaponLauncher* WeaponController::GetCurrentWeapon() const {
    // With no launchers the default index 0 fails this test (0 >= 0), and callers must expect
    // nullptr.
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<size_t>(CurrentWeapon)].Get();
}

void WeaponController::SwitchWeapon(int index) {
    if (index >= 0 && index < static_cast<int>(WeaponLists.size())) CurrentWeapon = index;
}

void WeaponController::LaunchWeapon() {
    if (WeaponLauncher* w = GetCurrentWeapon()) w->Shoot();
}

void WeaponController::LaunchWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return;
    if (WeaponLauncher* w = WeaponLists[static_cast<size_t>(index)].Get()) w->Shoot();
}
