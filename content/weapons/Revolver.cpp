// The revolver: six heavy rounds. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterRevolver(Engine::TemplateRegistry& templates) {
    // The two paths are the names by which other code asks for these templates, so renaming one
    // here means renaming it at every use. The color is left out and takes GunDef's default. The
    // reserve of 24 equals four magazines of 6.
    static const GunDef def{.gunType = App::GunType::Revolver,
                            .launcherPath = "Weapons/Revolver",
                            .gunLoadPath = "Pickups/RevolverLoad",
                            .gunName = "Revolver",
                            .isAutomat = false,
                            .fireRate = 0.3f,
                            .magazine = 6,
                            .commonReserve = 24,
                            .reloadTime = 1.5f,
                            .size = {0.05f, 0.13f, 0.26f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
