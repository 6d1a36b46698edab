// The numbered-message bridge: ids by vendor, the drain once a frame, unknown events, dropped messages and
// the stored callbacks.
#include "PublisherFixture.h"

#include "game/publisher/HUAWEISDKComponent.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/OhayooSDKComponent.h"
#include "game/publisher/VIVOSDKComponent.h"
#include "game/publisher/XiaoMiSDKComponent.h"

#include <fmt/format.h>

#include <vector>

namespace {

using Kovra::GameEntry;
using Kovra::VendorSDKComponent;
using PublisherTest::PublisherWorld;

// Checks the path of a numbered message from the fake device to a vendor's callback, and of
// requests the other way. An id is the vendor's base plus an event number, so 205 is event 5 of
// the vendor at 200. Pump moves injected texts into the helper's queue and the next Step hands
// them to the callbacks; FromDevice does the whole trip before it returns. Counters and platform
// fields are class-wide, so tests compare them with an earlier value, reset them, or count from
// the fixture's fresh start.
struct VendorCase {
    const char* name;
    int base;
    const char* platformName;
    std::vector<int> handled;
};

// Looks the component up at each call and gives null for a base outside the five. Tests cast the
// result down to the vendor's own class, so a case here must keep matching those casts.
VendorSDKComponent* VendorOf(int base) {
    switch (base) {
        case 100: return GameEntry::OPPOSDK.Get();
        case 200: return GameEntry::VIVOSDK.Get();
        case 300: return GameEntry::HUAWEISDK.Get();
        case 400: return GameEntry::OhayooSDK.Get();
        case 500: return GameEntry::XiaoMiSDK.Get();
        default: return nullptr;
    }
}

// The last column holds event numbers without the base. Event 7 is handled by Huawei, Ohayoo and
// Xiaomi, event 8 by OPPO, vivo and Huawei; the platform names must match the log text to the
// letter, mixed case included.
const std::vector<VendorCase> Vendors = {
    {"OPPO", 100, "PLATFORM_OPPO", {1, 2, 5, 8}},        {"vivo", 200, "PLATFORM_VIVO", {1, 2, 5, 8}},
    {"Huawei", 300, "PLATFORM_HUAWEI", {1, 2, 5, 7, 8}}, {"Ohayoo", 400, "PLATFORM_Ohayoo", {1, 2, 5, 7}},
    {"Xiaomi", 500, "PLATFORM_XiaoMi", {1, 2, 5, 7}},
};

using BridgeRouting = PublisherWorld;

// Every vendor's whole id range reaches that vendor: each handled event calls its own stored callback
// with the code, and every other event number is logged with the vendor's name and calls nothing.
TEST_F(BridgeRouting, EachVendorsIdRangeReachesItsCallbacksAndNamesUnknownEvents) {
    for (const VendorCase& v : Vendors) {
        SCOPED_TRACE(v.name);
        VendorSDKComponent* vendor = VendorOf(v.base);
        ASSERT_NE(vendor, nullptr);
        EXPECT_EQ(vendor->Base(), v.base);
        std::vector<std::pair<int, int>> calls;  // (event, code)
        // Each callback notes the slot it was stored in, so a message that reaches the wrong slot
        // shows up as a wrong event number. The notes go into this round's list, so later rounds
        // must not message this vendor again.
        auto recorder = [&calls](int event) {
            return [&calls, event](int32_t code) { calls.emplace_back(event, code); };
        };
        // All five slots are filled, even those the vendor does not handle. An event 7 sent to
        // vivo would then be seen if it wrongly reached the login callback.
        vendor->ADInitCallback = recorder(1);
        vendor->GameCenterCallback = recorder(2);
        vendor->ADVideoCallback = recorder(5);
        vendor->LoginCallback = recorder(7);
        vendor->ADInsterVideoCallback = recorder(8);
        // 0 and 99 are the two ends of a vendor's range, so for vivo the probes run from 200 to
        // 299.
        for (int event : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 50, 99}) {
            calls.clear();
            Engine::LogCapture log;
            // The code differs per event, so a stale or swapped code is caught: vivo's event 5
            // goes out as id 205 with code 45. Doubled braces are fmt's way to write a literal
            // one.
            FromDevice(fmt::format(R"({{"iMsgId": {}, "iPararm1": {}}})", v.base + event, 40 + event));
            const bool handled = std::find(v.handled.begin(), v.handled.end(), event) != v.handled.end();
            if (handled) {
                // An assert and not an expect, because the next line reads the first entry.
                ASSERT_EQ(calls.size(), 1u) << "event " << event;
                EXPECT_EQ(calls[0], std::make_pair(event, 40 + event));
                EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
            } else {
                EXPECT_TRUE(calls.empty()) << "event " << event;
                EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                         fmt::format("PlatformMessage.{} No EventId:{}", v.platformName, event)))
                    << "event " << event;
            }
        }
    }
}

