#pragma once
// The console's `fire` command and the state dump's hero/weapon entries.
namespace App::Player {

void RegisterWeaponCommands();

}  // namespace App::Player
