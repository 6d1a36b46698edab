#pragma once
// Flight, as it stands: Run never starts it, so Running() is always false and Control and Stop do nothing.
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"

namespace App::Player {

class FlyController : public Engine::Component, public ICharacterModule {
public:
    void Run() override {}
    bool Running() const override { return running; }
    void Stop() override { running = false; }
    void Control(bool flyPressed, bool upHeld, bool downHeld, float horizontal, float vertical) {
        (void)flyPressed, (void)upHeld, (void)downHeld, (void)horizontal, (void)vertical;
    }

private:
    bool running = false;
};

}  // namespace App::Player
