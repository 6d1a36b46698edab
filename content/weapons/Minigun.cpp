// The minigun: a long belt at a very high rate. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterMinigun(Engine::TemplateRegistry& templates) {
    static const GunDef def{.gunType = App::GunType::Minigun,
                            .launcherPath = "Weapons/Minigun",
                            .gunLoadPath = "Pickups/MinigunLoad",
                            .gunName = "Minigun",
                            .isAutomat = true,
                            .fireRate = 0.025f,
                            .magazine = 200,
                            .commonReserve = 400,
                            .reloadTime = 3.0f,
                            .size = {0.18f, 0.18f, 0.9f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
