#pragma once
namespace App::Spawn {

// The console's respawn command and the hero/respawns entry of the state dump:
//   respawn   the respawner's Respawn now (the police station while busted, else the hospital), with the
//             game's time scale back at 1, as after a revive
void RegisterRespawnCommands();

}  // namespace App::Spawn
