#pragma once
// On the hero: collects money bundles, heal boxes, armour and quest coins he walks into and tells the HUD.
// Today it binds to the hero's Health and the player's save at creation and raises its events; the pick-ups
// themselves (their templates, the trigger volume and the collecting by tag) come with the pick-up work.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
}

namespace App::Util {
class Health;
}

namespace App::SaveSystem {
class PlayerSaveEntity;
class SaveEntities;
}  // namespace App::SaveSystem

namespace App::Player {

class ItemsCollector : public Engine::Component {
public:
    void OnCreate() override;

    // Sound sources set by the template; any may be missing (no sound then).
    Engine::Handle<Engine::AudioSource> moneySound;
    Engine::Handle<Engine::AudioSource> healSound;
    Engine::Handle<Engine::AudioSource> armorSound;
    Engine::Handle<App::Util::Health> health;                 // the hero's, found at creation
    App::SaveSystem::PlayerSaveEntity* playerSave = nullptr;  // valid while its SaveEntities lives
    // playerSave, or nullptr once its SaveEntities is gone.
    App::SaveSystem::PlayerSaveEntity* PlayerSave() const;

    Engine::Event<float> OnCollectHealBox;  // the healed amount
    Engine::Event<> OnCollectArmor;

private:
    Engine::Handle<App::SaveSystem::SaveEntities> savesOwner;
};

}  // namespace App::Player
