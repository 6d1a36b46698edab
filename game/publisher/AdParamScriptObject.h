#pragma once
// The ad-parameter data asset: switches, limits and the parameter sets of the store builds. A JSON file
// under assets/publisher/ named after the asset ("广告参数SO" is assets/publisher/广告参数SO.json):
//
//   { "BlackWhiteOpen": true, "HasTreasure": true, "LimitLocationOpen": false, "LimitWorkingTimeOpen": false,
//     "limitTime": {"year": 2024, "month": 1, "day": 1, "hour": 0, "minute": 0, "second": 0},
//     "limitTime_treasure": { ... },
//     "limitStrategy": {"start": {"hour": 7, "minute": 0}, "end": {"hour": 19, "minute": 0}},
//     "adParams": [ {"adName": "...", "platform": "vivoApk", "appID": "...",
//                    "startAllData": {"YSCompany": "...", "company": "...", "accession": "...", "age": 12},
//                    "BannerIDS": ["..."], "NativeIDS": ["..."], "RewardVideoIDS": ["..."]} ] }
//
// Every key is optional and falls back to the default below. A value of the wrong type or out of range is
// logged with the file and its path and the default is kept; an empty "adParams" gets one default set.
#include "game/publisher/AdParam.h"
#include "game/publisher/SerializableDateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class JsonDocument;
}

namespace Kovra::ADParam {

struct AdParamScriptObject {
    static constexpr std::string_view DefaultName = "广告参数SO";
    static constexpr size_t MaxFileBytes = 256 * 1024;

    bool BlackWhiteOpen = true;
    bool HasTreasure = true;
    bool LimitLocationOpen = false;
    bool LimitWorkingTimeOpen = false;
    SerializableDateTime limitTime;
    SerializableDateTime limitTime_treasure;
    LimitStrategy limitStrategy;
    std::vector<AdParam> adParams{AdParam{}};

    // nullopt when the file is missing or is not a JSON object (logged by the reader).
    static std::optional<AdParamScriptObject> Load(std::string_view assetName = DefaultName);
    static std::optional<AdParamScriptObject> Parse(std::string_view text, const std::string& sourceName);
    static std::optional<AdParamScriptObject> FromDocument(const Engine::JsonDocument& doc);
    // The asset's path under the assets folder.
    static std::string AssetFile(std::string_view assetName);
    // Errors reported while reading the last loaded or parsed asset.
    int readErrors = 0;
};

}  // namespace Kovra::ADParam
