#pragma once
// One store build's ad parameters: the placement ids at the ad network and the splash texts. Ids are
// build data from the ad-parameter asset, never code.
#include "game/publisher/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kovra::ADParam {

// Splash and consent texts of a build, and its age rating.
struct StartAllData {
    std::string YSCompany;  // company name inserted into the privacy text
    std::string company;    // rights-holder line
    std::string accession;  // registration line
    int32_t age = 12;       // age rating: 8, 12 or 16
};

struct AdParam {
    std::string adName;  // shown in the log
    Platform platform = Platform::vivoApk;
    std::string appID;
    StartAllData startAllData;
    std::vector<std::string> BannerIDS{std::string()};
    std::vector<std::string> NativeIDS{std::string()};
    std::vector<std::string> RewardVideoIDS{std::string()};
};

}  // namespace Kovra::ADParam
