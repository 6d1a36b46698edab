#pragma once
// The hero's guns, as they stand: an empty inventory that holds nothing and switches nothing.
#include "engine/core/Component.h"

namespace App::Player {

class WeaponInventory : public Engine::Component {};

}  // namespace App::Player
