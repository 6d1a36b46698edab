#pragma once
// The rope, as it stands: TryFindTargetPosition finds no target, so Run is never reached, Running() is
// false and Control reports nothing reached.
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace App::Player {

struct RopeControlResult {
    bool targetReached = false;
    Engine::RaycastHit hit;  // the surface the rope ended on, when targetReached
};

class RopeController : public Engine::Component, public ICharacterModule {
public:
    void Run() override {}
    void Run(const Engine::RaycastHit& target) { lastTarget = target; }
    bool Running() const override { return running; }
    void Stop() override { running = false; }
    bool TryFindTargetPosition(Engine::RaycastHit& hit) const {
        (void)hit;
        return false;
    }
    RopeControlResult Control(bool ropePressed) {
        (void)ropePressed;
        return {};
    }

private:
    bool running = false;
    Engine::RaycastHit lastTarget;
};

}  // namespace App::Player
