// The Qk47: automatic rifle: heavier rounds, wider spread.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterQk47(Engine::TemplateRegistry& templates) {
    // A fresh local def on each call, so values set for one gun can't carry over into another.
    // Fields left unset, such as numBullet, keep their defaults.
    GunDef def;
    def.name = "Qk47";
    def.gunType = App::GunType::Qk47;
    def.isAutomat = true;
    def.ammoMax = 30;
    def.ammoCommonReserve = 90;
    def.reloadTime = 1.8f;
    def.fireRate = 0.06f;
    def.spread = 2.0f;
    def.damage = 45;
    def.shotPitch = 1.0f;
    def.shotLength = 0.4f;
    def.model = {
        {{0.05f, 0.07f, 0.42f}, {0.0f, 0.04f, 0.1f}, {0.2f, 0.2f, 0.2f, 1.0f}},
        {{0.05f, 0.05f, 0.2f}, {0.0f, 0.045f, 0.25f}, {0.45f, 0.25f, 0.1f, 1.0f}},
        {{0.02f, 0.25f, 0.02f}, {0.0f, 0.05f, 0.42f}, {0.1f, 0.1f, 0.1f, 1.0f}, true},
        {{0.035f, 0.16f, 0.06f}, {0.0f, -0.06f, 0.14f}, {0.1f, 0.1f, 0.1f, 1.0f}},
        {{0.04f, 0.09f, 0.2f}, {0.0f, 0.01f, -0.2f}, {0.45f, 0.25f, 0.1f, 1.0f}},
    };
    // The barrel is the flagged part at z 0.42 with length 0.25, so it ends at 0.545 and the
    // muzzle sits just in front. Move both together.
    def.muzzles = {{0.0f, 0.05f, 0.55f}};
    def.leftHand = {0.0f, 0.0f, 0.27f};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
