#pragma once
// A person's memory of what was done to him: the game time of his last punch, shot, hit by the hero's
// vehicle and theft of his vehicle, each also reported to the crime system. The transitions read it to
// choose between walking, fleeing and fighting back.
//
// Stamps are game seconds on the frame clock; -1 = never. A stamp counts as recent while
// now - interval < stamp.
#include "game/ai/AbstractAIScript.h"
#include "game/core/IResetable.h"
#include "game/player/CrimeType.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace App::Util {
class Health;
}
namespace App::Player {
class BikeDriver;
class CarDriver;
class BicycleDriver;
class CrimeManager;
}  // namespace App::Player

namespace App::AI {

class AggressionTracker : public AbstractAIScript, public Spawn::IResetable {
public:
    Engine::Handle<Util::Health> health;
    Engine::Handle<Player::BikeDriver> bikeDriver;
    Engine::Handle<Player::CarDriver> carDriver;
    Engine::Handle<Player::BicycleDriver> bicycleDriver;
    Engine::Handle<Player::CrimeManager> crimeManager;  // from the registry; a scene without one keeps no record

    float lastAgressionTime = -1.0f;
    float lastShotTime = -1.0f;  // shot or lasered
    float lastPunchTime = -1.0f;
    float lastVehicleHitTime = -1.0f;  // run over by the hero
    float lastKickedOutOffVehicleTime = -1.0f;
    bool Ganster = false;  // killing him is a gangster's killing

    bool AttackedRecently(float interval) const { return Recent(lastAgressionTime, interval); }
    bool ShotRecently(float interval) const { return Recent(lastShotTime, interval); }
    bool PunchedRecently(float interval) const { return Recent(lastPunchTime, interval); }
    bool HitByVehicleRecently(float interval) const { return Recent(lastVehicleHitTime, interval); }
    bool KickedOutOffVehicleRecently(float interval) const { return Recent(lastKickedOutOffVehicleTime, interval); }
    void ResetStates() override;

    // The damage and event handlers (the health and drivers call them; tests may too).
    void OnDamage(float damage, int damageType, Engine::GameObject* agressor);
    void OnDie();
    void OnKickedOutOffVehicle();
    // The hero fired close by at game time `when`: an aggression without a crime, nothing else stamped.
    void HearGunfire(float when);

    // Every crime this tracker reported (also in a scene without a crime manager), oldest first; at most
    // the last 16. For tests.
    const std::vector<Player::CrimeType>& ReportedCrimes() const { return reported; }
    // Raised with each crime as it is reported.
    Engine::Event<Player::CrimeType> OnCrime;

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool Recent(float stamp, float interval) const;
    float Now() const;
    void Report(Player::CrimeType crime);

    bool lastDamageByHero = false;  // the last hit was the hero's
    std::vector<Player::CrimeType> reported;
    std::vector<Engine::Connection> connections;
};

}  // namespace App::AI
