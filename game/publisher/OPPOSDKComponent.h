#pragma once
// The OPPO store's bridge component: requests go out as ids 100 + event, results for events
// 1, 2, 5, 8 come back through CommonSDKHelper (see VendorSDKComponent).
#include "game/publisher/VendorSDKComponent.h"

#include <utility>

namespace Kovra {

class OPPOSDKComponent : public VendorSDKComponent {
public:
    OPPOSDKComponent();

    void OPPOADInit(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInit(payload, std::move(callback));
    }
    void OPPOGameCenterInit(const std::optional<std::string>& payload, ResultCallback callback) {
        GameCenterInit(payload, std::move(callback));
    }
    void OPPOADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADVideoPlay(payload, std::move(callback));
    }
    void OPPOADInsterVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInsterVideoPlay(payload, std::move(callback));
    }
    void OPPOCommon(int n) { Common(n); }
};

}  // namespace Kovra
