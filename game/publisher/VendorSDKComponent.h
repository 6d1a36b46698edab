#pragma once
// What the five store vendors' bridge components share: message ids (vendor base + event number), one
// stored result callback per request kind, the log lines and the handling of result messages.
//
// Result messages are routed here by CommonSDKHelper once a frame (main thread). A handled event calls
// the stored callback of its kind with "iPararm1"; a message without an integer "iPararm1" counts as a
// failure (code 0). The video callbacks (rewarded and interstitial) are one-shot: the first answer to a
// request settles it, so a repeated answer cannot pay a reward twice. The other callbacks stay stored.
//
// Callbacks must not hold raw pointers to scene objects: capture an Engine::Handle and check it.
#include "engine/core/Component.h"
#include "engine/core/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kovra {

class VendorSDKComponent : public Engine::Component {
public:
    using ResultCallback = std::function<void(int32_t code)>;

    // Event numbers of the requests with a result.
    static constexpr int EventADInit = 1;
    static constexpr int EventGameCenter = 2;
    static constexpr int EventVideo = 5;
    static constexpr int EventLogin = 7;
    static constexpr int EventInsterVideo = 8;

    struct Vendor {
        int32_t base;           // 100, 200, ...
        int32_t channel;        // PlatformMessage channel
        std::string_view word;  // "OPPO": the word that starts the log lines
        bool hasLogin;          // event 7
        bool hasInsterVideo;    // event 8
    };

    explicit VendorSDKComponent(const Vendor& kind) : vendor(kind) {}

    // Stored callbacks; a new request of a kind replaces the stored one.
    ResultCallback ADInitCallback;
    ResultCallback GameCenterCallback;
    ResultCallback ADVideoCallback;
    ResultCallback ADInsterVideoCallback;
    ResultCallback LoginCallback;  // HWLoginCallback on Huawei

    // A result message for this vendor; `event` is the id mod 100.
    void HandleMessage(int event, const Engine::JsonValue& message);

    int32_t Base() const { return vendor.base; }
    int32_t Channel() const { return vendor.channel; }
    std::string_view Word() const { return vendor.word; }
    bool Handles(int event) const;

protected:
    // Requests with a stored callback. `request` is the middle of the log line ("AD init", "video play ").
    void ADInit(const std::optional<std::string>& payload, ResultCallback callback);
    void GameCenterInit(const std::optional<std::string>& payload, ResultCallback callback);
    void ADVideoPlay(const std::optional<std::string>& payload, ResultCallback callback);
    void Login(const std::optional<std::string>& payload, ResultCallback callback);
    void ADInsterVideoPlay(const std::optional<std::string>& payload, ResultCallback callback);
    // Common event n: no payload, no callback.
    void Common(int n);

private:
    void Send(int event, std::string_view request, const std::optional<std::string>& payload);
    Vendor vendor;
};

}  // namespace Kovra
