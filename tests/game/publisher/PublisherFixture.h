#pragma once
// A world with the entry object (bridge and vendor components), the desktop store peer and, on request,
// the ad singleton, stepped by hand at 50 frames a second. Class-wide state is reset on both ends.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/ADSDK.h"
#include "game/publisher/Admanager.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/CommonSDKHelper.h"
#include "game/publisher/DesktopStorePeer.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/HUAWEISDKComponent.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/OhayooSDKComponent.h"
#include "game/publisher/PlatformMessage.h"
#include "game/publisher/VIVOSDKComponent.h"
#include "game/publisher/XiaoMiSDKComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace PublisherTest {

// 2026-12-23 is a Wednesday.
inline int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
    Engine::LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    Engine::Clock::Inject(0, 0);
    const int64_t s = Engine::Clock::LocalToUnix(t);
    Engine::Clock::Reset();
    return s;
}

inline void ResetPublisherState() {
    Kovra::ADParam::ADSDK::ResetClassState();
    Kovra::PlatformMessage::Reset();
    Kovra::CommonSDKComponent::ResetCounters();
    Kovra::CommonSDKHelper::ResetCounters();
}

class PublisherWorld : public ::testing::Test {
protected:
    static constexpr float Frame = 0.02f;

    void SetUp() override {
        ResetPublisherState();
        world = std::make_unique<Engine::World>(1);
        world->MakeCurrent();
        auto owned = std::make_unique<Kovra::DesktopStorePeer>(scenario);
        peer = owned.get();
        Engine::NativeBridgeHost::Of(*world).Install(std::move(owned));
        Kovra::GameEntry::Build(*world);
        world->FlushCreations();
        Engine::LogCapture quiet;
        Step();  // the entry's first run: platform info, switch fetch (no address here)
    }
    void TearDown() override {
        world.reset();
        Engine::Clock::Reset();
        ResetPublisherState();
    }

    // Installs a peer with another scenario (before the entry runs, or to replace answers later).
    void UsePeer(Kovra::DesktopStorePeer::Scenario s) {
        auto owned = std::make_unique<Kovra::DesktopStorePeer>(std::move(s));
        peer = owned.get();
        Engine::NativeBridgeHost::Of(*world).Install(std::move(owned));
        // The helper's receiver went with the old bridge.
        Engine::Handle<Kovra::CommonSDKHelper> helper(world->FindObjectOfType<Kovra::CommonSDKHelper>());
        Engine::NativeBridgeHost::Of(*world).Bridge().SetReceiver([helper](std::string_view text) {
            if (auto* h = helper.Get()) h->Receive(text);
        });
    }

    Kovra::ADParam::ADSDK& AddAdSdk(Kovra::ADParam::AdParamScriptObject so = DefaultParams()) {
        Engine::GameObject& o = world->CreateObject("ADSDK");
        auto& sdk = o.AddComponent<Kovra::ADParam::ADSDK>();
        sdk.adParamScriptObject = std::move(so);
        o.AddComponent<Kovra::ADParam::Admanager>();
        world->FlushCreations();
        return sdk;
    }

    // Ads allowed: every switch default, release dates long past.
    static Kovra::ADParam::AdParamScriptObject DefaultParams() {
        Kovra::ADParam::AdParamScriptObject so;
        so.limitTime = {2024, 1, 1, 0, 0, 0};
        so.limitTime_treasure = {2024, 1, 1, 0, 0, 0};
        so.adParams[0].adName = "test";
        so.adParams[0].BannerIDS = {"banner-a"};
        so.adParams[0].NativeIDS = {"native-a", "native-b"};
        so.adParams[0].RewardVideoIDS = {"video-a"};
        return so;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(Frame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }

    // Sends a text from the "device" now; the game sees it in the next frame.
    void FromDevice(const std::string& text) {
        peer->InjectText(text);
        Engine::NativeBridgeHost::Of(*world).Pump();
        Step();
    }

    int SentCount(int id) const {
        int n = 0;
        for (const auto& m : peer->Sent()) n += m.id == id ? 1 : 0;
        return n;
    }

    Kovra::DesktopStorePeer::Scenario scenario = Kovra::DesktopStorePeer::DefaultScenario();
    std::unique_ptr<Engine::World> world;
    Kovra::DesktopStorePeer* peer = nullptr;
};

}  // namespace PublisherTest
