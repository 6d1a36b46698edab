/*
 * Gates each frame on an active helicopter, the hero at the controls and a held button, then turns
 * the gun before it asks the launcher to shoot.
 */
#include "game/player/weapons/PlayerGunHandle.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/weapons/WeaponController.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"

namespace App::Weapons {

void PlayerGunHandle::OnCreate() {
    weaponController.Set(GetComponentInChildren<WeaponController>(true));
    helicopter.Set(&Owner().Root());
}

void PlayerGunHandle::OnFrame() {
    Engine::GameObject* heli = helicopter.Get();
    if (!heli || !heli->ActiveInHierarchy() || !heroAtControls) return;
    if (!Engine::TouchControls::Of(GetWorld()).GetButton(buttonName)) return;
    // Looked up again while the handle is empty, so a target that appears later is picked up.
    // Without one the gun fires the way it already points.
    if (!virtualTarget.Get()) virtualTarget.Set(ServiceLocator::GetSceneObject(Tags::VirtualTarget, false));
    if (Engine::GameObject* target = virtualTarget.Get()) GetTransform().LookAt(target->GetTransform().Position());
    if (WeaponController* w = weaponController.Get()) w->LaunchWeapon();
}

}  // namespace App::Weapons
