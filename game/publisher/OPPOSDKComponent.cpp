/*
 * Configures the shared vendor component for OPPO: no login, but interstitial video, so event 8
 * goes out as 108.
 */
#include "game/publisher/OPPOSDKComponent.h"

#include "game/publisher/PlatformMessage.h"

namespace Kovra {

OPPOSDKComponent::OPPOSDKComponent()
    : VendorSDKComponent(Vendor{100, PlatformMessage::PLATFORM_OPPO, "OPPO", false, true}) {}

}  // namespace Kovra
