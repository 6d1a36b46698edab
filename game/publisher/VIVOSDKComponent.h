#pragma once
// The VIVO store's bridge component: requests go out as ids 200 + event, results for events
// 1, 2, 5, 8 come back through CommonSDKHelper (see VendorSDKComponent).
#include "game/publisher/VendorSDKComponent.h"

#include <utility>

namespace Kovra {

class VIVOSDKComponent : public VendorSDKComponent {
public:
    VIVOSDKComponent();

    void VIVOADInit(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInit(payload, std::move(callback));
    }
    void VIVOGameCenterInit(const std::optional<std::string>& payload, ResultCallback callback) {
        GameCenterInit(payload, std::move(callback));
    }
    void VIVOADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADVideoPlay(payload, std::move(callback));
    }
    void VIVOADInsterVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInsterVideoPlay(payload, std::move(callback));
    }
    void VIVOCommon(int n) { Common(n); }
};

}  // namespace Kovra
