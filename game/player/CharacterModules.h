#pragma once
// The hero's mode components, in one list shared by the controller (which starts, stops and feeds them)
// and the modes handler (which asks them which mode runs). Looked up once on the hero's own object.
#include "game/player/CharacterMode.h"

#include "engine/core/Object.h"

#include <array>

namespace Engine {
class GameObject;
}

namespace App::Player {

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

struct CharacterModules {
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

    // The drivers, fighting, guns and grenades are required (a missing one is logged); climbing, rope
    // and flight are optional.
    void FindModules(Engine::GameObject& character);

    // In the order they are asked to start: motorbike, car, bicycle, gyroboard, helicopter; nullptr
    // where missing.
    std::array<AbstractVehicleDriver*, 5> Drivers() const;
    // The driver of a vehicle mode; nullptr for the other modes.
    AbstractVehicleDriver* DriverOf(CharacterMode mode) const;
};

}  // namespace App::Player
