// The ad singleton: its loops on game time, the requests per channel, rewarded videos and the duplicate.
#include "PublisherFixture.h"

#include "engine/core/StateDump.h"
#include "engine/platform/DeploymentSettings.h"
#include "game/publisher/PublisherStateDump.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Kovra::ADParam::ADSDK;
using Kovra::ADParam::NativeType;
using PublisherTest::PublisherWorld;

class AdScheduler : public PublisherWorld {
protected:
    void SetUp() override {
        PublisherWorld::SetUp();
        // The payer the game wires to the player's money.
        ADSDK::payCoins = [this](int32_t coins) {
            money += coins;
            return true;
        };
    }
    int money = 0;
};

// 200 s of game time with the default peer (vivo): banner (203) and native (210) asked at 0, 30, ... 180.
TEST_F(AdScheduler, BannerAndNativeLoopsAskEveryThirtySecondsOfGameTime) {
    Kovra::RegisterPublisherStateDump();
    AddAdSdk();
    std::vector<float> bannerTimes;
    uint64_t seen = 0;
    for (int frame = 0; frame < 10000; ++frame) {  // 200 s at 0.02 s
        Step();
        if (ADSDK::bannerRequests != seen) {
            seen = ADSDK::bannerRequests;
            bannerTimes.push_back(ADSDK::lastBannerAt);
        }
    }
    ASSERT_EQ(bannerTimes.size(), 7u);
    for (size_t i = 1; i < bannerTimes.size(); ++i) EXPECT_NEAR(bannerTimes[i] - bannerTimes[i - 1], 30.0f, 0.021f);
    EXPECT_EQ(ADSDK::nativeRequests, 7u);
    EXPECT_EQ(SentCount(203), 7);
    EXPECT_EQ(SentCount(210), 7);
    const std::string dump = Engine::WriteStateDump(*world);
    EXPECT_NE(dump.find("\"bannerRequests\": 7"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"nativeRequests\": 7"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"isMiniGame\": false"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"sent\": 14"), std::string::npos) << dump;
}

