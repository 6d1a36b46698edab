// The pistol: one shot per press. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterPistol(Engine::TemplateRegistry& templates) {
    // Being static, the def outlives this call, so a reference to it kept by RegisterGun would
    // stay valid. The designated initialisers must follow the order in which GunDef declares its
    // members. The reserve of 48 equals four magazines of 12.
    static const GunDef def{.gunType = App::GunType::Pistol,
                            .launcherPath = "Weapons/Pistol",
                            .gunLoadPath = "Pickups/PistolLoad",
                            .gunName = "Pistol",
                            .isAutomat = false,
                            .fireRate = 0.15f,
                            .magazine = 12,
                            .commonReserve = 48,
                            .reloadTime = 1.0f,
                            .size = {0.04f, 0.12f, 0.2f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