TEST_F(BridgeRouting, AnIdOutsideTheVendorRangesIsDroppedSilently) {
    int told = 0;
    // Every vendor listens on event 1, so an id routed by its last digits alone, such as 601 or
    // 1001, would be counted.
    for (int base : {100, 200, 300, 400, 500}) VendorOf(base)->ADInitCallback = [&told](int32_t) { ++told; };
    // 99 and 600 lie just outside the ranges and -101 catches a lost sign. The last value is the
    // largest 64-bit integer, which must not wrap into a valid id when narrowed.
    for (const char* id : {"0", "-101", "99", "600", "601", "1001", "9223372036854775807"}) {
        SCOPED_TRACE(id);
        const uint64_t droppedBefore = Kovra::CommonSDKHelper::dropped;
        Engine::LogCapture log;
        FromDevice(fmt::format(R"({{"iMsgId": {}, "iPararm1": 1}})", id));
        // An unknown but well-formed id leaves no log line, unlike a malformed text, which is
        // dropped with a warning.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(Kovra::CommonSDKHelper::dropped, droppedBefore + 1);
    }
    EXPECT_EQ(told, 0);
}

// Messages are queued at the end of a frame and handled in the next one, oldest first.
TEST_F(BridgeRouting, MessagesAreHandledInTheNextFrameInArrivalOrder) {
    std::vector<int> codes;
    VendorOf(200)->GameCenterCallback = [&codes](int32_t code) { codes.push_back(code); };
    peer->InjectText(R"({"iMsgId": 202, "iPararm1": 7})");
    peer->InjectText(R"({"iMsgId": 202, "iPararm1": 8})");
    // Pump only fills the queue. The callbacks must wait for the helper's own turn in the next
    // Step, which is why the list is still empty here.
    Engine::NativeBridgeHost::Of(*world).Pump();
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(world->FindObjectOfType<Kovra::CommonSDKHelper>()->msgQueue.size(), 2u);
    Step();
    EXPECT_EQ(codes, (std::vector<int>{7, 8}));
}

