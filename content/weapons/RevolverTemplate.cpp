// The Revolver: six heavy rounds, slow to fire and to reload.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterRevolver(Engine::TemplateRegistry& templates) {
    GunDef def;
    def.name = "Revolver";
    def.gunType = App::GunType::Revolver;
    def.isAutomat = false;
    def.ammoMax = 6;
    def.ammoCommonReserve = 24;
    def.reloadTime = 1.8f;
    def.fireRate = 0.25f;
    def.spread = 0.5f;
    def.damage = 120;
    def.shotPitch = 0.8f;
    def.shotLength = 0.5f;
    // The first part gives no colour and the first and last leave out the trailing flag, so those
    // members take their defaults.
    def.model = {
        {{0.04f, 0.05f, 0.12f}, {0.0f, 0.04f, 0.03f}},
        {{0.05f, 0.2f, 0.05f}, {0.0f, 0.04f, 0.03f}, {0.3f, 0.3f, 0.32f, 1.0f}, true},
        {{0.022f, 0.16f, 0.022f}, {0.0f, 0.05f, 0.16f}, {0.3f, 0.3f, 0.32f, 1.0f}, true},
        {{0.03f, 0.1f, 0.045f}, {0.0f, -0.02f, -0.03f}, {0.35f, 0.2f, 0.1f, 1.0f}},
    };
    // The barrel, centred at z 0.16 and 0.16 long, ends at 0.24; the muzzle is 0.01 beyond it,
    // clear of the model.
    def.muzzles = {{0.0f, 0.05f, 0.25f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
