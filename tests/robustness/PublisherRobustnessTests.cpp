// The publisher layer's untrusted inputs under damage: bridge messages, the platform info, the switch
// file, the store peer's file, the ad-parameter asset and the location answer. Nothing throws, every
// message is either handled or counted as dropped, and what is accepted is in range.
#include "Mutator.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/ADSDK.h"
#include "game/publisher/AdParamScriptObject.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/CommonSDKHelper.h"
#include "game/publisher/DesktopStorePeer.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/PlatformMessage.h"
#include "game/publisher/VIVOSDKComponent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kovra::CommonSDKHelper;
using Kovra::PlatformMessage;

// The layer keeps its state and counters in class statics that outlive a test, so a test that
// compares totals clears them before it starts and again when it ends.
void ResetLayer() {
    Kovra::ADParam::ADSDK::ResetClassState();
    PlatformMessage::Reset();
    Kovra::CommonSDKComponent::ResetCounters();
    CommonSDKHelper::ResetCounters();
}

}  // namespace

TEST(PublisherRobustness, DamagedBridgeMessagesAreHandledOrCountedAsDropped) {
    ResetLayer();
    Engine::LogCapture log;
    auto world = std::make_unique<Engine::World>(1);
    world->MakeCurrent();
    auto owned = std::make_unique<Kovra::DesktopStorePeer>();
    // Taken before ownership moves into the host, because the loop below still injects through it.
    Kovra::DesktopStorePeer* peer = owned.get();
    Engine::NativeBridgeHost::Of(*world).Install(std::move(owned));
    Kovra::GameEntry::Build(*world);
    world->FlushCreations();
    world->Tick(0.02f);

    int handled = 0;
    // One counter serves three callbacks on both vendor components, so the upper bound checked
    // below relies on a message not firing several of them.
    auto count = [&handled](int32_t) { ++handled; };
    for (Kovra::VendorSDKComponent* v :
         std::vector<Kovra::VendorSDKComponent*>{Kovra::GameEntry::VIVOSDK.Get(), Kovra::GameEntry::OPPOSDK.Get()}) {
        ASSERT_NE(v, nullptr);
        v->ADInitCallback = count;
        v->GameCenterCallback = count;
        v->LoginCallback = count;
    }
    const std::vector<std::string> cases =
        Robust::MutatedCases(R"({"iMsgId": 201, "iPararm1": 1, "extra": ["x", 2.5, {"y": null}]})", 0xB41D, 150, 1500);
    for (size_t n = 0; n < cases.size(); ++n) {
        peer->InjectText(cases[n]);
        // Messages pile up and are delivered fifty at a time, after indexes 49, 99 and so on, so a
        // pump meets a queue of mixed damage rather than a single text.
        if (n % 50 == 49) {
            ASSERT_NO_THROW(Engine::NativeBridgeHost::Of(*world).Pump());
            ASSERT_NO_THROW(world->Tick(0.02f));
        }
    }
    // Delivers what the last full batch left over: 120 cases would leave 20 waiting, and the exact
    // total below would come up short.
    Engine::NativeBridgeHost::Of(*world).Pump();
    world->Tick(0.02f);
    const Engine::NativeBridge& bridge = Engine::NativeBridgeHost::Of(*world).Bridge();
    // The bridge refuses a text or the helper receives it; equality shows that none was lost or
    // counted twice.
    EXPECT_EQ(CommonSDKHelper::received + bridge.Refused(), cases.size());
    // Each received text is dropped, handled by a callback, or reached a vendor event without one
    // (logged as an unknown event or left without a stored callback).
    EXPECT_LE(CommonSDKHelper::dropped + static_cast<uint64_t>(handled), CommonSDKHelper::received);
    // These two keep the bound above from holding trivially: the mutations must yield both
    // messages that are dropped and messages that still reach a callback.
    EXPECT_GT(CommonSDKHelper::dropped, 0u);
    EXPECT_GT(handled, 0);
    // Destroyed while the counter that the stored callbacks refer to is still alive, and before
    // the reset, so that statics touched during teardown are cleared too.
    world.reset();
    ResetLayer();
}