// Untrusted texts: what cannot be routed is dropped with a line; a result without an integer code is
// a failure (0) for the stored callback.
TEST_F(BridgeRouting, MalformedMessagesAreDroppedOrCountAsFailures) {
    struct Case {
        const char* text;
        bool dropped;
        int code;  // when not dropped
    };
    // The id decides whether a message is dropped: it must be a JSON integer, and "205" or 205.5
    // is not converted. The code never causes a drop; a missing, wrongly typed or fractional one
    // reads as 0. So does 99999999999, which is beyond the 32-bit maximum of 2147483647 and must
    // not be cut down to some other number.
    const std::vector<Case> cases = {
        {"not json at all", true, 0},
        {R"([205, 1])", true, 0},
        {R"({"iPararm1": 1})", true, 0},
        {R"({"iMsgId": "205", "iPararm1": 1})", true, 0},
        {R"({"iMsgId": 205.5, "iPararm1": 1})", true, 0},
        {R"({"iMsgId": 205})", false, 0},
        {R"({"iMsgId": 205, "iPararm1": "1"})", false, 0},
        {R"({"iMsgId": 205, "iPararm1": 1.5})", false, 0},
        {R"({"iMsgId": 205, "iPararm1": 99999999999})", false, 0},
        {R"({"iMsgId": 205, "iPararm1": null})", false, 0},
        {R"({"iMsgId": 205, "iPararm1": 1})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> codes;
        // Stored afresh for each case, because a video callback is used up by its first result.
        VendorOf(200)->ADVideoCallback = [&codes](int32_t code) { codes.push_back(code); };
        const uint64_t droppedBefore = Kovra::CommonSDKHelper::dropped;
        Engine::LogCapture log;
        FromDevice(c.text);
        if (c.dropped) {
            EXPECT_TRUE(codes.empty());
            EXPECT_EQ(Kovra::CommonSDKHelper::dropped, droppedBefore + 1);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Bridge message dropped"));
        } else {
            EXPECT_EQ(codes, std::vector<int>{c.code});
        }
    }
}

TEST_F(BridgeRouting, OverlongTextsAndAFullQueueAreRefused) {
    int told = 0;
    VendorOf(100)->ADInitCallback = [&told](int32_t) { ++told; };
    // The text is valid JSON with a routable id, and its padding alone fills the limit, so length
    // is the only ground for refusing it.
    std::string longText =
        R"({"iMsgId": 101, "iPararm1": 1, "pad": ")" + std::string(Engine::NativeBridge::MaxMessageBytes, 'x') + "\"}";
    Engine::LogCapture log;
    FromDevice(longText);
    EXPECT_EQ(told, 0);
    // The bridge itself refuses the text and counts it, so it never reaches the helper. That keeps
    // the helper's own dropped count at exactly 5 further down.
    EXPECT_EQ(Engine::NativeBridgeHost::Of(*world).Bridge().Refused(), 1u);

    // No Step runs while these are injected, so nothing leaves the queue and the last five find it
    // full.
    for (size_t i = 0; i < Kovra::CommonSDKHelper::MaxQueued + 5; ++i)
        peer->InjectText(R"({"iMsgId": 101, "iPararm1": 1})");
    Engine::NativeBridgeHost::Of(*world).Pump();
    EXPECT_EQ(Kovra::CommonSDKHelper::dropped, 5u);
    Step();
    // One Step drains the whole queue, not one message per frame.
    EXPECT_EQ(told, static_cast<int>(Kovra::CommonSDKHelper::MaxQueued));
}

// Two requests of a kind in a row: the second replaces the stored callback, so only it hears the result.
TEST_F(BridgeRouting, ASecondRequestReplacesTheStoredCallback) {
    scenario.defaultAnswer = {};  // no automatic answers
    // The scenario is changed first and then handed over, so the new peer starts without automatic
    // answers and only the texts injected below arrive.
    UsePeer(scenario);
    auto* vivo = static_cast<Kovra::VIVOSDKComponent*>(VendorOf(200));
    std::vector<std::string> told;
    vivo->VIVOADVideoPlay(std::string(), [&told](int32_t c) { told.push_back("first " + std::to_string(c)); });
    vivo->VIVOADVideoPlay(std::string(), [&told](int32_t c) { told.push_back("second " + std::to_string(c)); });
    // Game centre requests use a slot of their own, so replacing one kind leaves the other alone
    // and each kind's second callback hears its own answer.
    vivo->VIVOGameCenterInit(std::nullopt, [&told](int32_t c) { told.push_back("gc " + std::to_string(c)); });
    vivo->VIVOGameCenterInit(std::nullopt, [&told](int32_t c) { told.push_back("gc2 " + std::to_string(c)); });
    FromDevice(R"({"iMsgId": 205, "iPararm1": 1})");
    FromDevice(R"({"iMsgId": 202, "iPararm1": 1})");
    EXPECT_EQ(told, (std::vector<std::string>{"second 1", "gc2 1"}));
}

