#pragma once
// Fighting the hero hand to hand, or pulling him out of his vehicle. On foot: the person follows the
// hero at a run and punches while the hero stands in his attack zone, facing him. In a vehicle: the
// person goes to its door handle and, once he stands at it and the vehicle is slow enough to open, pulls
// the hero out after openDoorsTimer (0.4 s for a bicycle or gyroboard, 0.8 s otherwise).
//
// The handle sensor is pointed at a handle only when the handle changes: pointing it again forgets the
// contact it has latched, and the person would never find himself at the handle.
// Cost per frame: a few handle reads, one zone read, the fight controller's step.
#include "game/ai/AbstractAIScript.h"
#include "game/core/DurationTimer.h"

#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class NavMeshAgent;
}  // namespace Engine
namespace App::Util {
class AttackZone;
}
namespace App::Player {
class AbstractVehicleDriver;
class BicycleDriver;
class BikeDriver;
class CarDriver;
class FightController;
class GyroboardDriver;
class VehicleHandleSensor;
}  // namespace App::Player

namespace App::AI {

class NavmeshWalker;

class FightAIModule : public AbstractAIScript {
public:
    static constexpr float TwoWheelerDoorDelay = 0.4f;  // s at the handle before pulling the rider off
    static constexpr float CarDoorDelay = 0.8f;         // s at the handle before pulling the driver out
    // The crowd's push away from neighbours while fighting: the hero's obstacle is one of them, and at the
    // usual strength it holds the fighter 2-3 m off, out of reach of his fists.
    static constexpr float FightSeparationWeight = 0.5f;

    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Player::FightController> fightController;
    Engine::Handle<Player::CarDriver> carDriver;
    Engine::Handle<Player::BikeDriver> bikeDriver;
    Engine::Handle<Player::BicycleDriver> bicycleDriver;
    Engine::Handle<Player::GyroboardDriver> gyroboardDriver;
    Engine::Handle<Util::AttackZone> attackZone;
    Engine::Handle<Player::VehicleHandleSensor> vehicleHandleSensor;
    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<Engine::GameObject> player;
    Engine::Handle<Player::CarDriver> playerCarDriver;
    Engine::Handle<Player::BikeDriver> playerBikeDriver;
    Engine::Handle<Player::BicycleDriver> playerBicycleDriver;
    Engine::Handle<Player::GyroboardDriver> playerGyroboardDriver;
    DurationTimer openDoorsTimer;

    // How often the handle sensor has been pointed at a new handle (dump and tests).
    int HandleChanges() const { return handleChanges; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void FindHero();
    // The hero's driver that holds a vehicle, in the order bicycle, car, bike, gyroboard, and this
    // person's driver of the same kind.
    Player::AbstractVehicleDriver* HeroDriver(Player::AbstractVehicleDriver*& mine) const;
    void PullOut(Player::AbstractVehicleDriver& hero, Player::AbstractVehicleDriver& mine);
    void FightOnFoot(Engine::GameObject& hero);
    void FaceHorizontally(const Engine::GameObject& hero);

    int handleChanges = 0;
    float walkingSeparation = -1.0f;  // the agent's own weight, given back on disable; -1 = not taken
};

}  // namespace App::AI
