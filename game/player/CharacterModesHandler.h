#pragma once
// Answers which of the hero's modes runs now, by asking the mode components in a fixed priority order,
// and stops them all.
#include "game/player/CharacterMode.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Player {

class PlayerController;
class AbstractVehicleDriver;
class BikeDriver;
class CarDriver;
class BicycleDriver;
class GyroboardDriver;
class HelicopterDriver;
class FightController;
class ShotController;
class GrenadeThrowController;
class ClimbController;
class RopeController;
class FlyController;
namespace Definition {
class PlayerAnimatorHandler;
}

class CharacterModesHandler : public Engine::Component {
public:
    void OnCreate() override;

    CharacterMode GetRunningMode() const;
    void TryStopAll();

private:
    Engine::Handle<PlayerController> playerController;
    Engine::Handle<BikeDriver> bikeDriver;
    Engine::Handle<CarDriver> carDriver;
    Engine::Handle<BicycleDriver> bicycleDriver;
    Engine::Handle<GyroboardDriver> gyroboardDriver;
    Engine::Handle<HelicopterDriver> helicopterDriver;
    Engine::Handle<FightController> fightController;
    Engine::Handle<ShotController> shotController;
    Engine::Handle<GrenadeThrowController> grenadeThrowController;
    Engine::Handle<ClimbController> climbController;
    Engine::Handle<RopeController> ropeController;
    Engine::Handle<FlyController> flyController;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
};

}  // namespace App::Player
