#pragma once
// The hero's guns. The inventory comes with the weapons work; the hero carries an empty one until then.
#include "engine/core/Component.h"

namespace App::Player {

class WeaponInventory : public Engine::Component {};

}  // namespace App::Player
