/*
 * Gives the shared vendor base its Huawei values; event 5 travels as 305.
 */
#include "game/publisher/HUAWEISDKComponent.h"

#include "game/publisher/PlatformMessage.h"

namespace Kovra {

HUAWEISDKComponent::HUAWEISDKComponent()
    : VendorSDKComponent(Vendor{300, PlatformMessage::PLATFORM_HUAWEI, "HUAWEI", true, true}) {}

}  // namespace Kovra