// The loops stand still while game time is stopped, and go on when it runs again.
TEST_F(AdScheduler, LoopsFreezeWhileTheGameIsPaused) {
    AddAdSdk();
    StepSeconds(10.0f);
    EXPECT_EQ(ADSDK::bannerRequests, 1u);
    world->GetTime().SetTimeScale(0.0f);
    StepSeconds(100.0f);
    EXPECT_EQ(ADSDK::bannerRequests, 1u);
    world->GetTime().SetTimeScale(1.0f);
    StepSeconds(19.9f);
    EXPECT_EQ(ADSDK::bannerRequests, 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(ADSDK::bannerRequests, 2u);
}

// RewardCoin pays 1000 once for an answer of 1; a duplicate answer and an answer of 0 add nothing.
TEST_F(AdScheduler, ARewardedVideoPaysOnceAndOnlyWhenWatched) {
    scenario.defaultAnswer = {};
    UsePeer(scenario);
    ADSDK& sdk = AddAdSdk();
    Step();
    sdk.RewardCoin();
    EXPECT_EQ(SentCount(205), 1);
    FromDevice(R"({"iMsgId": 205, "iPararm1": 1})");
    EXPECT_EQ(money, 1000);
    FromDevice(R"({"iMsgId": 205, "iPararm1": 1})");
    EXPECT_EQ(money, 1000);
    sdk.RewardCoin();
    FromDevice(R"({"iMsgId": 205, "iPararm1": 0})");
    FromDevice(R"({"iMsgId": 205, "iPararm1": 1})");
    EXPECT_EQ(money, 1000);
    EXPECT_EQ(ADSDK::coinsRewarded, 1000);
    EXPECT_EQ(ADSDK::videoRequests, 2u);
}

// The peer's own duplicates (copies) reach the game; the reward still lands once.
TEST_F(AdScheduler, APeerThatAnswersTwiceStillPaysOnce) {
    Kovra::DesktopStorePeer::Reply twice;
    twice.copies = 2;
    twice.delay = 1.0f;
    scenario.answers[205] = {twice};
    UsePeer(scenario);
    ADSDK& sdk = AddAdSdk();
    Step();
    sdk.RewardCoin();
    StepSeconds(0.9f);
    EXPECT_EQ(money, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(money, 1000);
    StepSeconds(2.0f);
    EXPECT_EQ(money, 1000);
    EXPECT_EQ(Kovra::CommonSDKHelper::received, 2u);
}

// Before the singleton's first run Reward does nothing at all, not even the callback.
TEST_F(AdScheduler, RewardBeforeTheFirstRunDoesNothing) {
    Engine::GameObject& o = world->CreateObject("ADSDK");
    ADSDK& sdk = o.AddComponent<ADSDK>();
    sdk.adParamScriptObject = DefaultParams();
    o.AddComponent<Kovra::ADParam::Admanager>();
    world->FlushCreations();
    int called = 0;
    sdk.Reward([&called] { ++called; });
    sdk.ShowNativeAd(NativeType::Pause);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(peer->Sent().empty());
}

// With the white package no banner and no looping native ad go out; Pause/Result natives and videos do.
TEST_F(AdScheduler, TheWhitePackageStillShowsPauseResultNativesAndVideos) {
    Kovra::ADParam::AdParamScriptObject so = DefaultParams();
    so.BlackWhiteOpen = false;
    ADSDK& sdk = AddAdSdk(so);
    StepSeconds(65.0f);
    EXPECT_EQ(ADSDK::bannerRequests, 3u);
    EXPECT_EQ(SentCount(203), 0);
    EXPECT_EQ(SentCount(210), 0);
    sdk.ShowNativeAd(NativeType::Pause);
    sdk.ShowNativeAd(NativeType::Result);
    EXPECT_EQ(SentCount(210), 2);
    sdk.RewardCoin();
    EXPECT_EQ(SentCount(205), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(money, 1000);
}

// Requests per channel, and OPPO's `top` that holds banners and natives back.
TEST_F(AdScheduler, EachChannelSendsItsOwnEventsAndOtherChannelsSendNothing) {
    ADSDK& sdk = AddAdSdk();
    Step();
    struct Case {
        int channel;
        int banner, native, video;  // 0: nothing sent
    };
    const std::vector<Case> cases = {
        {1, 103, 104, 105}, {2, 203, 210, 205}, {3, 303, 304, 305}, {5, 503, 504, 505}, {4, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Kovra::PlatformMessage::mChannel = c.channel;
        const size_t before = peer->Sent().size();
        sdk.ShowBannerAd();
        sdk.ShowNativeAd(NativeType::Other);
        sdk.Reward({});
        std::vector<int> ids;
        for (size_t i = before; i < peer->Sent().size(); ++i) ids.push_back(peer->Sent()[i].id);
        std::vector<int> expected;
        for (int id : {c.banner, c.native, c.video})
            if (id) expected.push_back(id);
        EXPECT_EQ(ids, expected);
    }
    Kovra::PlatformMessage::mChannel = 1;
    Engine::GameObject& top = world->CreateObject("top");
    sdk.adManager->top = &top;
    const size_t before = peer->Sent().size();
    sdk.ShowBannerAd();
    sdk.ShowNativeAd(NativeType::Other);
    EXPECT_EQ(peer->Sent().size(), before);
    sdk.adManager->moregame();
    EXPECT_EQ(peer->Sent().back().id, 112);
}

// Native placements rotate; an empty list is logged as "" and never indexed.
TEST_F(AdScheduler, NativeIdsRotateAndEmptyListsAreLoggedAsEmpty) {
    ADSDK& sdk = AddAdSdk();
    Step();
    Engine::LogCapture log;
    sdk.ShowNativeAd(NativeType::Other);
    sdk.ShowNativeAd(NativeType::Other);
    EXPECT_TRUE(log.Contains("调用原生Other调用原生 - 当前NativeID===native-a"));
    EXPECT_TRUE(log.Contains("调用原生Other调用原生 - 当前NativeID===native-b"));
    sdk.NativeIDS.clear();
    sdk.BannerIDS.clear();
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        sdk.ShowNativeAd(NativeType::Pause);
        EXPECT_EQ(sdk.lastNativeIndex, 0);
    }
    sdk.ShowBannerAd();
    int emptyNative = 0;
    bool emptyBanner = false;
    for (const auto& l : log.Lines()) {
        emptyNative += l.text == "调用原生Pause调用原生 - 当前NativeID===" ? 1 : 0;
        emptyBanner = emptyBanner || l.text == "调用banner - 当前BannerID===";
    }
    EXPECT_EQ(emptyNative, 3);
    EXPECT_TRUE(emptyBanner);
}

// A second ADSDK is destroyed and the first stays the singleton across a scene load; the duplicate's
// region lookup lands in the class-wide state after its object is gone.
TEST_F(AdScheduler, ADuplicateIsDestroyedAndItsLookupStillLands) {
    ADSDK& first = AddAdSdk();
    Step();
    Engine::Handle<ADSDK> firstHandle(first);
    Engine::LogCapture log;
    Engine::DeploymentSettings::Instance().LoadText(R"({"urls": {"locationService": "https://127.0.0.1:1"}})",
                                                    "test deployment");
    Engine::Handle<ADSDK> duplicate(AddAdSdk());
    EXPECT_TRUE(ADSDK::locationLookupPending);
    Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ADSDK::Instance.Get(), firstHandle.Get());
    for (int i = 0; i < 500 && ADSDK::locationLookupPending; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Step();
    }
    Engine::DeploymentSettings::Instance().Clear();
    EXPECT_FALSE(ADSDK::locationLookupPending);
    EXPECT_FALSE(ADSDK::isAdInit);
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 1);

    world->LoadScene("Other", 3, [](Engine::Scene&) {});
    Step();
    EXPECT_TRUE(firstHandle);
    EXPECT_EQ(ADSDK::Instance.Get(), firstHandle.Get());
}

TEST_F(AdScheduler, AMissingAssetLeavesTheComponentUnconfigured) {
    const std::string assets = Engine::AssetRoot();
    Engine::SetAssetRoot("/nonexistent-assets");
    Engine::LogCapture log;
    Engine::GameObject& o = world->CreateObject("ADSDK");
    o.AddComponent<ADSDK>();
    world->FlushCreations();
    Step();
    Engine::SetAssetRoot(assets);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "广告参数为空，请检查ADSDK"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "广告参数SO没找到"));
    EXPECT_FALSE(ADSDK::Instance);
    EXPECT_TRUE(ADSDK::isMiniGame);
}

}  // namespace
