#pragma once
// The gun indicator of the game panel, rewritten each frame: "脚" bare-handed, "{name} {ammo}/{reserve}"
// with a gun, "{name} {ammo}%/{reserve}" for the flamethrower.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {
class Label;
}

namespace App::Player {
class ShotController;
}

namespace App::GUI::Player {

class PlayerGunBar : public Engine::Component {
public:
    Engine::Handle<Engine::Label> label;
    Engine::Handle<App::Player::ShotController> shotController;  // the hero's; looked up when unset

    void OnCreate() override;
    void OnFrame() override;
    // What the label shows for the controller (bare hands for none).
    static std::string TextFor(const App::Player::ShotController* controller);
};

}  // namespace App::GUI::Player
