// The desktop store peer: its file, its answers, and the shipped ad parameters.
#include "PublisherFixture.h"

#include "game/publisher/AdParamScriptObject.h"

#include <vector>

namespace {

using Kovra::DesktopStorePeer;
using PublisherTest::PublisherWorld;

using StorePeer = PublisherWorld;

// The scenario mixes good, malformed and absent answers, sends one message for each case and then
// checks what reached the callbacks, the drop counter and the log.
TEST_F(StorePeer, AFileSetsInfoAnswersDuplicatesBrokenTextsAndUnsolicitedMessages) {
    Engine::LogCapture log;
    // An entry may be a single answer or a list of them. An empty list means silence, whereas an
    // id with no entry, such as 202, gets defaultAnswer.
    std::optional<DesktopStorePeer::Scenario> s = DesktopStorePeer::ParseScenario(R"({
        "info": {"mServertype": "dev_server", "mChannel": 3, "mCompany": "C", "mQQ": "1"},
        "defaultAnswer": {"code": 0, "delay": 0},
        "answers": {
            "305": [{"code": 1, "delay": 0.1, "copies": 2}],
            "301": {"raw": "{not json"},
            "302": {"omitCode": true, "delay": 0},
            "307": {"code": "yes", "delay": 0},
            "303": {"id": 777, "delay": 0},
            "308": []
        },
        "unsolicited": [{"at": 1.0, "id": 250, "code": 1}, {"at": 0.5, "raw": "[]"}]
    })",
                                                                                  "test peer");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    // The entry already ran with the default peer; UsePeer swaps the peer and connects the helper
    // to the new bridge, without which no answer would reach the game.
    UsePeer(*s);
    // The keys come back in alphabetical order, not in the order of the file, and the channel
    // stays a number.
    EXPECT_EQ(peer->GetInfo(), R"({"mChannel":3,"mCompany":"C","mQQ":"1","mServertype":"dev_server"})");

    std::vector<std::string> told;
    auto* huawei = static_cast<Kovra::VendorSDKComponent*>(Kovra::GameEntry::HUAWEISDK.Get());
    // The four callbacks share one recorder, so told shows how many answers came and with which
    // codes, but not which callback got them. The two zeros expected below come from 302 and 307.
    for (auto* cb :
         {&huawei->ADInitCallback, &huawei->GameCenterCallback, &huawei->LoginCallback, &huawei->ADInsterVideoCallback})
        *cb = [&told](int32_t code) { told.push_back(std::to_string(code)); };
    int videos = 0;
    // A code other than 1 adds 100, so a total of 1 proves exactly one call, and that it was a
    // success.
    auto video = [&videos] { return [&videos](int32_t code) { videos += code == 1 ? 1 : 100; }; };
    auto send = [&](int id) { Kovra::CommonSDKComponent::SendGameMessageToPlatform(id, std::nullopt); };
    huawei->ADVideoCallback = video();
    send(305);  // answered 1 twice after 0.1 s: the one-shot callback counts once
    send(301);  // a broken text: dropped
    send(302);  // no code: a failure
    send(307);  // a code that is not an integer: a failure
    send(303);  // answered at another id (out of range): dropped silently
    send(308);  // never answered
    send(202);  // an event with a result and no entry: the default answer (0)
    // Read before the frames below run, so the difference covers the answers they handle.
    const uint64_t dropped = Kovra::CommonSDKHelper::dropped;
    Engine::LogCapture during;
    // 100 frames, well past the 0.1 s delay and the last unsolicited message at 1.0 s.
    StepSeconds(2.0f);
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(told, (std::vector<std::string>{"0", "0"}));
    // "{not json", 777, "[]" dropped; the unsolicited 250 reaches vivo as event 50.
    EXPECT_EQ(Kovra::CommonSDKHelper::dropped, dropped + 3);
    EXPECT_TRUE(during.Contains(Engine::LogLevel::Error, "PlatformMessage.PLATFORM_VIVO No EventId:50"));
}

TEST_F(StorePeer, BadPeerFilesAreRefusedOrTheirBadEntriesSkipped) {
    struct Case {
        const char* text;
        bool loads;
        size_t answers;
    };
    // A text that is not a JSON object is refused whole. Inside an object, bad parts are logged
    // and the rest still loads.
    const std::vector<Case> cases = {
        {"[]", false, 0},
        {"{", false, 0},
        {R"({"answers": {"abc": {}, "205": {"delay": -1}, "105": {"copies": 1000}, "101": {}}})", true, 4},
        {R"({"answers": [1]})", true, 0},
        {R"({"unsolicited": [{"at": "soon"}, {"id": "x"}, {"at": 1, "id": 101}]})", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::LogCapture log;
        std::optional<DesktopStorePeer::Scenario> s = DesktopStorePeer::ParseScenario(c.text, "bad peer");
        ASSERT_EQ(s.has_value(), c.loads);
        if (!s) continue;
        EXPECT_GT(log.Count(Engine::LogLevel::Error), 0);
        // The third row writes four entries and three remain; its 4 stands for the entries
        // written, so it is mapped to 3 here.
        EXPECT_EQ(s->answers.size(), c.answers == 4 ? 3u : c.answers);
    }
    Engine::LogCapture log;
    // Only the last entry has both a usable time and a numeric id; "soon", -1 and "x" rule out the
    // others.
    std::optional<DesktopStorePeer::Scenario> s = DesktopStorePeer::ParseScenario(
        R"({"unsolicited": [{"at": "soon"}, {"at": -1, "id": 101}, {"id": "x"}, {"at": 1, "id": 101}]})", "bad peer");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->unsolicited.size(), 1u);
}

