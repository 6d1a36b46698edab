#pragma once
// A person with a vehicle of his own on the street: a driver of the road traffic seated in his car or
// on his motorbike, or a rider of a bicycle or gyroboard. While he sits, the vehicle's AI drives it. A
// car's or motorbike's driver is put out by its AI control when it is hurt; on a two-wheeler this
// module decides: a policeman riding after a wanted hero he tracks gets off within 15 m, and a rider
// whose two-wheeler was hit in the last 2 s jumps off hurt (1 point of kind Shot, by himself, so his
// transitions react as to being shot at and no crime is charged). Standing, a two-wheeler's rider walks
// to its handle and gets back on once it is slow enough to open, unless he or the vehicle was hit in the
// last 5 s. When the vehicle is gone he stops and raises OnLooseVehicle; the transitions return him to
// walking.
//
// Enabled by whoever seats him (SeatIn: the traffic, the spawners); the transitions switch it off when
// he is pulled out of, or gets out of, a car. While enabled the navigation agent is off during a ride
// (the drivers' BeforeRun and AfterStop).
//
// Cost per frame: cached handles, one distance; the walker is re-targeted only when its target changes.
#include "game/ai/AbstractAIScript.h"
#include "game/ai/IStreetVehicleAIModule.h"
#include "game/vehicles/VehicleType.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class NavMeshAgent;
}
namespace App::Util {
class Health;
}
namespace App::Vehicles {
class VehicleComponents;
}
namespace App::Player {
class AbstractVehicleDriver;
class CrimeManager;
class RagdollHelper;
}  // namespace App::Player

namespace App::AI {

class AIScanner;
class AITransitions;
class NavmeshWalker;

class StreetVehicleAIModule : public AbstractAIScript, public IStreetVehicleAIModule {
public:
    static constexpr float ChaseJumpOffDistance = 15.0f;  // m: a chasing policeman gets off this near
    static constexpr float HitJumpOffMemory = 2.0f;       // s: a two-wheeler hit this recently throws him
    static constexpr float HitWaitMemory = 5.0f;          // s: hit this recently, he does not get back on

    Engine::Handle<Vehicles::VehicleComponents> myVehicle;  // set by whoever seats him

    Engine::Event<> OnLooseVehicle;
    Engine::Event<>& LooseVehicleEvent() override { return OnLooseVehicle; }

    // The driver of his vehicle's kind (car, motorbike, gyroboard; a bicycle's otherwise), or none.
    Player::AbstractVehicleDriver* Driver() const;
    // Seated in his vehicle.
    bool Riding() const;
    // A policeman, a wanted level above 0 and a track to the hero.
    bool Chasing() const;

    // Seats `person` (a person of the city: root with drivers, child "AI" with the transitions and this
    // module) in `vehicle` directly, with the driver of its kind, and switches this module on for it; the
    // one way the traffic and the spawners put a driver at a wheel. False (nothing changed) when the person
    // lacks the driver or the module, or the seat is taken.
    static bool SeatIn(Engine::GameObject& person, Vehicles::VehicleComponents& vehicle);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Lose();
    void GetOff();

    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Util::Health> health;
    Engine::Handle<Player::RagdollHelper> ragdollHelper;
    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<AITransitions> transitions;
    Engine::Handle<AIScanner> scanner;
    Engine::Handle<Engine::GameObject> player;
    Engine::Handle<Player::CrimeManager> crimeManager;
    Engine::Handle<Util::Health> myVehicleHealth;
    Vehicles::VehicleType myVehicleType = Vehicles::VehicleType::Car;
    const Vehicles::VehicleComponents* cachedFor = nullptr;
    std::vector<Engine::Connection> connections;
};

}  // namespace App::AI
