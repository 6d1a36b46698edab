/*
 * Configures the shared vendor component for Ohayoo: login, but no interstitial video, so event 7
 * goes out as 407.
 */
#include "game/publisher/OhayooSDKComponent.h"

#include "game/publisher/PlatformMessage.h"

namespace Kovra {

OhayooSDKComponent::OhayooSDKComponent()
    : VendorSDKComponent(Vendor{400, PlatformMessage::PLATFORM_Ohayoo, "Ohayoo", true, false}) {}

}  // namespace Kovra