// A video's result settles its request: a repeated answer calls nothing; the other kinds stay stored.
TEST_F(BridgeRouting, VideoCallbacksAreOneShotOthersStayStored) {
    int videos = 0, inters = 0, inits = 0;
    auto* huawei = static_cast<Kovra::HUAWEISDKComponent*>(VendorOf(300));
    huawei->ADVideoCallback = [&videos](int32_t) { ++videos; };
    huawei->ADInsterVideoCallback = [&inters](int32_t) { ++inters; };
    huawei->ADInitCallback = [&inits](int32_t) { ++inits; };
    // Three rounds of the same answers: 305 and 308 empty their slots in the first round, while
    // 301 finds its callback each time and counts to 3.
    for (int i = 0; i < 3; ++i) {
        FromDevice(R"({"iMsgId": 305, "iPararm1": 1})");
        FromDevice(R"({"iMsgId": 308, "iPararm1": 1})");
        FromDevice(R"({"iMsgId": 301, "iPararm1": 1})");
    }
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(inters, 1);
    EXPECT_EQ(inits, 3);
}

// Requests go out as base + event with their payload and the vendor's log line.
TEST_F(BridgeRouting, RequestsAreSentWithTheirIdsPayloadsAndLogLines) {
    scenario.defaultAnswer = {};
    UsePeer(scenario);
    // The payload is optional so that "no payload" and "an empty text" stay apart; both occur
    // below and must arrive as they were given.
    struct Case {
        std::function<void()> send;
        int id;
        std::optional<std::string> payload;
        const char* line;
    };
    auto* oppo = static_cast<Kovra::OPPOSDKComponent*>(VendorOf(100));
    auto* vivo = static_cast<Kovra::VIVOSDKComponent*>(VendorOf(200));
    auto* huawei = static_cast<Kovra::HUAWEISDKComponent*>(VendorOf(300));
    auto* ohayoo = static_cast<Kovra::OhayooSDKComponent*>(VendorOf(400));
    auto* xiaomi = static_cast<Kovra::XiaoMiSDKComponent*>(VendorOf(500));
    // The common calls take the event number itself, so OPPO's 12 goes out as 112 and vivo's 10 as
    // 210. The others have a fixed event, such as 5 for a video.
    const std::vector<Case> cases = {
        {[&] { oppo->OPPOADInit(std::nullopt, {}); }, 101, std::nullopt, "OPPO AD init =>"},
        {[&] { vivo->VIVOGameCenterInit(std::string("{}"), {}); }, 202, std::string("{}"), "VIVO GameCenter Init =>{}"},
        {[&] { huawei->HUAWEILogin(std::nullopt, {}); }, 307, std::nullopt, "HUAWEI Login =>"},
        {[&] { xiaomi->XiaoMiADVideoPlay(std::string(), {}); }, 505, std::string(), "XiaoMi video play  =>"},
        {[&] { huawei->HUAWEIADInsterVideoPlay(std::string(), {}); }, 308, std::string(),
         "HUAWEI inster video play  =>"},
        {[&] { ohayoo->OhayooLogin(std::nullopt, {}); }, 407, std::nullopt, "Ohayoo Login =>"},
        {[&] { oppo->OPPOCommon(12); }, 112, std::nullopt, "OPPO OPPOCommon =>12"},
        {[&] { vivo->VIVOCommon(10); }, 210, std::nullopt, "VIVO VIVOCommon =>10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Engine::LogCapture log;
        c.send();
        // Asserted because back() on an empty list is undefined.
        ASSERT_FALSE(peer->Sent().empty());
        EXPECT_EQ(peer->Sent().back().id, c.id);
        EXPECT_EQ(peer->Sent().back().json, c.payload);
        bool exact = false;
        // Compares whole lines: a search for "OPPO AD init =>" would also accept a line with an
        // unwanted payload behind the arrow.
        for (const auto& l : log.Lines()) exact = exact || l.text == c.line;
        EXPECT_TRUE(exact);
    }
}

TEST_F(BridgeRouting, WithoutADeviceNothingIsSentAndTheInfoIsEmpty) {
    // Without an activity there is no device object to call, so the info falls back to an empty
    // text and a request ends before it is counted as sent.
    scenario.activity = false;
    UsePeer(scenario);
    Engine::LogCapture log;
    EXPECT_EQ(Kovra::CommonSDKComponent::GetPlatformInfo(), "");
    EXPECT_TRUE(log.Contains("不存在安卓对象"));
    static_cast<Kovra::OPPOSDKComponent*>(VendorOf(100))->OPPOADInit(std::nullopt, {});
    EXPECT_TRUE(peer->Sent().empty());
    EXPECT_EQ(Kovra::CommonSDKComponent::sent, 0u);
}

// The entry reads the platform info when it first runs; a broken info leaves the channel at 0.
TEST_F(BridgeRouting, PlatformInfoIsReadCheckedAndTypeSafe) {
    struct Case {
        const char* info;
        int channel;
        const char* server;
    };
    // Fields of the wrong type are ignored and not converted, so "3" does not become channel 3. A
    // number that is no known channel, such as 9, or one far too big for an integer also leaves 0.
    const std::vector<Case> cases = {
        {R"({"mServertype": "dev_server", "mChannel": 3, "mCompany": "C", "mQQ": "1"})", 3, "dev_server"},
        {R"({"mServertype": 7, "mChannel": "3"})", 0, ""},
        {R"({"mChannel": 9})", 0, ""},
        {R"({"mChannel": 1e30})", 0, ""},
        {"[1, 2]", 0, ""},
        {"{broken", 0, ""},
        {"", 0, ""},
    };
    // Read by the entry's first run, from the peer's default info.
    EXPECT_EQ(Kovra::PlatformMessage::mChannel, Kovra::PlatformMessage::PLATFORM_VIVO);
    EXPECT_EQ(Kovra::PlatformMessage::mServertype, "public_server");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // The fields are class-wide; without the reset, channel 3 and "dev_server" from the first
        // case would still stand in the later ones.
        Kovra::PlatformMessage::Reset();
        Engine::LogCapture log;
        Kovra::PlatformMessage::ParseInfo(c.info);
        EXPECT_EQ(Kovra::PlatformMessage::mChannel, c.channel);
        EXPECT_EQ(Kovra::PlatformMessage::mServertype, c.server);
    }
}

