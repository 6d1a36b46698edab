#pragma once
// Wall climbing. Its running state is the animation handler's "Climb" flag; the wall detection and the
// climb itself come with the climbing work, so until then no wall is ever seen.
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
struct RaycastHit;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}

class ClimbController : public Engine::Component, public ICharacterModule {
public:
    void OnCreate() override;
    void Run() override {}
    bool Running() const override;
    void Stop() override;
    // Starts climbing on the surface a rope swing ended on.
    void RunForced(const Engine::RaycastHit&) {}
    // A climbable wall right in front of the body.
    bool HittingWall() const { return false; }
    // The vertical joystick axis while climbing.
    void Control(float vertical) { lastVertical = vertical; }

private:
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    float lastVertical = 0.0f;
};

}  // namespace App::Player
