/*
 * Handles a device answer in two steps: the bridge's receiver parses and queues it, and the frame
 * step later takes it out and routes it to a vendor component. Vendor handlers therefore run from
 * OnFrame, not in the middle of the bridge's delivery. Every path that gives up on a message
 * raises the shared drop counter.
 */
#include "game/publisher/CommonSDKHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/HUAWEISDKComponent.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/OhayooSDKComponent.h"
#include "game/publisher/VIVOSDKComponent.h"
#include "game/publisher/VendorSDKComponent.h"
#include "game/publisher/XiaoMiSDKComponent.h"

namespace Kovra {

void CommonSDKHelper::OnCreate() {
    Engine::Handle<CommonSDKHelper> self(this);
    // The receiver holds a handle, not a raw pointer, so a text that arrives after the helper is
    // gone is counted as dropped instead of reaching a dead object.
    Engine::NativeBridgeHost::Of(GetWorld()).Bridge().SetReceiver([self](std::string_view text) {
        if (CommonSDKHelper* helper = self.Get()) helper->Receive(text);
        else ++dropped;
    });
}

void CommonSDKHelper::OnDestroy() {
    Engine::NativeBridge& bridge = Engine::NativeBridgeHost::Of(GetWorld()).Bridge();
    bridge.SetReceiver({});
}

void CommonSDKHelper::Receive(std::string_view text) {
    ++received;
    // Tested before parsing, so a flood costs no JSON work: with 256 messages waiting, the next
    // one is refused.
    if (msgQueue.size() >= MaxQueued) {
        ++dropped;
        Engine::Log::Warning("Bridge message dropped: {} messages are already waiting.", msgQueue.size());
        return;
    }
    Engine::JsonDocument doc =
        Engine::JsonDocument::Parse(text, "bridge message", Engine::NativeBridge::MaxMessageBytes,
                                    /*quiet=*/true);
    if (!doc.Ok()) {
        ++dropped;
        Engine::Log::Warning("Bridge message dropped: not JSON ({}).", doc.Error());
        return;
    }
    if (!doc.Root().IsObject()) {
        ++dropped;
        Engine::Log::Warning("Bridge message dropped: not a JSON object.");
        return;
    }
    msgQueue.push_back(std::move(doc));
}

void CommonSDKHelper::OnFrame() {
    // Only what waited when the frame began; a callback's own sends are answered at a later pump.
    size_t n = msgQueue.size();
    // The count caps the pass; the empty check covers a callback that shrinks the public queue
    // meanwhile.
    while (n-- > 0 && !msgQueue.empty()) {
        // Moved out and popped before routing, so the document stays valid whatever a callback
        // does to the queue.
        Engine::JsonDocument message = std::move(msgQueue.front());
        msgQueue.pop_front();
        Route(message);
    }
}

VendorSDKComponent* CommonSDKHelper::VendorFor(int64_t id) {
    if (id >= 300 && id <= 399) return GameEntry::HUAWEISDK.Get();
    if (id >= 200 && id <= 299) return GameEntry::VIVOSDK.Get();
    if (id >= 100 && id <= 199) return GameEntry::OPPOSDK.Get();
    if (id >= 400 && id <= 499) return GameEntry::OhayooSDK.Get();
    if (id >= 500 && id <= 599) return GameEntry::XiaoMiSDK.Get();
    return nullptr;
}

void CommonSDKHelper::Route(const Engine::JsonDocument& message) {
    Engine::JsonValue id = message.Root()["iMsgId"];
    if (!id.IsInteger()) {
        ++dropped;
        if (id.Exists()) Engine::Log::Warning("Bridge message dropped: \"iMsgId\" is not an integer ({}).", id.Dump());
        else Engine::Log::Warning("Bridge message dropped: no \"iMsgId\".");
        return;
    }
    const int64_t msgId = id.Int64();
    if (msgId < 100 || msgId > 599) {
        ++dropped;  // not a vendor's message: ignored
        return;
    }
    // Every id from 100 to 599 has a range, so nullptr here means the vendor's handle is empty.
    VendorSDKComponent* vendor = VendorFor(msgId);
    if (!vendor) {
        ++dropped;
        Engine::Log::Warning("Bridge message {} dropped: its vendor component is not there.", msgId);
        return;
    }
    // Id 305 reaches the Huawei component as event 5. The remainder is 0 to 99, so the cast loses
    // nothing.
    vendor->HandleMessage(static_cast<int>(msgId % 100), message.Root());
}

}  // namespace Kovra
