#pragma once
// The HUD's health bar: binds itself to the hero's Health (the object tagged "Player") when first run.
#include "game/core/HealthBar.h"

namespace App::Player {

class PlayerHealthBar : public App::Util::HealthBar {
public:
    void OnStart() override;
};

}  // namespace App::Player