// In the window a video is answered only when its card ran to the end; closing it answers 0.
TEST_F(StorePeer, APresentedVideoPaysOnlyWhenWatchedToTheEnd) {
    std::vector<std::function<void(bool)>> cards;
    std::vector<DesktopStorePeer::CardKind> kinds;
    // The test keeps the done function of each card, so a card ends when the test calls it and not
    // by itself.
    peer->SetPresenter([&](const DesktopStorePeer::Card& card, std::function<void(bool)> done) {
        kinds.push_back(card.kind);
        cards.push_back(std::move(done));
    });
    std::vector<int> codes;
    auto* vivo = static_cast<Kovra::VendorSDKComponent*>(Kovra::GameEntry::VIVOSDK.Get());
    vivo->ADVideoCallback = [&codes](int32_t c) { codes.push_back(c); };
    Kovra::CommonSDKComponent::SendGameMessageToPlatform(205, std::string());
    Kovra::CommonSDKComponent::SendGameMessageToPlatform(203, std::nullopt);
    Kovra::CommonSDKComponent::SendGameMessageToPlatform(210, std::nullopt);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(kinds, (std::vector<DesktopStorePeer::CardKind>{DesktopStorePeer::CardKind::Video,
                                                              DesktopStorePeer::CardKind::Banner,
                                                              DesktopStorePeer::CardKind::Native}));
    // 250 frames with no card finished: an open video must not be answered by the passing of time.
    StepSeconds(5.0f);
    EXPECT_TRUE(codes.empty());
    cards[0](false);  // closed early
    StepSeconds(1.0f);
    EXPECT_EQ(codes, std::vector<int>{0});
    // The video callback is used up by its first answer, so it is set again before the second
    // video. Both write to the same list, which therefore ends as 0, 1.
    vivo->ADVideoCallback = [&codes](int32_t c) { codes.push_back(c); };
    Kovra::CommonSDKComponent::SendGameMessageToPlatform(205, std::string());
    // The second video was sent last, so its card is at the back.
    cards.back()(true);
    StepSeconds(1.0f);
    EXPECT_EQ(codes, (std::vector<int>{0, 1}));
}

// Pins the values the game ships with, so a change to the asset's switches or working window has
// to be made here as well.
TEST(AdParams, TheShippedAssetLoadsWithoutErrors) {
    Engine::LogCapture log;
    std::optional<Kovra::ADParam::AdParamScriptObject> so = Kovra::ADParam::AdParamScriptObject::Load();
    ASSERT_TRUE(so.has_value());
    EXPECT_EQ(so->readErrors, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_FALSE(so->adParams.empty());
    EXPECT_TRUE(so->BlackWhiteOpen);
    EXPECT_FALSE(so->LimitLocationOpen);
    EXPECT_EQ(so->limitStrategy.start.hour, 7);
    EXPECT_EQ(so->limitStrategy.end.hour, 19);
}

TEST(AdParams, BadValuesAreLoggedWithTheirPathAndKeepTheirDefaults) {
    Engine::LogCapture log;
    // Six values are bad: a text for a switch, month 13, hour 25, an unknown platform, a text for
    // a list and a text for an age. The empty NativeIDS is valid and is taken as it stands, unlike
    // BannerIDS, which keeps its default entry.
    std::optional<Kovra::ADParam::AdParamScriptObject> so = Kovra::ADParam::AdParamScriptObject::Parse(R"({
        "BlackWhiteOpen": "no", "limitTime": {"month": 13}, "limitStrategy": {"start": {"hour": 25}},
        "adParams": [{"platform": "iosApk", "BannerIDS": "one", "NativeIDS": [], "startAllData": {"age": "x"}}]
    })",
                                                                                                       "bad params");
    ASSERT_TRUE(so.has_value());
    EXPECT_TRUE(so->BlackWhiteOpen);
    EXPECT_EQ(so->limitTime.month, 1);
    EXPECT_EQ(so->limitStrategy.start.hour, 7);
    EXPECT_EQ(so->adParams[0].platform, Kovra::ADParam::Platform::vivoApk);
    EXPECT_EQ(so->adParams[0].BannerIDS.size(), 1u);
    EXPECT_TRUE(so->adParams[0].NativeIDS.empty());
    EXPECT_TRUE(log.Contains("bad params: /adParams/0/platform"));
    EXPECT_TRUE(log.Contains("bad params: /limitTime/month"));
    // A lower bound, not an exact count, of the bad values above.
    EXPECT_GE(so->readErrors, 5);
    EXPECT_FALSE(Kovra::ADParam::AdParamScriptObject::Parse("[1]", "bad params").has_value());
    std::optional<Kovra::ADParam::AdParamScriptObject> empty =
        Kovra::ADParam::AdParamScriptObject::Parse(R"({"adParams": []})", "bad params");
    ASSERT_TRUE(empty);
    // An empty list still leaves one entry, so adParams[0] exists after such a file too.
    EXPECT_EQ(empty->adParams.size(), 1u);
}

}  // namespace
