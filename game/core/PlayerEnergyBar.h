#pragma once
// The HUD's energy bar: binds itself to the hero's EnergyScript (the object tagged "Player") when first run.
#include "game/core/EnergyBar.h"

namespace App::Player {

class PlayerEnergyBar : public App::Util::EnergyBar {
public:
    void OnStart() override;
};

}  // namespace App::Player
