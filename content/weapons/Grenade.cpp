// The hand grenade.
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/GunDef.h"

#include "game/player/weapons/GrenadeFuse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Content::Weapons {

void RegisterGrenade(Engine::TemplateRegistry& templates) {
    // Static because the builder below captures nothing: it can name a static directly, while an
    // automatic local would not compile there. It also has to outlive this call, since the
    // registry keeps the builder.
    static const ThrowableDef def{.gunType = App::GunType::Grenade,
                                  .path = "Weapons/Grenade",
                                  .icon = "ui/icons/grenade.png",
                                  .mass = 0.4f,
                                  .radius = 0.06f,
                                  .color = {0.25f, 0.35f, 0.2f, 1.0f}};
    // BuildThrowable supplies the weapon info, body, collider and drawn sphere; the fuse is what
    // this template adds.
    templates.Register(def.path, [](Engine::GameObject& root) {
        BuildThrowable(root, def);
        // Three seconds after the throw it blows up as a rocket does.
        root.AddComponent<App::Weapons::GrenadeFuse>().blastTemplate = {BlastPath};
    });
}

}  // namespace Content::Weapons
