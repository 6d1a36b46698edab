// Incoming bridge messages: every text the device sends goes through the bridge's delivery into the
// helper's receive and the next frame's routing, as in the game. The input is one message per line, all
// arriving before one frame. Whatever the texts, nothing throws; every text received is either dropped
// and counted (not a JSON object, the queue full, no integer "iMsgId", an id outside 100-599) or reaches
// its vendor, and the stored callbacks are called exactly as the message table says: a handled event
// calls its own callback once with "iPararm1" (0 when that is not an int32), a video answer settles its
// request once, and an event the vendor does not handle calls nothing.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/CommonSDKHelper.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/HUAWEISDKComponent.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/OhayooSDKComponent.h"
#include "game/publisher/VIVOSDKComponent.h"
#include "game/publisher/VendorSDKComponent.h"
#include "game/publisher/XiaoMiSDKComponent.h"

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Kovra::VendorSDKComponent;

// A device that sends what the fuzzer gives it, all at the next pump.
class FuzzBridge final : public Engine::NativeBridge {
public:
    bool HasActivity() const override { return true; }
    void SendMessage(int, const std::optional<std::string>&) override {}
    std::string GetInfo() override { return {}; }
    void Pump(double) override {
        while (!arrived.empty()) {
            const std::string text = std::move(arrived.front());
            arrived.pop_front();
            Deliver(text);
        }
    }
    std::deque<std::string> arrived;
};

struct Vendor {
    int base;
    std::array<bool, 100> handles{};
};

// The message table, written out here rather than asked of the components.
std::array<Vendor, 5> Table() {
    std::array<Vendor, 5> t{Vendor{100}, Vendor{200}, Vendor{300}, Vendor{400}, Vendor{500}};
    for (int e : {1, 2, 5, 8}) t[0].handles[e] = t[1].handles[e] = true;  // OPPO, vivo
    for (int e : {1, 2, 5, 7, 8}) t[2].handles[e] = true;                 // Huawei
    for (int e : {1, 2, 5, 7}) t[3].handles[e] = t[4].handles[e] = true;  // Ohayoo, Xiaomi
    return t;
}

VendorSDKComponent* VendorAt(int base) {
    switch (base) {
        case 100: return Kovra::GameEntry::OPPOSDK.Get();
        case 200: return Kovra::GameEntry::VIVOSDK.Get();
        case 300: return Kovra::GameEntry::HUAWEISDK.Get();
        case 400: return Kovra::GameEntry::OhayooSDK.Get();
        case 500: return Kovra::GameEntry::XiaoMiSDK.Get();
        default: return nullptr;
    }
}

struct Game {
    std::unique_ptr<Engine::World> world;
    FuzzBridge* bridge = nullptr;
};

Game& TheGame() {
    static Game game = [] {
        Game g;
        g.world = std::make_unique<Engine::World>(1);
        g.world->MakeCurrent();
        auto owned = std::make_unique<FuzzBridge>();
        g.bridge = owned.get();
        Engine::NativeBridgeHost::Of(*g.world).Install(std::move(owned));
        Kovra::GameEntry::Build(*g.world);
        g.world->FlushCreations();
        g.world->Tick(0.02f);  // the entry's first run
        return g;
    }();
    return game;
}

