// The rocket launcher: one rocket per load. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterRpg(Engine::TemplateRegistry& templates) {
    // With a magazine of 1 each shot empties the launcher, so in sustained fire the reloadTime of
    // 2.5 sets the pace and the fireRate of 0.6 hardly matters. The reserve of 5 is therefore five
    // further loads of one rocket.
    static const GunDef def{.gunType = App::GunType::Rpg,
                            .launcherPath = "Weapons/Rpg",
                            .gunLoadPath = "Pickups/RpgLoad",
                            .gunName = "RPG",
                            .isAutomat = false,
                            .fireRate = 0.6f,
                            .magazine = 1,
                            .commonReserve = 5,
                            .reloadTime = 2.5f,
                            .size = {0.12f, 0.12f, 1.0f},
                            .color = {0.25f, 0.3f, 0.2f, 1.0f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
