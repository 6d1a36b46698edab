#pragma once
// The content of a gun pick-up: ammunition for one gun's magazine and reserve.
#include "game/core/GunType.h"

#include <cstdint>

namespace App::Weapons {

struct GunLoad {
    GunLoad() = default;
    GunLoad(GunType type, int32_t inWeapon, int32_t reserve) : gunType(type), ammo(inWeapon), reserveAmmo(reserve) {}

    // Magazine plus reserve; saturates instead of overflowing.
    int32_t GetTotalAmmo() const;

    GunType gunType = GunType::Unknown;
    int32_t ammo = 0;
    int32_t reserveAmmo = 0;
};

}  // namespace App::Weapons