using Call = std::tuple<int, int, int32_t>;  // (vendor base, event, code)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    Game& game = TheGame();
    static const std::array<Vendor, 5> table = Table();

    // Every vendor's callbacks armed afresh, recording what they are called with.
    std::vector<Call> calls;
    for (const Vendor& v : table) {
        VendorSDKComponent* c = VendorAt(v.base);
        FUZZ_CHECK(c != nullptr);
        auto rec = [&calls, base = v.base](int event) {
            return [&calls, base, event](int32_t code) { calls.emplace_back(base, event, code); };
        };
        c->ADInitCallback = rec(VendorSDKComponent::EventADInit);
        c->GameCenterCallback = rec(VendorSDKComponent::EventGameCenter);
        c->ADVideoCallback = rec(VendorSDKComponent::EventVideo);
        c->LoginCallback = rec(VendorSDKComponent::EventLogin);
        c->ADInsterVideoCallback = rec(VendorSDKComponent::EventInsterVideo);
    }

    // What should happen, worked out message by message.
    std::vector<Call> expected;
    uint64_t expectDelivered = 0, expectRefused = 0, expectDropped = 0;
    size_t queued = 0;
    std::array<std::array<bool, 2>, 5> videoArmed{};  // (video, inster video) per vendor
    for (auto& a : videoArmed) a = {true, true};
    std::vector<Engine::JsonDocument> accepted;

    const std::string_view input = Fuzz::Text(data, size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view text = input.substr(start, end - start);
        game.bridge->arrived.emplace_back(text);
        start = end + 1;
        if (text.size() > Engine::NativeBridge::MaxMessageBytes) {
            ++expectRefused;
            continue;
        }
        ++expectDelivered;
        if (queued >= Kovra::CommonSDKHelper::MaxQueued) {
            ++expectDropped;
            continue;
        }
        Engine::JsonDocument doc = Engine::JsonDocument::Parse(text, "expected", Engine::NativeBridge::MaxMessageBytes,
                                                               /*quiet=*/true);
        if (!doc.Ok() || !doc.Root().IsObject()) {
            ++expectDropped;
            continue;
        }
        ++queued;
        accepted.push_back(std::move(doc));
    }
    for (const Engine::JsonDocument& doc : accepted) {
        const Engine::JsonValue id = doc.Root()["iMsgId"];
        if (!id.IsInteger() || id.Int64() < 100 || id.Int64() > 599) {
            ++expectDropped;
            continue;
        }
        const int64_t msgId = id.Int64();
        const size_t vendor = static_cast<size_t>(msgId / 100 - 1);
        const int event = static_cast<int>(msgId % 100);
        if (!table[vendor].handles[static_cast<size_t>(event)]) continue;
        const Engine::JsonValue p = doc.Root()["iPararm1"];
        int32_t code = 0;
        if (p.IsInteger() && p.Int64() >= std::numeric_limits<int32_t>::min() &&
            p.Int64() <= std::numeric_limits<int32_t>::max())
            code = static_cast<int32_t>(p.Int64());
        if (event == VendorSDKComponent::EventVideo || event == VendorSDKComponent::EventInsterVideo) {
            bool& armed = videoArmed[vendor][event == VendorSDKComponent::EventVideo ? 0 : 1];
            if (!armed) continue;
            armed = false;
        }
        expected.emplace_back(table[vendor].base, event, code);
    }

    // The game's way: delivered at the end of a frame, routed in the next.
    const uint64_t received0 = Kovra::CommonSDKHelper::received;
    const uint64_t dropped0 = Kovra::CommonSDKHelper::dropped;
    const uint64_t delivered0 = game.bridge->Delivered();
    const uint64_t refused0 = game.bridge->Refused();
    try {
        Engine::NativeBridgeHost::Of(*game.world).Pump();
        game.world->Tick(0.02f);
    } catch (...) {
        Fuzz::Fail("a bridge message threw", __FILE__, __LINE__);
    }

    FUZZ_CHECK(game.bridge->arrived.empty());
    FUZZ_CHECK(game.bridge->Delivered() - delivered0 == expectDelivered);
    FUZZ_CHECK(game.bridge->Refused() - refused0 == expectRefused);
    FUZZ_CHECK(Kovra::CommonSDKHelper::received - received0 == expectDelivered);
    FUZZ_CHECK(Kovra::CommonSDKHelper::dropped - dropped0 == expectDropped);
    FUZZ_CHECK(calls == expected);
    if (auto* helper = game.world->FindObjectOfType<Kovra::CommonSDKHelper>()) FUZZ_CHECK(helper->msgQueue.empty());
    for (const Vendor& v : table) {
        VendorSDKComponent* c = VendorAt(v.base);
        c->ADInitCallback = c->GameCenterCallback = c->ADVideoCallback = c->LoginCallback = c->ADInsterVideoCallback =
            nullptr;
    }
    return 0;
}
