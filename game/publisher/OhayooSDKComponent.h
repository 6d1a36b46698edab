#pragma once
// The Ohayoo store's bridge component: requests go out as ids 400 + event, results for events
// 1, 2, 5, 7 come back through CommonSDKHelper (see VendorSDKComponent).
#include "game/publisher/VendorSDKComponent.h"

#include <utility>

namespace Kovra {

class OhayooSDKComponent : public VendorSDKComponent {
public:
    OhayooSDKComponent();

    void OhayooADInit(const std::optional<std::string>& payload, ResultCallback callback) {
        ADInit(payload, std::move(callback));
    }
    void OhayooGameCenterInit(const std::optional<std::string>& payload, ResultCallback callback) {
        GameCenterInit(payload, std::move(callback));
    }
    void OhayooADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
        ADVideoPlay(payload, std::move(callback));
    }
    void OhayooLogin(const std::optional<std::string>& payload, ResultCallback callback) {
        Login(payload, std::move(callback));
    }
    void OhayooCommon(int n) { Common(n); }
};

}  // namespace Kovra
