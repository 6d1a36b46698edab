/*
 * Configures the shared vendor component for VIVO: no login, but interstitial video, so event 8
 * goes out as 208.
 */
#include "game/publisher/VIVOSDKComponent.h"

#include "game/publisher/PlatformMessage.h"

namespace Kovra {

VIVOSDKComponent::VIVOSDKComponent()
    : VendorSDKComponent(Vendor{200, PlatformMessage::PLATFORM_VIVO, "VIVO", false, true}) {}

}  // namespace Kovra
