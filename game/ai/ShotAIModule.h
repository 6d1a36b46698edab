#pragma once
// Shooting at the hero. Enabled, the person draws gunType and runs after the hero; within
// ShootableDistance and with a clear line to the hero himself (the scanner's Shootable) he stops, turns to
// him and holds the trigger, pressing it anew every shotInterval: an automatic gun fires at its own rate,
// a semi-automatic one once per interval. His guns never run dry.
// Cost per frame: one distance, the gun controller's step.
#include "game/ai/AbstractAIScript.h"
#include "game/core/DurationTimer.h"
#include "game/core/GunType.h"

#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class NavMeshAgent;
}  // namespace Engine
namespace App::Player {
class ShotController;
}

namespace App::AI {

class AIScanner;
class NavmeshWalker;

class ShotAIModule : public AbstractAIScript {
public:
    static constexpr float ShootableDistance = 15.0f;  // m: the hero must be closer to be shot at

    float shotInterval = 1.0f;           // s between two presses of the trigger
    GunType gunType = GunType::Unknown;  // from the template, or drawn on reset for non-civilians
    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Player::ShotController> shotController;
    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<AIScanner> scanner;
    Engine::Handle<Engine::GameObject> player;
    DurationTimer shotTimer;

    // Presses of the trigger since creation (dump and tests).
    int Presses() const { return presses; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    int presses = 0;
};

}  // namespace App::AI
