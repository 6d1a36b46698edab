#pragma once
// The armour slider: the hero's current armour (0..1), every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Slider;
}

namespace App::Player {
class Armor;
}

namespace App::GUI::Player {

class PlayerArmorBar : public Engine::Component {
public:
    Engine::Handle<App::Player::Armor> armor;
    Engine::Handle<Engine::Slider> slider;

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace App::GUI::Player
