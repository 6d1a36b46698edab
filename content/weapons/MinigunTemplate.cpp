// The Minigun: spinning barrels, three muzzles in turn, a large drum.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterMinigun(Engine::TemplateRegistry& templates) {
    // Starts from GunDef's defaults; a field not set below, such as numBullet or shells, keeps its
    // default, so changing one there changes this gun too.
    GunDef def;
    def.name = "Minigun";
    def.gunType = App::GunType::Minigun;
    def.isAutomat = true;
    def.ammoMax = 200;
    def.ammoCommonReserve = 400;
    def.reloadTime = 3.0f;
    def.fireRate = 0.025f;
    def.spread = 3.0f;
    def.damage = 30;
    def.spinningBarrel = true;
    def.shotPitch = 1.4f;
    def.shotLength = 0.2f;
    def.model = {
        {{0.12f, 0.12f, 0.3f}, {0.0f, 0.02f, 0.0f}, {0.25f, 0.25f, 0.27f, 1.0f}},
        {{0.03f, 0.16f, 0.05f}, {0.0f, 0.12f, 0.0f}, {0.1f, 0.1f, 0.1f, 1.0f}},
        {{0.1f, 0.5f, 0.1f}, {0.0f, 0.02f, 0.4f}, {0.15f, 0.15f, 0.16f, 1.0f}, true},
    };
    // Each z of 0.66 lies just past the barrel part's end: its centre 0.4 plus half of its 0.5
    // length is 0.65.
    def.muzzles = {{0.03f, 0.04f, 0.66f}, {-0.03f, 0.0f, 0.66f}, {0.03f, -0.0f, 0.66f}};
    def.leftHand = {0.0f, 0.12f, 0.05f};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
