// The flamethrower. It carries a launcher
// until its own flame weapon exists. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterFlamethrower(Engine::TemplateRegistry& templates) {
    static const GunDef def{.gunType = App::GunType::Flamethrower,
                            .launcherPath = "Weapons/Flamethrower",
                            .gunLoadPath = "Pickups/FlamethrowerLoad",
                            .gunName = "Flamethrower",
                            .isAutomat = true,
                            .fireRate = 0.05f,
                            .magazine = 100,
                            .commonReserve = 200,
                            .reloadTime = 2.5f,
                            .size = {0.14f, 0.2f, 0.8f},
                            .color = {0.55f, 0.1f, 0.08f, 1.0f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
