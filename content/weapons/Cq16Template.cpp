// The Cq16: automatic rifle: quick, light rounds.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterCq16(Engine::TemplateRegistry& templates) {
    GunDef def;
    // The name also forms the template paths: "Weapons/Cq16", "Pickups/Cq16Load" and
    // "Weapons/Projectiles/Cq16Bullet".
    def.name = "Cq16";
    def.gunType = App::GunType::Cq16;
    def.isAutomat = true;
    def.ammoMax = 30;
    def.ammoCommonReserve = 90;
    def.reloadTime = 1.6f;
    // At most one shot every 2 x 0.05 = 0.1 s, so a full magazine of 30 lasts about three seconds.
    def.fireRate = 0.05f;
    def.spread = 1.5f;
    def.damage = 35;
    def.shotPitch = 1.3f;
    def.shotLength = 0.3f;
    def.model = {
        {{0.05f, 0.07f, 0.45f}, {0.0f, 0.04f, 0.1f}},
        {{0.025f, 0.3f, 0.025f}, {0.0f, 0.045f, 0.45f}, {0.1f, 0.1f, 0.1f, 1.0f}, true},
        {{0.035f, 0.14f, 0.05f}, {0.0f, -0.05f, 0.12f}, {0.1f, 0.1f, 0.1f, 1.0f}},
        {{0.04f, 0.08f, 0.18f}, {0.0f, 0.02f, -0.18f}, {0.2f, 0.2f, 0.2f, 1.0f}},
    };
    // Exactly the barrel's front end: centre z 0.45 plus half its 0.3 length, at the same height.
    def.muzzles = {{0.0f, 0.045f, 0.6f}};
    def.leftHand = {0.0f, 0.0f, 0.3f};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
