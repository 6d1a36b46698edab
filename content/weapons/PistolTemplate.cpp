// The Pistol: semi-automatic handgun; the defaults of GunDef are its values.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterPistol(Engine::TemplateRegistry& templates) {
    GunDef def;
    def.name = "Pistol";
    def.gunType = App::GunType::Pistol;
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
