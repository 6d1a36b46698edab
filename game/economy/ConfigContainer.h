#pragma once
// Scene service holding the game configuration asset. Loads at creation, or at the first request if that
// comes earlier (the save system asks during its own creation).
#include "engine/core/Component.h"
#include "game/economy/GameConfigAsset.h"

#include <memory>
#include <string>

namespace App {

class ConfigContainer : public Engine::Component {
public:
    void OnCreate() override { GameConfig(); }

    // nullptr (logged once) when the asset is not set or failed to load.
    const GameConfigAsset* GameConfig();

    std::string gameConfigPath = "config/game_config.json";
    std::shared_ptr<const GameConfigAsset> gameConfig;

private:
    bool tried = false;
};

}  // namespace App
