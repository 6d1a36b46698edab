/*
 * Re-aims the launcher's muzzle at the hero at a fixed interval, counted down in frame time. Start
 * picks the muzzle and widens the spread; the frame step does nothing until that has run.
 */
#include "game/player/weapons/AimShot.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace App::Weapons {

void AimShot::OnStart() {
    if (Owner().Root().CompareTag(Tags::Player)) {
        // Returns before `running` is set, so the frame step stays idle even if the component is
        // enabled again.
        SetEnabled(false);
        return;
    }
    Player.Set(ServiceLocator::GetSceneObject(Tags::Player, false));
    if (auto* launcher = GetComponent<WeaponLauncher>()) {
        // A launcher without muzzles turns its whole object instead.
        if (!launcher->MissileOuter.empty()) ProjectileOuter = launcher->MissileOuter.front();
        else ProjectileOuter.Set(&Owner());
        launcher->Spread += 4.0f;
    }
    countdown = AimLate;
    running = true;
}

void AimShot::OnFrame() {
    if (!running) return;
    if (countdown < 0.0f) {
        Engine::GameObject* hero = Player.Get();
        Engine::GameObject* muzzle = ProjectileOuter.Get();
        if (hero && muzzle) muzzle->GetTransform().LookAt(hero->GetTransform().Position() + Engine::WorldUp());
        countdown = AimLate;
    }
    countdown -= GetTime().DeltaTime();
}

}  // namespace App::Weapons
