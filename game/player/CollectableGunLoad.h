#pragma once
// On a gun pick-up (its object is tagged "GunLoad"): the load it gives, set on the pick-up template.
#include "engine/core/Component.h"
#include "game/player/GunLoad.h"

namespace App::Weapons {

class CollectableGunLoad : public Engine::Component {
public:
    GunLoad gunLoad;
};

}  // namespace App::Weapons
