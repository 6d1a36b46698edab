#pragma once
// Scene service that makes the gun pick-up a dead shooter drops: the pick-up template of the gun type,
// loaded with a full magazine and one load's reserve as the gun's launcher template sets them. The
// catalogue comes from the scene's TemplatesContainer.
#include "game/core/GunType.h"

#include "engine/core/Component.h"
#include "engine/core/Templates.h"

#include <map>

namespace Engine {
class GameObject;
}

namespace App::Weapons {

class CollectableGunLoadFactory : public Engine::Component {
public:
    void OnCreate() override;

    // The new pick-up (placed at the origin; the caller places it), or nullptr with an error when a
    // template of the type is missing.
    Engine::GameObject* Create(GunType gunType);

    std::map<GunType, Engine::TemplateRef> collectableGunLoadTemplates;
    std::map<GunType, Engine::TemplateRef> weaponLauncherTemplates;

private:
    // The magazine and one load's reserve of a launcher template, read from a copy that never runs.
    bool ReadLauncher(const Engine::TemplateRef& launcher, int& ammo, int& reserve);
};

}  // namespace App::Weapons
