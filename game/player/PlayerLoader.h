#pragma once
#include "engine/core/Component.h"

namespace App::Player {

// Checks at the first run that the hero carries a weapon inventory.
class PlayerLoader : public Engine::Component {
public:
    void OnStart() override;
};

}  // namespace App::Player
