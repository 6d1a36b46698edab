#pragma once
// Answers which of the hero's modes runs now, by asking the mode components in a fixed priority order,
// and stops them all.
#include "game/player/CharacterMode.h"
#include "game/player/CharacterModules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Player {

class PlayerController;
namespace Definition {
class PlayerAnimatorHandler;
}

class CharacterModesHandler : public Engine::Component, private CharacterModules {
public:
    void OnCreate() override;

    CharacterMode GetRunningMode() const;
    void TryStopAll();

private:
    Engine::Handle<PlayerController> playerController;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
};

}  // namespace App::Player
