#pragma once
// Holds the launchers below it (a helicopter's guns) and fires the current one, or one by index.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class WeaponLauncher;

class WeaponController : public Engine::Component {
public:
    void OnCreate() override;

    WeaponLauncher* GetCurrentWeapon() const;
    // Out-of-range indices are ignored.
    void SwitchWeapon(int index);
    void LaunchWeapon();
    void LaunchWeapon(int index);

    std::vector<Engine::Handle<WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;
};
