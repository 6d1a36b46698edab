#pragma once
// The gun under a helicopter the hero flies: while the named on-screen button is held, the gun turns to
// the crosshair's target and its weapon switcher fires the current launcher. The helicopter is the root
// of the gun's object; the gun only fires while the hero is at its controls (`heroAtControls`, set by
// the helicopter's driver).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class WeaponController;

namespace App::Weapons {

class PlayerGunHandle : public Engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

    std::string buttonName = "MiniGunButton";
    Engine::Handle<WeaponController> weaponController;
    Engine::Handle<Engine::GameObject> helicopter;
    Engine::Handle<Engine::GameObject> virtualTarget;
    bool heroAtControls = false;
};

}  // namespace App::Weapons