TEST(PublisherRobustness, DamagedPlatformInfoAndSwitchFilesLeaveValuesInRange) {
    Engine::LogCapture log;
    const std::vector<std::string> infos = Robust::MutatedCases(
        R"({"mServertype": "public_server", "mChannel": 2, "mCompany": "公司", "mQQ": "123"})", 0x1F0, 150, 1000);
    for (const std::string& text : infos) {
        // Each text starts from the reset state, so a bad channel can't be a leftover from an
        // earlier case.
        PlatformMessage::Reset();
        ASSERT_NO_THROW(PlatformMessage::ParseInfo(text));
        // Checked whether or not the text parsed: if damage turns the sample's 2 into 9, the 9
        // must not end up stored.
        EXPECT_GE(PlatformMessage::mChannel, 0);
        EXPECT_LE(PlatformMessage::mChannel, 5);
    }
    const std::vector<std::string> switches =
        Robust::MutatedCases(R"({"oppo": true, "vivo": false, "hw": true})", 0x5A17, 150, 1000);
    for (const std::string& text : switches) {
        // Pinned for each case, since the loop above leaves whatever channel its last text
        // produced.
        PlatformMessage::mChannel = 2;
        ASSERT_NO_THROW(PlatformMessage::ParseSwitchFile(text));
    }
    PlatformMessage::Reset();
}

TEST(PublisherRobustness, DamagedPeerFilesAndAdParametersGiveValuesInRange) {
    Engine::LogCapture log;
    // The answers differ in shape on purpose: a list, an object with raw text and an object with
    // another id. The broken "{x" sits inside a string, so the undamaged sample is still valid
    // JSON.
    const char* peerSample = R"({"activity": true, "info": {"mChannel": 3},
        "defaultAnswer": {"code": 1, "delay": 0.5},
        "answers": {"205": [{"code": 1, "delay": 2, "copies": 2}], "301": {"raw": "{x"}, "303": {"id": 999}},
        "unsolicited": [{"at": 1.0, "id": 250, "code": 1}]})";
    for (const std::string& text : Robust::MutatedCases(peerSample, 0x9EE5, 150, 1000)) {
        std::optional<Kovra::DesktopStorePeer::Scenario> s;
        ASSERT_NO_THROW(s = Kovra::DesktopStorePeer::ParseScenario(text, "peer"));
        // Refusing the whole text is a fair outcome; the ranges bind only what was accepted.
        if (!s) continue;
        // A NaN delay fails too, because its comparisons are false.
        auto inRange = [](const Kovra::DesktopStorePeer::Reply& r) {
            return r.delay >= 0.0f && r.delay <= 3600.0f && r.copies >= 0 && r.copies <= 100;
        };
        for (const auto& r : s->defaultAnswer) EXPECT_TRUE(inRange(r));
        for (const auto& [id, replies] : s->answers)
            for (const auto& r : replies) EXPECT_TRUE(inRange(r));
        for (const auto& u : s->unsolicited) EXPECT_TRUE(u.at >= 0.0f && u.at <= 3600.0f);
    }

    std::ifstream in(Engine::AssetPath(Kovra::ADParam::AdParamScriptObject::AssetFile("广告参数SO")), std::ios::binary);
    const std::string asset{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A missing asset reads as an empty string, which would leave nothing meaningful to mutate.
    ASSERT_FALSE(asset.empty());
    for (const std::string& text : Robust::MutatedCases(asset, 0xAD5, 150, 1000)) {
        std::optional<Kovra::ADParam::AdParamScriptObject> so;
        ASSERT_NO_THROW(so = Kovra::ADParam::AdParamScriptObject::Parse(text, "params"));
        if (!so) continue;
        ASSERT_FALSE(so->adParams.empty());
        for (const auto* t : {&so->limitTime, &so->limitTime_treasure}) {
            // Each field is checked by itself, so 31 February would pass.
            EXPECT_TRUE(t->month >= 1 && t->month <= 12 && t->day >= 1 && t->day <= 31);
            EXPECT_TRUE(t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59);
        }
        EXPECT_TRUE(so->limitStrategy.start.hour >= 0 && so->limitStrategy.start.hour <= 23);
        EXPECT_TRUE(so->limitStrategy.end.minute >= 0 && so->limitStrategy.end.minute <= 59);
    }
}

TEST(PublisherRobustness, DamagedLocationAnswersFailClosedOrNameACity) {
    Engine::LogCapture log;
    for (const std::string& body : Robust::MutatedCases("ip 1.2.3.4 广东省深圳市 电信", 0x10C, 200, 1000)) {
        // Both flags are cleared so that whatever is set afterwards comes from this answer alone.
        Kovra::ADParam::ADSDK::isAdInit = false;
        Kovra::ADParam::ADSDK::isLimitLocation = false;
        Engine::HttpResponse r;
        // The request itself always succeeds here; only the body is damaged.
        r.outcome = Engine::HttpOutcome::Success;
        r.body = body;
        ASSERT_NO_THROW(Kovra::ADParam::ADSDK::OnLocationAnswer(r));
        // A blocked city is only ever named by a well-formed answer that contains it.
        if (Kovra::ADParam::ADSDK::isLimitLocation) {
            EXPECT_TRUE(Kovra::ADParam::ADSDK::isAdInit);
        }
    }
    Kovra::ADParam::ADSDK::ResetClassState();
}
