/*
 * Runs one component lookup at start and drops the result; nothing is stored.
 */
#include "game/player/PlayerLoader.h"

#include "game/core/CustomExtensions.h"
#include "game/player/WeaponInventory.h"

namespace App::Player {

void PlayerLoader::OnStart() { CustomExtensions::GetComponentSafe<WeaponInventory>(Owner()); }

}  // namespace App::Player
