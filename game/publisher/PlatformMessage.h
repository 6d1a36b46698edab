#pragma once
// What the device's store build told us at start: the channel, the server kind and the consent texts,
// and the channel's entry of the remote switch file. Class-wide, one copy per process, main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace Kovra {

class PlatformMessage {
public:
    static constexpr int32_t PLATFORM_EDITOR = 0;  // no store (desktop)
    static constexpr int32_t PLATFORM_OPPO = 1;
    static constexpr int32_t PLATFORM_VIVO = 2;
    static constexpr int32_t PLATFORM_HUAWEI = 3;
    static constexpr int32_t PLATFORM_Ohayoo = 4;
    static constexpr int32_t PLATFORM_XiaoMi = 5;
    static constexpr std::string_view SERVER_DEV = "dev_server";
    static constexpr std::string_view SERVER_PUBLIC = "public_server";
    static constexpr int32_t PROTOCOL_TEXTONE = 1;
    static constexpr int32_t PROTOCOL_TEXTTWO = 2;
    static constexpr std::string_view SCENE_STARE = "Start";
    static constexpr std::string_view SCENE_GAME = "Game";
    // Key of the switch file's address in the deployment settings (the address itself is never built in).
    static constexpr std::string_view url = "switchFile";

    // Platform-info texts longer than this are refused.
    static constexpr size_t MaxInfoBytes = 4096;

    static inline std::string mServertype;
    static inline int32_t mChannel = PLATFORM_EDITOR;
    static inline std::string mCompany;
    static inline std::string mQQ;
    static inline bool mNetSwitch = false;

    // Reads the platform-info JSON into the fields above. Empty text changes nothing (off-device). A text
    // that is too long, not JSON or not an object is logged and changes nothing; a key of the wrong type
    // is logged and skipped; a channel outside 0..5 is logged and leaves the channel at 0. Never throws.
    static bool ParseInfo(std::string_view text);

    // Reads the switch file's body into mNetSwitch: "oppo" on channel 1, "vivo" on 2, "hw" on every other
    // channel. Anything but a JSON object with a boolean there leaves mNetSwitch false (logged).
    static bool ParseSwitchFile(std::string_view body);

    // Back to the values before any start-up (tests, a new session).
    static void Reset();

    // "PLATFORM_OPPO" ... for the routing error lines; "PLATFORM_EDITOR" for 0 and unknown values.
    static std::string_view ChannelName(int32_t channel);
};

}  // namespace Kovra
