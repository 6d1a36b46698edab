/*
 * Hands incoming native messages to the receiver, counting those delivered and refused, and lets a
 * host own the bridge that is pumped with the world's real time.
 */
#include "engine/platform/NativeBridge.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

void NativeBridge::Deliver(std::string_view text) {
    if (text.size() > MaxMessageBytes) {
        ++refused;
        Log::Warning("Native bridge: a message of {} bytes is over the limit of {} and is dropped.", text.size(),
                     MaxMessageBytes);
        return;
    }
    // Messages are not kept for a later receiver.
    if (!receiver) {
        ++refused;
        return;
    }
    ++delivered;
    Receiver call = receiver;  // the receiver may replace itself while it runs
    call(text);
}

NativeBridgeHost::NativeBridgeHost(World& w) : world(&w), bridge(std::make_unique<NullNativeBridge>()) {}

NativeBridgeHost& NativeBridgeHost::Of(World& w) { return w.GetOrAddSystem<NativeBridgeHost>(w); }

void NativeBridgeHost::Install(std::unique_ptr<NativeBridge> b) {
    // A null argument puts the null bridge back, so Pump can use the pointer without a check.
    bridge = b ? std::move(b) : std::make_unique<NullNativeBridge>();
}

void NativeBridgeHost::Pump() { bridge->Pump(static_cast<double>(world->GetTime().RealTime())); }

}  // namespace Engine