TEST_F(BridgeRouting, TheSwitchFileIsReadForTheChannelAndOtherwiseStaysOff) {
    struct Case {
        int channel;
        std::string body;
        bool on;
    };
    // Channel 1 reads "oppo", 2 reads "vivo", and 3, 5 and 0 read "hw". Only a real JSON true
    // switches on, not "true" or 1. The last body is valid and says true, but at over 70000
    // characters it is refused for its size.
    const std::vector<Case> cases = {
        {1, R"({"oppo": true, "vivo": false, "hw": false})", true},
        {2, R"({"oppo": true, "vivo": false, "hw": true})", false},
        {2, R"({"vivo": true})", true},
        {3, R"({"hw": true})", true},
        {5, R"({"hw": true})", true},
        {0, R"({"hw": true})", true},
        {2, R"({"vivo": "true"})", false},
        {2, R"({"vivo": 1})", false},
        {2, R"([true])", false},
        {2, "{\"vivo\": tr", false},
        {2, "{\"vivo\": true, \"pad\": \"" + std::string(70000, 'x') + "\"}", false},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 characters so that the oversized body does not flood a failure
        // message.
        SCOPED_TRACE(c.body.substr(0, 60));
        Kovra::PlatformMessage::mChannel = c.channel;
        // Starts from the opposite of the expected value, so the parser has to write the switch
        // itself. For a broken body it starts on and must end off, which leaving it untouched
        // would not achieve.
        Kovra::PlatformMessage::mNetSwitch = !c.on;
        Engine::LogCapture log;
        Kovra::PlatformMessage::ParseSwitchFile(c.body);
        EXPECT_EQ(Kovra::PlatformMessage::mNetSwitch, c.on);
    }
}

}  // namespace
