/*
 * Carries requests to the platform and their results back to the caller. A request method stores
 * its callback, and Send passes the payload on under the vendor base plus the event. HandleMessage
 * takes the answer, refuses events the vendor does not have, reads the code and calls the callback
 * of that kind. Requests and answers are matched by event number alone, so a kind has at most one
 * stored callback.
 */
#include "game/publisher/VendorSDKComponent.h"

#include "engine/core/Log.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/PlatformMessage.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

namespace Kovra {

namespace {

// "iPararm1" as a result code; anything but an int32 counts as a failure.
int32_t ResultCode(const Engine::JsonValue& message, int32_t id) {
    Engine::JsonValue v = message["iPararm1"];
    if (v.IsInteger()) {
        const int64_t code = v.Int64();
        // Tested before the cast, so 3000000000 is logged and gives 0 rather than a wrapped
        // number.
        if (code >= std::numeric_limits<int32_t>::min() && code <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(code);
    }
    Engine::Log::Warning("Bridge message {} has no integer \"iPararm1\" ({}); counted as a failure.", id,
                         v.Exists() ? v.Dump() : std::string("missing"));
    return 0;
}

}  // namespace

bool VendorSDKComponent::Handles(int event) const {
    switch (event) {
        case EventADInit:
        case EventGameCenter:
        case EventVideo: return true;
        case EventLogin: return vendor.hasLogin;
        case EventInsterVideo: return vendor.hasInsterVideo;
        default: return false;
    }
}

void VendorSDKComponent::HandleMessage(int event, const Engine::JsonValue& message) {
    if (!Handles(event)) {
        Engine::Log::Error("PlatformMessage.{} No EventId:{}", PlatformMessage::ChannelName(vendor.channel), event);
        return;
    }
    const int32_t code = ResultCode(message, vendor.base + event);
    // The video callbacks are taken out before they run: one answer per request.
    ResultCallback call;
    switch (event) {
        // Called through a copy, so a callback that starts a new request may replace the stored
        // one while it runs.
        case EventADInit: call = ADInitCallback; break;
        case EventGameCenter: call = GameCenterCallback; break;
        // The member is emptied before the call, so a callback that asks for the next video can
        // store its own callback there and keep it.
        case EventVideo: call = std::exchange(ADVideoCallback, nullptr); break;
        case EventLogin: call = LoginCallback; break;
        case EventInsterVideo: call = std::exchange(ADInsterVideoCallback, nullptr); break;
        default: break;
    }
    // Empty when no request of this kind was made or its video was already answered; the message
    // then has no effect.
    if (call) call(code);
}

void VendorSDKComponent::Send(int event, std::string_view request, const std::optional<std::string>& payload) {
    // A missing payload is logged as empty text but passed on as missing.
    Engine::Log::Info("{} {} =>{}", vendor.word, request, payload ? *payload : std::string());
    CommonSDKComponent::SendGameMessageToPlatform(vendor.base + event, payload);
}

void VendorSDKComponent::ADInit(const std::optional<std::string>& payload, ResultCallback callback) {
    // Stored before sending, so an answer finds it however soon it comes; the other requests keep
    // this order too.
    ADInitCallback = std::move(callback);
    Send(EventADInit, "AD init", payload);
}

void VendorSDKComponent::GameCenterInit(const std::optional<std::string>& payload, ResultCallback callback) {
    GameCenterCallback = std::move(callback);
    Send(EventGameCenter, "GameCenter Init", payload);
}

void VendorSDKComponent::ADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
    ADVideoCallback = std::move(callback);
    Send(EventVideo, "video play ", payload);
}

void VendorSDKComponent::Login(const std::optional<std::string>& payload, ResultCallback callback) {
    LoginCallback = std::move(callback);
    Send(EventLogin, "Login", payload);
}

void VendorSDKComponent::ADInsterVideoPlay(const std::optional<std::string>& payload, ResultCallback callback) {
    ADInsterVideoCallback = std::move(callback);
    Send(EventInsterVideo, "inster video play ", payload);
}

void VendorSDKComponent::Common(int n) {
    // The word appears twice: n = 3 on base 100 logs "OPPO OPPOCommon =>3" and sends id 103.
    Engine::Log::Info("{} {}Common =>{}", vendor.word, vendor.word, n);
    CommonSDKComponent::SendGameMessageToPlatform(vendor.base + n, std::nullopt);
}

}  // namespace Kovra
