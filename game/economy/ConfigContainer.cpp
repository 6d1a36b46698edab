/*
 * Loads the configuration on first request; tried is set before the attempt, so a failure is
 * logged once and not retried, and a preset gameConfig skips loading.
 */
#include "game/economy/ConfigContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace App {

const GameConfigAsset* ConfigContainer::GameConfig() {
    if (!gameConfig && !tried) {
        tried = true;
        if (!gameConfigPath.empty()) gameConfig = GameConfigAsset::Load(gameConfigPath);
        if (!gameConfig) Engine::Log::Error("ConfigContainer on '{}' has no game configuration.", Owner().Name());
    }
    return gameConfig.get();
}

}  // namespace App
