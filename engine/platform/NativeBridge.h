#pragma once
// The native bridge channel: the one narrow path between the game and the store SDKs of the device.
// The game sends numbered messages with an optional JSON payload and reads a JSON platform-info text;
// the device answers with JSON texts that are handed to a receiver on the main thread.
//
//   Engine::NativeBridgeHost::Of(world).Install(std::make_unique<MyBridge>());
//   Engine::NativeBridge& bridge = Engine::NativeBridgeHost::Of(world).Bridge();
//   bridge.SetReceiver([](std::string_view text) { queue.push_back(Parse(text)); });
//   bridge.SendMessage(205, std::string("{}"));
//
// Delivery: whatever arrived (from any thread, or from a desktop stand-in) is handed to the receiver in
// arrival order at the end of a frame (phase 7), so the game sees it in its next frame. Texts are
// untrusted: the receiver gets them as they came, and the bridge caps their length (MaxMessageBytes).
//
// Without a device (desktop, tests) the host holds a bridge with no activity: sends are skipped, the
// platform info is empty and nothing is ever delivered.
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class World;

class NativeBridge {
public:
    using Receiver = std::function<void(std::string_view text)>;

    // Texts longer than this are refused at delivery and counted as dropped.
    static constexpr size_t MaxMessageBytes = 16u * 1024u;

    virtual ~NativeBridge() = default;

    // True when there is a device activity to talk to.
    virtual bool HasActivity() const = 0;
    // Sends (id, payload or none) to the device; does nothing without an activity.
    virtual void SendMessage(int id, const std::optional<std::string>& json) = 0;
    // The device's platform-info JSON text; empty without an activity.
    virtual std::string GetInfo() = 0;
    // Main thread, once a frame (phase 7): hand what arrived to the receiver. `realSeconds` is the
    // unscaled real time since start, for stand-ins that answer after a delay.
    virtual void Pump(double realSeconds) = 0;

    // Main thread. The receiver may send while it is being called; a reply arrives at a later pump.
    void SetReceiver(Receiver r) { receiver = std::move(r); }
    bool HasReceiver() const { return static_cast<bool>(receiver); }

    // Counters since the bridge was made: texts handed to the receiver, texts refused before it
    // (too long, or no receiver).
    uint64_t Delivered() const { return delivered; }
    uint64_t Refused() const { return refused; }

protected:
    // Hands one text to the receiver (main thread), or refuses it.
    void Deliver(std::string_view text);

private:
    Receiver receiver;
    uint64_t delivered = 0;
    uint64_t refused = 0;
};

// A bridge with no device behind it (the default off-device).
class NullNativeBridge final : public NativeBridge {
public:
    bool HasActivity() const override { return false; }
    void SendMessage(int, const std::optional<std::string>&) override {}
    std::string GetInfo() override { return {}; }
    void Pump(double) override {}
};

// Holds a world's bridge and pumps it at the end of every frame.
class NativeBridgeHost : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Bridge;
    explicit NativeBridgeHost(World& world);
    static NativeBridgeHost& Of(World& world);

    // Replaces the bridge (the old one's receiver is lost; set it again). nullptr installs the null one.
    void Install(std::unique_ptr<NativeBridge> bridge);
    NativeBridge& Bridge() { return *bridge; }
    // Pumps at once; the frame loop does this in EndOfFrame.
    void Pump();
    void EndOfFrame() override { Pump(); }

private:
    World* world;
    std::unique_ptr<NativeBridge> bridge;
};

}  // namespace Engine
