#pragma once
// The console's save commands and the "save/..." entries of the state dump:
//   give money N          adds N dollars (N may be negative; the balance never drops below 0)
//   give grenade TYPE N   adds N throwables (Grenade or Molotov), as buying ammunition does
//   save                  saves the player and the settings, and commits the store now
// Each change goes into the scene's SaveEntities and is saved at once with its OnSave event raised.
// (`give gun` needs the guns' templates and lives with the player's commands.)
#include <cstddef>

namespace Engine {
class ConsoleCall;
}

namespace App::SaveSystem {

class GunSaveEntity;
class PlayerSaveEntity;

void RegisterSaveCommands();

// For other areas' commands: the scene's player save, or a recorded failure and nullptr.
PlayerSaveEntity* ConsolePlayerSave(Engine::ConsoleCall& call);
// The gun entry named by argument i (a gun, or a throwable when `grenade`), or a recorded failure
// listing the accepted names and nullptr.
GunSaveEntity* ConsoleGunSave(Engine::ConsoleCall& call, PlayerSaveEntity& player, size_t i, bool grenade);

}  // namespace App::SaveSystem
