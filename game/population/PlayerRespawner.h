#pragma once
// Brings the hero back after a death or an arrest, one per scene (found through the service registry).
// Death: 3 s later the Dead panel shows and game time stops; an arrest stops it at once on the Busted
// panel. Both then wait 3 s of running game time (the revive button restarts it) before the hero is put
// at the hospital (after a death) or the police station (while busted), reset through his Resetor, his
// wanted level cleared, the game panel shown and AfterRespawn raised. The menu button of those panels
// is the way out when no revive is to be had.
//
// Frame phase: the timers are read in the frame call, on the frame clock; at time scale 0 they stand.
// Cost per frame: two timer reads and one handle check, unless the hero was replaced.
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace App {
class IPanels;
}
namespace App::Util {
class Health;
}
namespace App::Player {
class CrimeManager;
namespace Definition {
class PlayerAnimatorHandler;
}
}  // namespace App::Player

namespace App::Spawn {

class Reklamaa;
class Resetor;

class PlayerRespawner : public Engine::Component {
public:
    static constexpr float ShowDeathScreenDelay = 3.0f;  // s of game time from the death to the Dead panel
    static constexpr float RespawnDelay = 3.0f;          // s of running game time before the respawn
    static constexpr int ReklamaEvery = 2;               // the advert's request at every 2nd respawn

    Engine::Handle<Engine::GameObject> hospitalRespawnPosition;  // tagged "HospitalSpawnPosition"
    Engine::Handle<Engine::GameObject> policeRespawnPosition;    // tagged "PoliceSpawnPosition"
    Engine::Handle<Engine::GameObject> player;                   // tagged "Player"
    Engine::Handle<Util::Health> health;
    Engine::Handle<Player::Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Resetor> playeResetor;
    Engine::Handle<IPanels> panelsManager;
    Engine::Handle<Player::CrimeManager> crimeManager;
    DurationTimer showDeathScreenTimer;
    DurationTimer respawnTimer;
    Engine::Handle<Reklamaa> reklama;  // optional, on the object tagged "MusicPlayer"
    int reklamaCount = 0;              // respawns since the advert's last request
    int respawnCount = 0;              // respawns since the scene loaded

    Engine::Event<> AfterRespawn;

    // What the finished respawn timer does: the hospital or (busted) the police station, the reset, the
    // wanted level cleared, the game panel. Time scale untouched.
    void Respawn();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { onDie.Disconnect(); }

private:
    // Finds the hero, his parts and the spawn points; follows a hero replaced by the character selector.
    void LookUpHero();
    void HandleDeath();
    Engine::Connection onDie;
};

}  // namespace App::Spawn
