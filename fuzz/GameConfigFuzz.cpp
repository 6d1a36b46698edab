// The game configuration: any document gives values in their ranges (bad ones logged and defaulted).
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "game/economy/GameConfigAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const Engine::JsonDocument doc = Engine::JsonDocument::Parse(Fuzz::Text(data, size), "game_config.json");
    const auto a = App::GameConfigAsset::FromJson(doc.Root());
    FUZZ_CHECK(a != nullptr);
    FUZZ_CHECK(a->killMoneyPercentage >= 0 && a->killMoneyPercentage <= 100);
    FUZZ_CHECK(a->minKillMoney >= 0 && a->maxKillMoney >= a->minKillMoney);
    return 0;
}
