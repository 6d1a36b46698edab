#pragma once
// The XiaoMi store's bridge component: requests go out as ids 500 + event, results for events
// 1, 2, 5, 7 come back through CommonSDKHelper (see VendorSDKComponent).
#include "game/publisher/VendorSDKComponent.h"

#include <utility>

namespace Kovra {

class XiaoMiSDKComponent : public VendorSDKComponent {
public:
    XiaoMiSDKComponent();

    void XiaoMiADInit(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInit(payload, std::move(callback));
    }
    void XiaoMiGameCenterInit(const std::optional<std::string>& payload, ResultCallback callback) {
        GameCenterInit(payload, std::move(callback));
    }
    void XiaoMiADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADVideoPlay(payload, std::move(callback));
    }
    void XiaoMiLogin(const std::optional<std::string>& payload, ResultCallback callback) {
        Login(payload, std::move(callback));
    }
    void XiaoMiCommon(int n) { Common(n); }
};

}  // namespace Kovra
