#pragma once
// The floating messages of the HUD: money gained or spent (on every save of the player), health, armour,
// guns and ammunition picked up. Each message stays 1.5 s on the floating-text display of this object.
//
// Listens to the player's save, the hero model's switch and the pick-up events of the current hero's
// item collector and weapon inventory; a hero without one of them simply raises nothing.
#include "game/gui/HudFormat.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>

namespace Engine {
class FloatingText;
}

namespace App::Player {
class PlayerModel;
}

namespace App::SaveSystem {
class PlayerSaveEntity;
class SaveEntities;
}  // namespace App::SaveSystem

namespace App::GUI {

class CommonHud : public Engine::Component {
public:
    static constexpr float MessageStayTime = 1.5f;  // s

    Engine::Handle<Engine::FloatingText> hudText;
    SaveSystem::PlayerSaveEntity* playerSave = nullptr;  // valid while its SaveEntities lives
    std::shared_ptr<App::Player::PlayerModel> player;
    int32_t lastMoney = 0;

    void OnCreate() override;
    void OnDestroy() override;

    // Adds a message to the display (nothing for an empty text).
    void Show(const HudMessage& message);
    SaveSystem::PlayerSaveEntity* PlayerSave() const;

private:
    void OnPlayerSaved();
    void AttachToModel(App::Player::PlayerModel* model);
    void DetachFromModel();
    Engine::Handle<SaveSystem::SaveEntities> savesOwner;
    Engine::Connection saved, switched;
    Engine::Connection healBox, armor, weapon, ammo;
};

}  // namespace App::GUI
