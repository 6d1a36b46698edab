#pragma once
// The ambulance crew's work: run to a dead person, kneel over him for 5 s, bringing him back to life
// with half his health at half-time, stand up, run on to the next body within 30 m, and finally go back
// to the ambulance and get in. Skeletons are beyond help and never chosen. A rescuer on foot without an
// ambulance keeps a look-out for bodies within 30 m every 3 s while he walks about, so the transitions
// can hand him this module when one turns up; he keeps it while kneeling, even once the body lives.
//
// Lives on the person's AI object next to the transitions; the driver, sensor and animator handler are
// on the root. Per frame: a distance check; a search of the dead list at most once per 3 s.
#include "game/ai/AbstractAIScript.h"
#include "game/ai/DeathTarget.h"
#include "game/ai/ICrewAIModule.h"
#include "game/core/DurationTimer.h"
#include "game/core/IResetable.h"

#include "engine/core/Object.h"

namespace App::Player {
class CarDriver;
class VehicleHandleSensor;
namespace Definition {
class PlayerAnimatorHandler;
}
}  // namespace App::Player

namespace App::Vehicles {
class VehicleComponents;
}

namespace App::AI {

class DeathEnemiesMonitor;
class NavmeshWalker;

class RescuerAIModule : public AbstractAIScript, public ICrewAIModule, public Spawn::IResetable {
public:
    static constexpr float RescueDistance = 0.8f;       // m from the walk point where he kneels
    static constexpr float HealTime = 5.0f;             // s kneeling; the body lives again after half of it
    static constexpr float ReviveHealth = 0.5f;         // fraction of the maximum the revived person has
    static constexpr float SearchDistance = 30.0f;      // m around him that he searches for bodies
    static constexpr float CheckDeathsInterval = 3.0f;  // s between two searches
    static constexpr float OpenDoorsDelay = 0.8f;       // s at the openable handle before getting in

    Engine::Handle<Vehicles::VehicleComponents> myVehicle;  // the ambulance; set by the spawner
    Engine::Handle<Player::Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Player::CarDriver> carDriver;
    Engine::Handle<Player::VehicleHandleSensor> vehicleHandleSensor;
    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<DeathEnemiesMonitor> deathEnemiesMonitor;
    DurationTimer healTimer;
    DurationTimer openDoorsTimer;
    mutable DurationTimer checkDeathsTimer;  // also run by the look-out of a rescuer on foot

    const AI::DeathTarget& DeathTarget() const { return deathTarget; }
    void SetDeathTarget(const AI::DeathTarget& target) { deathTarget = target; }

    bool HasOwnVehicle() const override;
    // The current target is valid, or he is still kneeling over it. A rescuer on foot whose module is off
    // and who has no target looks for one here (at most once per 3 s).
    bool HasValidDeathTarget() const override;
    bool Rescuing() const { return healTimer.Running(); }

    void ResetStates() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void RunTo(const AI::DeathTarget& target);
    void GoBackToVehicle();
    void StopAll();

    mutable AI::DeathTarget deathTarget;
};

}  // namespace App::AI
