/*
 * Fills one registry with the templates of eleven weapons by calling their register functions in
 * turn; a new weapon needs its own call in this list.
 */
#include "content/weapons/WeaponTemplates.h"

namespace Content::Weapons {

void RegisterWeaponTemplates(Engine::TemplateRegistry& templates) {
    RegisterPistol(templates);
    RegisterRevolver(templates);
    RegisterCq16(templates);
    RegisterQk47(templates);
    RegisterCarbine(templates);
    RegisterShotgun(templates);
    RegisterMinigun(templates);
    RegisterRpg(templates);
    RegisterFlamethrower(templates);
    RegisterGrenade(templates);
    RegisterMolotov(templates);
}

}  // namespace Content::Weapons
