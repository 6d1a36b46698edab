// The shotgun: slow and heavy. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterShotgun(Engine::TemplateRegistry& templates) {
    // The static def exists once for the whole run, however often this is called. Its initialisers
    // have to keep GunDef's declaration order or they won't compile. A reserve of 24 refills the
    // magazine of 8 three times, giving 32 rounds with a full gun.
    static const GunDef def{.gunType = App::GunType::Shotgun,
                            .launcherPath = "Weapons/Shotgun",
                            .gunLoadPath = "Pickups/ShotgunLoad",
                            .gunName = "Shotgun",
                            .isAutomat = false,
                            .fireRate = 0.45f,
                            .magazine = 8,
                            .commonReserve = 24,
                            .reloadTime = 2.2f,
                            .size = {0.06f, 0.12f, 0.8f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
