/*
 * Spaces out shots and refills an empty magazine from the reserve. Shoot spends one round and
 * raises OnShot; OnFrame, while OnActive is set, sees the empty magazine, times the reload and
 * moves the rounds. The two meet only in the ammunition counts.
 */
#include "game/player/WeaponLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"

#include <algorithm>

void WeaponLauncher::OnStart() {
    if (!ownerObject) ownerObject.Set(&Owner().Root());
}

void WeaponLauncher::FocusMissileOuterTo(const Engine::Vec3& target) {
    const Engine::Vec3 from = Owner().GetTransform().Position();
    const Engine::Vec3 dir = Engine::SafeNormalize(target - from);
    if (dir != Engine::Vec3(0.0f)) Owner().GetTransform().SetRotation(Engine::LookRotation(dir));
}

void WeaponLauncher::Shoot() {
    if (InfinityAmmo) Ammo = 1;
    else if (Ammo < 1) return;
    const float now = GetTime().GameTime();
    // With FireRate 0.1, a shot at 5.0 stores 5.1, so the next one passes only after 5.2.
    if (now <= nextFireTime + FireRate) return;
    nextFireTime = now;
    Ammo -= 1;
    nextFireTime += FireRate;
    OnShot.Invoke();
}

void WeaponLauncher::OnFrame() {
    if (!OnActive) return;
    const float now = GetTime().GameTime();
    if (Reloading) {
        ReloadingProcess = ReloadTime > 0.0f ? (reloadTimeTemp + ReloadTime - now) / ReloadTime : 0.0f;
        if (now >= reloadTimeTemp + ReloadTime) {
            Reloading = false;
            // A reload starts only at zero rounds, so the count replaces Ammo: a reserve of 7 with
            // capacity 10 loads 7 and leaves 0.
            const int32_t moved = std::max<int32_t>(0, std::min(AmmoReserve, AmmoMax));
            Ammo = moved;
            AmmoReserve -= moved;
        }
    } else if (Ammo <= 0 && AmmoReserve >= 1) {
        Reloading = true;
        reloadTimeTemp = now;
        OnReload.Invoke();
    }
}

void WeaponLauncher::HashState(Engine::StateHasher& h) const {
    h.Add(Ammo);
    h.Add(AmmoReserve);
    h.Add(Reloading);
    h.Add(nextFireTime);
}
