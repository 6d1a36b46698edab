#pragma once
// The game's end of the native bridge: the only two calls into the device (send a numbered message,
// read the platform info), and the hidden helper object that receives the device's answers.
//
// At creation it makes the helper object (once per process: hidden, kept across scene loads) with its
// CommonSDKHelper, and looks up the device activity of the world's bridge (Engine::NativeBridgeHost).
// Off-device there is no activity: sends are skipped and the platform info is empty.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kovra {

class CommonSDKHelper;

class CommonSDKComponent : public Engine::Component {
public:
    static constexpr const char* HelperObjectName = "CommonSDKHelper";

    void OnCreate() override;

    // Without an activity does nothing; otherwise logs the id and sends. Main thread.
    static void SendGameMessageToPlatform(int32_t id, const std::optional<std::string>& json);
    // The device's platform-info text; without an activity logs "不存在安卓对象" and answers "".
    static std::string GetPlatformInfo();

    // Messages sent to the device since start (bridge/sent).
    static inline uint64_t sent = 0;
    static void ResetCounters() { sent = 0; }

    Engine::Handle<Engine::GameObject> m_PlatformObject;
    bool m_GameHelperJavaClass = false;  // an activity was found
    Engine::Handle<CommonSDKHelper> m_CommonSDKHelper;

private:
    static inline Engine::Handle<Engine::GameObject> helperObject;  // process-wide, hidden
};

}  // namespace Kovra
