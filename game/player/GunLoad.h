#pragma once
// The content of a gun pick-up: ammunition for one gun's magazine and reserve.
#include "game/core/GunType.h"

#include <cstdint>

namespace App::Weapons {

struct GunLoad {
    GunLoad() = default;
    GunLoad(GunType gunType, int32_t ammo, int32_t reserveAmmo) : gunType(gunType), ammo(ammo), reserveAmmo(reserveAmmo) {}

    // Magazine plus reserve; saturates instead of overflowing.
    int32_t GetTotalAmmo() const;

    GunType gunType = GunType::Unknown;
    int32_t ammo = 0;
    int32_t reserveAmmo = 0;
};

}  // namespace App::Weapons
