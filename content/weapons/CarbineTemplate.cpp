// The Carbine: semi-automatic rifle: accurate and hard-hitting.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterCarbine(Engine::TemplateRegistry& templates) {
    // A plain local is enough, because RegisterGun's builders keep their own copies of the
    // definition.
    GunDef def;
    def.name = "Carbine";
    def.gunType = App::GunType::Carbine;
    def.isAutomat = false;
    def.ammoMax = 10;
    def.ammoCommonReserve = 40;
    def.reloadTime = 1.5f;
    // With the launcher's spacing of 2 x fireRate, this allows at most one shot every 0.3 s.
    def.fireRate = 0.15f;
    def.spread = 0.3f;
    def.damage = 90;
    def.shotPitch = 1.1f;
    def.shotLength = 0.45f;
    def.model = {
        {{0.045f, 0.06f, 0.55f}, {0.0f, 0.04f, 0.12f}, {0.35f, 0.22f, 0.12f, 1.0f}},
        {{0.02f, 0.3f, 0.02f}, {0.0f, 0.05f, 0.5f}, {0.12f, 0.12f, 0.12f, 1.0f}, true},
        {{0.04f, 0.04f, 0.12f}, {0.0f, 0.09f, 0.12f}, {0.1f, 0.1f, 0.1f, 1.0f}},
    };
    // The barrel is 0.3 long and centred at z 0.5, so it ends at 0.65; the muzzle sits 1 cm beyond
    // it.
    def.muzzles = {{0.0f, 0.05f, 0.66f}};
    def.leftHand = {0.0f, 0.0f, 0.3f};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
