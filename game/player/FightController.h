#pragma once
// Bare-handed fighting. Its running state is the animation handler's "Fight" flag. The punches, kicks
// and their hits come with the melee work; until then the stance is never entered.
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}

class FightController : public Engine::Component, public ICharacterModule {
public:
    float stayFightingDuration = 2.0f;  // s
    float punchDamage = 10.0f;
    float kickDamage = 100.0f;
    bool kick = false;  // the kick button, written by PlayerController each frame

    void OnCreate() override;

    void Run() override {}
    bool Running() const override;
    void Stop() override;
    // The attack button held this frame.
    void Control(bool attackHeld) { lastAttackHeld = attackHeld; }
    bool LastAttackHeld() const { return lastAttackHeld; }

private:
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    bool lastAttackHeld = false;
};

}  // namespace App::Player
