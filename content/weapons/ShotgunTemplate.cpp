// The Shotgun: eight pellets per shot in a wide cone.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterShotgun(Engine::TemplateRegistry& templates) {
    GunDef def;
    def.name = "Shotgun";
    def.gunType = App::GunType::Shotgun;
    def.isAutomat = false;
    def.ammoMax = 6;
    def.ammoCommonReserve = 24;
    def.reloadTime = 2.0f;
    def.fireRate = 0.3f;
    def.spread = 6.0f;
    // Eight pellets of 25 make 200 damage when all of them hit. The ShotgunBullet template is also
    // built with 25, so keep the two numbers equal.
    def.numBullet = 8;
    def.damage = 25;
    def.shotgunPellets = true;
    def.shotPitch = 0.6f;
    def.shotLength = 0.6f;
    def.model = {
        {{0.05f, 0.06f, 0.5f}, {0.0f, 0.04f, 0.1f}, {0.3f, 0.18f, 0.1f, 1.0f}},
        {{0.035f, 0.35f, 0.035f}, {0.0f, 0.06f, 0.45f}, {0.12f, 0.12f, 0.12f, 1.0f}, true},
        {{0.03f, 0.25f, 0.03f}, {0.0f, 0.025f, 0.4f}, {0.12f, 0.12f, 0.12f, 1.0f}, true},
    };
    // The upper barrel ends at z 0.45 + 0.175 = 0.625, just behind this muzzle.
    def.muzzles = {{0.0f, 0.06f, 0.63f}};
    def.leftHand = {0.0f, 0.0f, 0.35f};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
