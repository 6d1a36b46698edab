// The Rpg: one rocket per load; the blast pushes and damages everything in its radius.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterRpg(Engine::TemplateRegistry& templates) {
    GunDef def;
    def.name = "Rpg";
    def.gunType = App::GunType::Rpg;
    def.isAutomat = false;
    def.ammoMax = 1;
    def.ammoCommonReserve = 4;
    def.reloadTime = 2.5f;
    def.fireRate = 0.5f;
    def.spread = 0.2f;
    // The harm is set in the projectile templates instead: the blast has damage 400 within radius
    // 6, and the rocket carries 200 for when there is no blast. Tune those, not this value.
    def.damage = 0;
    def.rocket = true;
    def.shells = false;
    def.shotPitch = 0.5f;
    def.shotLength = 0.9f;
    def.model = {
        {{0.11f, 1.0f, 0.11f}, {0.0f, 0.06f, 0.1f}, {0.25f, 0.32f, 0.2f, 1.0f}, true},
        {{0.16f, 0.2f, 0.16f}, {0.0f, 0.06f, 0.62f}, {0.3f, 0.3f, 0.28f, 1.0f}, true},
        {{0.03f, 0.12f, 0.05f}, {0.0f, -0.04f, 0.0f}, {0.1f, 0.1f, 0.1f, 1.0f}},
    };
    // The front part ends at z 0.62 + 0.1 = 0.72, so the muzzle is 0.18 ahead of the tube.
    def.muzzles = {{0.0f, 0.06f, 0.9f}};
    def.leftHand = {0.0f, 0.0f, 0.25f};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
