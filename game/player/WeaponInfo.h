#pragma once
// On each throwable template of the gun catalogue: which kind it is and the HUD picture of that kind.
#include "engine/core/Component.h"
#include "game/core/GunType.h"

#include <string>

namespace App::Weapons {

class WeaponInfo : public Engine::Component {
public:
    GunType gunType = GunType::Grenade;  // Grenade or Molotov
    std::string icon;                    // image asset path shown by the grenade bar
};

}  // namespace App::Weapons
