#pragma once
// The bridge on an Android device (built only for Android; the desktop uses the store peer of the game's
// publisher layer instead).
//
// Contract with the publisher's Java layer:
// - Outgoing: the current activity (the one SDL runs in) has `void sendMessage(int id, String json)`; a
//   message without a payload passes null. The activity also has `String getInfo()`, answering the
//   platform-info JSON ({"mServertype", "mChannel", "mCompany", "mQQ"}).
// - Incoming: the Java class com.qorvex.minigame.MessageMaster declares
//       static native void nativeOnMessage(String json);
//   and calls it from whatever thread the store SDK answers on. The native side only copies the text
//   into a locked inbox (capped at MaxInbox texts; the oldest is kept, later ones are counted as
//   refused); the main thread takes the inbox at the end of each frame and delivers it in arrival order.
// - No Java exception escapes into the game: every call checks and clears a pending exception and logs it.
#include "engine/platform/NativeBridge.h"

#include <cstddef>

namespace Engine {

class AndroidNativeBridge final : public NativeBridge {
public:
    static constexpr size_t MaxInbox = 256;

    AndroidNativeBridge();  // looks up the current activity; none when it cannot be found (logged)
    ~AndroidNativeBridge() override;

    bool HasActivity() const override;
    void SendMessage(int id, const std::optional<std::string>& json) override;
    std::string GetInfo() override;
    void Pump(double realSeconds) override;

private:
    void* activity = nullptr;  // global JNI reference to the activity, or null
};

}  // namespace Engine
