// The Flamethrower: a model only: its weapon comes later, and the inventory skips a gun without one.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

namespace Content::Weapons {

void RegisterFlamethrower(Engine::TemplateRegistry& templates) {
    GunDef def;
    def.name = "Flamethrower";
    def.gunType = App::GunType::Flamethrower;
    def.launcher = false;
    def.shells = false;
    def.model = {
        {{0.06f, 0.08f, 0.5f}, {0.0f, 0.04f, 0.15f}, {0.6f, 0.1f, 0.08f, 1.0f}},
        {{0.14f, 0.4f, 0.14f}, {0.0f, -0.08f, -0.02f}, {0.6f, 0.55f, 0.1f, 1.0f}, true},
        {{0.03f, 0.2f, 0.03f}, {0.0f, 0.04f, 0.45f}, {0.2f, 0.2f, 0.2f, 1.0f}, true},
    };
    RegisterGun(templates, def);
}

}  // namespace Content::Weapons
