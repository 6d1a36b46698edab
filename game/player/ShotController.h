#pragma once
// Guns in the hands, as they stand: no gun is ever drawn, so Running() is false and Control and Stop do
// nothing.
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"

namespace App::Player {

class ShotController : public Engine::Component, public ICharacterModule {
public:
    void Run() override {}
    bool Running() const override { return running; }
    void Stop() override { running = false; }
    // The attack button held and pressed this frame.
    void Control(bool attackHeld, bool attackPressed) {
        lastAttackHeld = attackHeld;
        lastAttackPressed = attackPressed;
    }

private:
    bool running = false;
    bool lastAttackHeld = false;
    bool lastAttackPressed = false;
};

}  // namespace App::Player
