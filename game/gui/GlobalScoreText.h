#pragma once
// The money counter: the player's money in thousands-separated form (12,500), written when enabled and
// again on every save of the player, never in between.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class Label;
}

namespace App::SaveSystem {
class PlayerSaveEntity;
class SaveEntities;
}  // namespace App::SaveSystem

namespace App::GUI {

class GlobalScoreText : public Engine::Component {
public:
    SaveSystem::PlayerSaveEntity* playerSave = nullptr;  // valid while its SaveEntities lives
    // The money text; the toolkit has one kind of label, so `text` is the same label found again when
    // the scene sets none (both are written when both are set).
    Engine::Handle<Engine::Label> uiLabel, text;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateScore();

private:
    SaveSystem::PlayerSaveEntity* PlayerSave() const;
    Engine::Handle<SaveSystem::SaveEntities> savesOwner;
    Engine::Connection saved;
};

}  // namespace App::GUI
