// The CQ16 assault rifle: automatic. Its launcher and its gun-load pick-up.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterCq16(Engine::TemplateRegistry& templates) {
    // A function-local static is built on the first call and keeps its address until the program
    // ends, so later calls register from the same object. The reserve of 90 equals three further
    // magazines of 30.
    static const GunDef def{.gunType = App::GunType::Cq16,
                            .launcherPath = "Weapons/Cq16",
                            .gunLoadPath = "Pickups/Cq16Load",
                            .gunName = "CQ16",
                            .isAutomat = true,
                            .fireRate = 0.05f,
                            .magazine = 30,
                            .commonReserve = 90,
                            .reloadTime = 1.8f,
                            .size = {0.06f, 0.16f, 0.7f}};
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
