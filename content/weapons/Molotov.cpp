// The molotov cocktail.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterMolotov(Engine::TemplateRegistry& templates) {
    // The def has to be static: the lambda below captures nothing and reads it by name whenever
    // the registry runs the builder, which can be after this function has returned. A plain local
    // would be gone by then.
    static const ThrowableDef def{.gunType = App::GunType::Molotov,
                                  .path = "Weapons/Molotov",
                                  .icon = "ui/icons/molotov.png",
                                  .mass = 0.6f,
                                  .radius = 0.07f,
                                  .color = {0.45f, 0.7f, 0.3f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildThrowable(root, def); });
}

}  // namespace Content::Weapons
