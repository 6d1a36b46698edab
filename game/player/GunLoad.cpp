/*
 * Sums a load's two ammunition counts within the int32_t range.
 */
#include "game/player/GunLoad.h"

#include <limits>

namespace App::Weapons {

int32_t GunLoad::GetTotalAmmo() const {
    // Widened before adding: 2147483647 + 1 would overflow int32_t, but here clamps to 2147483647.
    const int64_t total = static_cast<int64_t>(ammo) + reserveAmmo;
    if (total > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (total < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(total);
}

}  // namespace App::Weapons
