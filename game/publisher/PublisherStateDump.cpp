/*
 * Adds two groups to the state dump, ads and bridge, each as a callback that reads the current
 * values when a dump is taken. Nothing is stored here: the values come from the static members of
 * the ad and bridge classes, from PlatformMessage, and from the live ADSDK and the world's bridge.
 * Registration itself reads none of them.
 */
#include "game/publisher/PublisherStateDump.h"

#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/ADSDK.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/CommonSDKHelper.h"
#include "game/publisher/PlatformMessage.h"

namespace Kovra {

void RegisterPublisherStateDump() {
    Engine::RegisterStateDump("ads", [](Engine::World&, Engine::StateDumpSink& out) {
        using ADParam::ADSDK;
        // May be null; isNative is then written as false, while the other values are static and
        // need no instance.
        const ADSDK* sdk = ADSDK::Instance.Get();
        out.Set("ads/channel", PlatformMessage::mChannel);
        out.Set("ads/isNative", sdk ? sdk->isNative : false);
        out.Set("ads/isMiniGame", ADSDK::isMiniGame);
        out.Set("ads/lastBlockReason", ADSDK::lastBlockReason);
        out.Set("ads/bannerRequests", static_cast<double>(ADSDK::bannerRequests));
        out.Set("ads/nativeRequests", static_cast<double>(ADSDK::nativeRequests));
        out.Set("ads/videoRequests", static_cast<double>(ADSDK::videoRequests));
        out.Set("ads/lastBannerAt", ADSDK::lastBannerAt);
        out.Set("ads/lastNativeAt", ADSDK::lastNativeAt);
        out.Set("ads/coinsRewarded", static_cast<double>(ADSDK::coinsRewarded));
    });
    Engine::RegisterStateDump("bridge", [](Engine::World& world, Engine::StateDumpSink& out) {
        const Engine::NativeBridge& bridge = Engine::NativeBridgeHost::Of(world).Bridge();
        out.Set("bridge/sent", static_cast<double>(CommonSDKComponent::sent));
        out.Set("bridge/received", static_cast<double>(CommonSDKHelper::received));
        // Messages the helper dropped and those the bridge refused become one figure: 3 and 2 give
        // 5.
        out.Set("bridge/dropped", static_cast<double>(CommonSDKHelper::dropped + bridge.Refused()));
    });
}

}  // namespace Kovra
