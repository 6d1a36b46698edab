// The carbine: long and precise, one shot per press. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterCarbine(Engine::TemplateRegistry& templates) {
    static const GunDef def{.gunType = App::GunType::Carbine,
                            .launcherPath = "Weapons/Carbine",
                            .gunLoadPath = "Pickups/CarbineLoad",
                            .gunName = "Carbine",
                            .isAutomat = false,
                            .fireRate = 0.2f,
                            .magazine = 10,
                            .commonReserve = 40,
                            .reloadTime = 1.6f,
                            .size = {0.05f, 0.12f, 0.85f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
