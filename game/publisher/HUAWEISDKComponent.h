#pragma once
// The HUAWEI store's bridge component: requests go out as ids 300 + event, results for events
// 1, 2, 5, 7, 8 come back through CommonSDKHelper (see VendorSDKComponent).
#include "game/publisher/VendorSDKComponent.h"

#include <utility>

namespace Kovra {

class HUAWEISDKComponent : public VendorSDKComponent {
public:
    HUAWEISDKComponent();

    void HUAWEIADInit(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInit(payload, std::move(callback));
    }
    void HUAWEIGameCenterInit(const std::optional<std::string>& payload, ResultCallback callback) {
        GameCenterInit(payload, std::move(callback));
    }
    void HUAWEIADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADVideoPlay(payload, std::move(callback));
    }
    void HUAWEILogin(const std::optional<std::string>& payload, ResultCallback callback) {
        Login(payload, std::move(callback));
    }
    void HUAWEIADInsterVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInsterVideoPlay(payload, std::move(callback));
    }
    void HUAWEICommon(int n) { Common(n); }

    // The login callback under its Huawei name.
    ResultCallback& HWLoginCallback = LoginCallback;
};

}  // namespace Kovra
