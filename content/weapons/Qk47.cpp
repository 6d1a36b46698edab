// The QK47 assault rifle: automatic, wooden stock. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterQk47(Engine::TemplateRegistry& templates) {
    // Initialised on the first call and constant from then on. The color is given here because a
    // member left out takes GunDef's default, as the pistol's color does. The reserve of 90 equals
    // three magazines of 30, which makes 120 rounds with a full gun.
    static const GunDef def{.gunType = App::GunType::Qk47,
                            .launcherPath = "Weapons/Qk47",
                            .gunLoadPath = "Pickups/Qk47Load",
                            .gunName = "QK47",
                            .isAutomat = true,
                            .fireRate = 0.06f,
                            .magazine = 30,
                            .commonReserve = 90,
                            .reloadTime = 2.0f,
                            .size = {0.06f, 0.17f, 0.75f},
                            .color = {0.3f, 0.2f, 0.1f, 1.0f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
