#pragma once
// A policeman's calm work and his arrests. Calm: he goes to a dead body or skeleton, stands over it
// alternating two investigation poses until it is gone, looks for the next one within 30 m, and finally
// walks back to his patrol car (or police bike) and gets in. A policeman on foot without a car keeps a
// look-out for bodies within 30 m every 3 s while he walks about, so the transitions can hand him this
// module when one turns up.
//
// Arrest: a policeman within arrestDistance of a wanted hero who is on foot and slower than
// arrestableSpeed (or lying on the ground) knocks him down, kneels on him for arrestDuration and then
// busts him (CrimeManager.SetBusted: the Busted panel, game time stopped). The transitions switch a
// chasing policeman to this module when ArrestPossible holds and leave it on while Arresting. A hero who
// gets up, dies or gets into a vehicle in between ends the arrest.
//
// Lives on the person's AI object next to the transitions; the drivers, sensor and animator handler are
// on the root. Per frame: a few distance checks; a search of the dead list at most once per 3 s.
#include "game/ai/AbstractAIScript.h"
#include "game/ai/DeathTarget.h"
#include "game/ai/ICrewAIModule.h"
#include "game/core/DurationTimer.h"
#include "game/core/IResetable.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace App::Player {
class BikeDriver;
class CarDriver;
class CrimeManager;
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

class PoliceAIModule : public AbstractAIScript, public ICrewAIModule, public Spawn::IResetable {
public:
    static constexpr float InvestigateDistance = 2.0f;  // m from the walk point where he stops and looks
    static constexpr float SearchDistance = 30.0f;      // m around him that he searches for the dead
    static constexpr float CheckDeathsInterval = 3.0f;  // s between two searches
    static constexpr float OpenDoorsDelay = 0.8f;       // s at the openable handle before getting in
    static constexpr float MinPoseTime = 4.0f;          // s an investigation pose lasts, at least
    static constexpr float MaxPoseTime = 6.0f;          // s, at most

    Engine::Handle<Vehicles::VehicleComponents> myVehicle;  // set by the spawner, cleared on reset
    Engine::Handle<Player::Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Player::CarDriver> carDriver;
    Engine::Handle<Player::BikeDriver> bikeDriver;
    Engine::Handle<Player::VehicleHandleSensor> vehicleHandleSensor;
    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<DeathEnemiesMonitor> deathEnemiesMonitor;
    Engine::Handle<Player::CrimeManager> crimeManager;
    DurationTimer openDoorsTimer;
    mutable DurationTimer checkDeathsTimer;  // also run by the look-out of a policeman on foot
    DurationTimer blendInvestigateTimer;

    float arrestDistance = 1.5f;   // m, horizontally from his root to the hero's hips; >= 0
    float arrestableSpeed = 2.5f;  // m/s: a hero moving faster on foot slips away; >= 0
    float arrestDuration = 1.2f;   // s from knocking the hero down to the Busted panel; >= 0
    DurationTimer arrestTimer;

    const AI::DeathTarget& DeathTarget() const { return deathTarget; }
    void SetDeathTarget(const AI::DeathTarget& target) { deathTarget = target; }

    bool HasOwnVehicle() const override;
    // The current target is valid. A policeman on foot whose module is off and who has no target looks
    // for one here (at most once per 3 s), so that walking about he notices bodies within 30 m.
    bool HasValidDeathTarget() const override;
    bool Investigating() const { return blendInvestigateTimer.Running(); }

    // The hero can be arrested by this policeman now: wanted (1 star or more) and not busted yet, alive,
    // on foot, within arrestDistance and lying or slower than arrestableSpeed.
    bool ArrestPossible() const;
    // An arrest started and not yet ended: from knocking the hero down until he is released (the pose
    // holds while the hero stays busted).
    bool Arresting() const;

    void ResetStates() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void StopInvestigating();
    void BeginArrest();
    void UpdateArrest();
    void EndArrest();
    void GoBackToVehicle();
    float DistanceTo(const Engine::GameObject* point) const;
    Engine::GameObject* HeroPoint() const;

    mutable AI::DeathTarget deathTarget;
    bool arrested = false;  // the bust has been made; the pose holds until the hero is released
};

}  // namespace App::AI
