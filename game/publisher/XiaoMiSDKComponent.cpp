/*
 * Hands the base class one fixed vendor record; request handling itself is inherited.
 */
#include "game/publisher/XiaoMiSDKComponent.h"

#include "game/publisher/PlatformMessage.h"

namespace Kovra {

XiaoMiSDKComponent::XiaoMiSDKComponent()
    : VendorSDKComponent(Vendor{500, PlatformMessage::PLATFORM_XiaoMi, "XiaoMi", true, false}) {}

}  // namespace Kovra
