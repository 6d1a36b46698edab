/*
 * Turns the configuration JSON into a validated asset, shared through AssetCache. Bad values are
 * reported and corrected rather than rejected, so a parsed file yields a usable object.
 */
#include "game/economy/GameConfigAsset.h"

#include "game/economy/AssetCache.h"

#include <string>

namespace App {

std::shared_ptr<const GameConfigAsset> GameConfigAsset::FromJson(const Engine::JsonValue& root) {
    auto asset = std::make_shared<GameConfigAsset>();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return asset;
    }
    if (Engine::JsonValue t = root["title"]; t.Exists()) {
        std::string name;
        if (t.Read(name)) {
            // An unknown name leaves the title Unspecified.
            if (auto title = ParseGameTitle(name)) asset->title = *title;
            else t.ReportError("unknown game title '" + name + "'");
        }
    }
    asset->killMoneyPercentage = root["killMoneyPercentage"].Int(0);
    if (asset->killMoneyPercentage < 0 || asset->killMoneyPercentage > 100) {
        root["killMoneyPercentage"].ReportError("expected a percentage in 0..100");
        // Clamps to the nearer bound: -5 becomes 0 and 120 becomes 100.
        asset->killMoneyPercentage = asset->killMoneyPercentage < 0 ? 0 : 100;
    }
    asset->minKillMoney = root["minKillMoney"].Int(0);
    // A missing maximum takes the minimum, so a file with only minKillMoney 50 gives the fixed
    // range 50..50.
    asset->maxKillMoney = root["maxKillMoney"].Int(asset->minKillMoney);
    if (asset->minKillMoney < 0) {
        root["minKillMoney"].ReportError("expected a non-negative amount");
        asset->minKillMoney = 0;
    }
    // Must follow the correction of the minimum: with -5 and -3, the minimum becomes 0 first and
    // the maximum is then raised to 0.
    if (asset->maxKillMoney < asset->minKillMoney) {
        root["maxKillMoney"].ReportError("expected an amount not below minKillMoney");
        asset->maxKillMoney = asset->minKillMoney;
    }
    return asset;
}

std::shared_ptr<const GameConfigAsset> GameConfigAsset::Load(std::string_view relativePath) {
    return AssetCache<GameConfigAsset>::Load(relativePath);
}

}  // namespace App
