#pragma once
// The game configuration asset (assets/config/game_config.json): the edition and the kill-money drop.
#include "engine/core/Json.h"
#include "game/economy/GameTitle.h"

#include <memory>
#include <string_view>

namespace App {

class GameConfigAsset {
public:
    // Reads and validates; every bad value is logged with the file and path and replaced by its default.
    static std::shared_ptr<const GameConfigAsset> FromJson(const Engine::JsonValue& root);
    // Loads an asset (relative to the asset root) once and shares it; nullptr (logged) when the file is
    // missing or not JSON.
    static std::shared_ptr<const GameConfigAsset> Load(std::string_view relativePath);

    GameTitle title = GameTitle::Unspecified;
    int killMoneyPercentage = 0;  // 0..100, chance that a killed armed pedestrian drops money
    int minKillMoney = 0;         // dollars
    int maxKillMoney = 0;         // dollars, inclusive, >= minKillMoney
};

}  // namespace App
