#pragma once
// The one switch of a person's behaviour: every frame it enables at most one of the modules free walk,
// flee, fight, shoot, burning, rescuer and police, from his temperament, what was done to him in the
// last 30 s (AggressionTracker), whether his scanner tracks the hero, the distance to the hero, the
// wanted level, burning, ragdoll and driving. It also reacts to the body's events (ragdoll, stand-up,
// getting into and out of a vehicle, death, losing a two-wheeler) and drops the loot of a dead shooter.
//
// Lives on the person's AI object with the modules, the walker and the scanner; the body's components
// are on the root. The taxi stopper and the street-vehicle module are started by jobs and spawners and
// only stopped here. Optional slots (burning, rescuer, police, taxi stopper, street vehicle) may be
// empty; every step that uses them is skipped then.
//
// Cost per frame: cached handles only, one distance, a few time comparisons; the scanner's flag is
// written only when it changes.
#include "game/ai/AITemperament.h"
#include "game/ai/AbstractAIScript.h"
#include "game/core/IResetable.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class NavMeshAgent;
}
namespace App::Util {
class AttackZone;
class Health;
}  // namespace App::Util
namespace App::Player {
class BicycleDriver;
class BikeDriver;
class CarDriver;
class CrimeManager;
class GyroboardDriver;
class PlayerMonitor;
class RagdollHelper;
class ShotController;
}  // namespace App::Player

namespace App::AI {

class AggressionTracker;
class AIScanner;
class BurningAIModule;
class FightAIModule;
class FleeAIModule;
class FreeWalkAIModule;
class NavmeshWalker;
class ShotAIModule;

class AITransitions : public AbstractAIScript, public Spawn::IResetable {
public:
    // Distances and memory of the choice.
    static constexpr float AggressionMemory = 30.0f;  // s of game time an attack is remembered
    static constexpr float ReactDistance = 90.0f;     // m: farther from the hero nobody flees or attacks
    static constexpr float ShootableRange = 15.0f;    // m: the scanner tests shootability within this
    static constexpr float MeleeStart = 1.5f;         // m: an armed person closes to melee under this
    static constexpr float MeleeKeep = 3.5f;          // m: and keeps fighting up to this
    // A Fearful person who hears the hero fire (a shot, the laser) this close takes it as an attack: he
    // runs, and his memory of it lasts as any other. The brave and the police only react to what hits
    // them (or, for police, to the wanted level).
    static constexpr float GunfireHearDistance = 25.0f;  // m

    AITemperament temperament = AITemperament::Brave;  // re-drawn for civilians on reset
    bool civil = false;                                // an ordinary civilian

    Engine::Handle<FreeWalkAIModule> freeWalkAIModule;
    Engine::Handle<FleeAIModule> fleeAIModule;
    Engine::Handle<FightAIModule> fightAIModule;
    Engine::Handle<ShotAIModule> shotAIModule;
    Engine::Handle<Engine::Component> taxiStopperAIModule;    // an ITaxiStopperAIModule
    Engine::Handle<Engine::Component> streetVehicleAIModule;  // an IStreetVehicleAIModule
    Engine::Handle<BurningAIModule> burningAIModule;          // optional
    Engine::Handle<Engine::Component> rescuerAIModule;        // optional, an ICrewAIModule
    Engine::Handle<Engine::Component> policeAIModule;         // optional, an ICrewAIModule

    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<AIScanner> scanner;
    Engine::Handle<AggressionTracker> aggressionTracker;
    Engine::Handle<Player::CarDriver> carDriver;
    Engine::Handle<Player::BikeDriver> bikeDriver;
    Engine::Handle<Player::BicycleDriver> bicycleDriver;
    Engine::Handle<Player::GyroboardDriver> gyroboardDriver;
    Engine::Handle<Player::ShotController> shotController;
    Engine::Handle<Util::Health> health;
    Engine::Handle<Player::RagdollHelper> ragdollHelper;
    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Util::AttackZone> attackZone;
    Engine::Handle<Player::PlayerMonitor> playerMonitor;  // the hero's, from the registry
    Engine::Handle<Player::CrimeManager> crimeManager;    // from the registry; none = no wanted level

    // Loot of a dead shooter: the chance of money (a draw in 0..100 at most this) and its amount.
    float killMoneyPercentage = 30.0f;
    int minKillMoney = 10;
    int maxKillMoney = 50;

    // On fire. Set by the fire on the body; the console's "burn" sets it until fire exists.
    bool burning = false;

    // The choice of one frame, apart from the body's state (dead, ragdoll, driving, burning) and the
    // crew modules: what it reads and what it decides.
    enum class Module { None, FreeWalk, Flee, Fight, Shot };
    struct Situation {
        AITemperament temperament = AITemperament::Brave;
        bool attacked = false;  // attacked within AggressionMemory
        bool shot = false;      // shot within AggressionMemory
        bool armed = false;     // the shot module has a gun
        int starCount = 0;
        bool hasTrack = false;  // the scanner tracks the hero
        float distance = 0.0f;  // m to the hero
        bool heroInVehicle = false;
        Module enabled = Module::None;  // the module on now (of these four)
        bool streetVehicleOn = false;
    };
    struct Decision {
        bool scannerOn = false;
        bool flee = false;
        bool aggressive = false;
        bool trackShootable = false;
        Module switchTo = Module::None;  // None: leave the modules as they are
        bool calm = false;               // neither fleeing nor aggressive: the crew modules may act
    };
    static Decision Decide(const Situation& s);

    void ResetStates() override;
    void DisableAllModules(bool includeStreetVehicleModule, bool includeTaxiStopper);

    // The enabled one of the seven switched modules (by type name), or "" when none; for the dump.
    const char* EnabledModuleName() const;
    // The last frame's choice had the person aggressive towards the hero.
    bool Aggressive() const { return aggressive; }
    // The wanted level as the transitions last read it (0 without a crime system).
    int StarCount() const;

    // Event handlers (the body's events call them; tests may too).
    void OnRagdolled(bool ragdolled);
    void OnStandUpDone();
    void OnBeforeDrive();
    void OnAfterDrive();
    void OnKickOutDriver();
    void OnLooseVehicle();
    void OnDeath();

    // The loot rolls of a death, for tests: each draw is a uniform value in 0..100.
    struct LootRolls {
        float gun = 0.0f, money = 0.0f, box = 0.0f;
        int amount = 0;
    };
    struct LootDrop {
        bool gun = false, money = false, healBox = false, armor = false;
        int amount = 0;
    };
    LootDrop ChooseLoot(const LootRolls& rolls) const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void SwitchTo(Engine::Component* module);
    void EnableFreeWalk();
    bool Driving() const;
    bool HeroInVehicle() const;
    Player::PlayerMonitor* Monitor();
    void DropLoot();
    // The calm branch for a crew module; true when it decided (stop here).
    bool CrewStep(Engine::Component* module);

    void HearGunfire(float distance);

    bool aggressive = false;
    float lastNoiseHeard = 0.0f;  // the hero's noise time already taken into account
    std::vector<Engine::Connection> connections;
};

}  // namespace App::AI
