/*
 * Sends ad requests to the vendor component of the current channel. PlatformMessage::mChannel
 * alone picks the vendor, not ADSDK::platform, and the components are reached through handles in
 * GameEntry. A request is a number passed to the vendor's common method; videos also carry a
 * handler for the answer. When the vendor component is missing the request is dropped with a
 * warning, and on any other channel it is dropped without one.
 */
#include "game/publisher/Admanager.h"

#include "engine/core/Log.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/HUAWEISDKComponent.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/PlatformMessage.h"
#include "game/publisher/VIVOSDKComponent.h"
#include "game/publisher/XiaoMiSDKComponent.h"

#include <utility>

namespace Kovra::ADParam {

namespace {

// Gives nullptr when the handle is empty, so each caller tests the result before using it. The
// pointer is meant for immediate use, not for keeping.
template <class T>
T* Vendor(const Engine::Handle<T>& handle, const char* name) {
    T* vendor = handle.Get();
    if (!vendor) Engine::Log::Warning("Admanager: no {} component; the request is not sent.", name);
    return vendor;
}

}  // namespace

// The button is hidden first and shown again only on OPPO, the one channel on which moregame sends
// anything.
void Admanager::OnStart() {
    if (Engine::GameObject* btn = moreBtn.Get()) {
        btn->SetActive(false);
        if (PlatformMessage::mChannel == PlatformMessage::PLATFORM_OPPO) btn->SetActive(true);
    }
}

void Admanager::showBannerAD() {
    Engine::Log::Info("Admanager showBannerAD");
    switch (PlatformMessage::mChannel) {
        case PlatformMessage::PLATFORM_OPPO:
            // With top set, nothing is sent and no warning appears. Only the OPPO cases here and
            // in showNativeAD look at it.
            if (!top)
                if (auto* v = Vendor(GameEntry::OPPOSDK, "OPPOSDK")) v->OPPOCommon(3);
            break;
        case PlatformMessage::PLATFORM_VIVO:
            if (auto* v = Vendor(GameEntry::VIVOSDK, "VIVOSDK")) v->VIVOCommon(3);
            break;
        case PlatformMessage::PLATFORM_HUAWEI:
            if (auto* v = Vendor(GameEntry::HUAWEISDK, "HUAWEISDK")) v->HUAWEICommon(3);
            break;
        case PlatformMessage::PLATFORM_XiaoMi:
            if (auto* v = Vendor(GameEntry::XiaoMiSDK, "XiaoMiSDK")) v->XiaoMiCommon(3);
            break;
        default: break;
    }
}

void Admanager::showNativeAD() {
    Engine::Log::Info("Admanager showNativeAD");
    switch (PlatformMessage::mChannel) {
        case PlatformMessage::PLATFORM_OPPO:
            if (!top)
                if (auto* v = Vendor(GameEntry::OPPOSDK, "OPPOSDK")) v->OPPOCommon(4);
            break;
        case PlatformMessage::PLATFORM_VIVO:
            // VIVO takes 10 here where the other three take 4, so the cases cannot share one
            // number.
            if (auto* v = Vendor(GameEntry::VIVOSDK, "VIVOSDK")) v->VIVOCommon(10);
            break;
        case PlatformMessage::PLATFORM_HUAWEI:
            if (auto* v = Vendor(GameEntry::HUAWEISDK, "HUAWEISDK")) v->HUAWEICommon(4);
            break;
        case PlatformMessage::PLATFORM_XiaoMi:
            if (auto* v = Vendor(GameEntry::XiaoMiSDK, "XiaoMiSDK")) v->XiaoMiCommon(4);
            break;
        default: break;
    }
}

// Unlike the banner and native requests, this ignores top. If no vendor takes the handler, the
// callback is destroyed without being called, so the player gets no reward.
void Admanager::WatchVideo(std::function<void()> callback) {
    Engine::Log::Info("观看视频");
    // The handler holds only the caller's callback; the vendor drops it after the first answer.
    auto handler = [callback = std::move(callback)](int32_t code) {
        // Only code 1 earns the reward; any other answer ends here without telling the caller.
        if (code != 1) return;
        Engine::Log::Info("激励视频");
        if (callback) callback();
    };
    // Just one case runs, so the handler is moved at most once.
    switch (PlatformMessage::mChannel) {
        case PlatformMessage::PLATFORM_OPPO:
            if (auto* v = Vendor(GameEntry::OPPOSDK, "OPPOSDK")) v->OPPOADVideoPlay(std::string(), std::move(handler));
            break;
        case PlatformMessage::PLATFORM_VIVO:
            if (auto* v = Vendor(GameEntry::VIVOSDK, "VIVOSDK")) v->VIVOADVideoPlay(std::string(), std::move(handler));
            break;
        case PlatformMessage::PLATFORM_HUAWEI:
            if (auto* v = Vendor(GameEntry::HUAWEISDK, "HUAWEISDK"))
                v->HUAWEIADVideoPlay(std::string(), std::move(handler));
            break;
        case PlatformMessage::PLATFORM_XiaoMi:
            if (auto* v = Vendor(GameEntry::XiaoMiSDK, "XiaoMiSDK"))
                v->XiaoMiADVideoPlay(std::string(), std::move(handler));
            break;
        default: break;
    }
}

// Returns silently on other channels, matching the button that OnStart hides there.
void Admanager::moregame() {
    if (PlatformMessage::mChannel != PlatformMessage::PLATFORM_OPPO) return;
    if (auto* v = Vendor(GameEntry::OPPOSDK, "OPPOSDK")) v->OPPOCommon(12);
}

}  // namespace Kovra::ADParam
