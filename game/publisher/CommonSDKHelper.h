#pragma once
// Receives the device's answers and hands them to the vendor components, once a frame, in arrival order.
//
// Receive (called by the bridge at the end of a frame, main thread) only checks and queues: a text that
// is not a JSON object, or arrives while MaxQueued messages wait, is dropped with a log line. The drain
// (OnFrame) reads "iMsgId": a message without an integer one is dropped with a log line; ids 100-599 go
// to the vendor of their hundred (event = id mod 100); any other id is dropped silently.
// Cost: one JSON parse per message; a frame drains at most what was queued before it began.
#include "engine/core/Component.h"
#include "engine/core/Json.h"

#include <cstdint>
#include <deque>
#include <string_view>

namespace Kovra {

class VendorSDKComponent;

class CommonSDKHelper : public Engine::Component {
public:
    static constexpr size_t MaxQueued = 256;

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    // The receive method the device addresses. Never throws.
    void Receive(std::string_view text);

    // The vendor component for an id, by range; nullptr outside 100-599 or when the vendor is not there.
    static VendorSDKComponent* VendorFor(int64_t id);

    std::deque<Engine::JsonDocument> msgQueue;

    // Since start (bridge/received, bridge/dropped): texts received, messages dropped for any reason.
    static inline uint64_t received = 0;
    static inline uint64_t dropped = 0;
    static void ResetCounters() { received = dropped = 0; }

private:
    void Route(const Engine::JsonDocument& message);
};

}  // namespace Kovra
