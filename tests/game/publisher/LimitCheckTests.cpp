// The ad limits: white package, region lookup, weekday working hours and release dates.
#include "PublisherFixture.h"

#include <vector>

namespace {

using Kovra::ADParam::ADSDK;
using PublisherTest::At;
using PublisherTest::PublisherWorld;

// The tests build an ADSDK from default parameters with some limits changed, then fix the local
// time or feed in a lookup answer. They compare the verdict of LimitCheck with the reason it logs,
// since a refusal for the wrong reason would otherwise pass unnoticed.
class LimitCheck : public PublisherWorld {
protected:
    // The world owns the returned object. Start-up log lines are swallowed here, so a capture
    // opened later holds what the checks themselves write.
    ADSDK& Sdk(Kovra::ADParam::AdParamScriptObject so = DefaultParams()) {
        Engine::LogCapture quiet;
        ADSDK& sdk = AddAdSdk(std::move(so));
        return sdk;
    }
};

// Window 07:00-19:00. 2026-12-23 is a Wednesday; the 26th and 27th are a Saturday and a Sunday.
TEST_F(LimitCheck, WorkingHoursBlockOnWeekdaysInsideTheWindowOnly) {
    Kovra::ADParam::AdParamScriptObject so = DefaultParams();
    so.LimitWorkingTimeOpen = true;
    ADSDK& sdk = Sdk(so);
    struct Case {
        int day, hour, minute;
        bool allowed;
    };
    // Both ends belong to the window: 07:00 and 19:00 are blocked, 06:59 and 19:01 are not. The
    // weekend days pass at the same hours, and Monday the 28th is blocked again.
    const std::vector<Case> cases = {
        {23, 6, 59, true},  {23, 7, 0, false}, {23, 12, 0, false}, {23, 18, 59, false},
        {23, 19, 0, false}, {23, 19, 1, true}, {23, 23, 59, true}, {23, 0, 0, true},
        {26, 10, 0, true},  {27, 7, 0, true},  {27, 19, 0, true},  {28, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " " << c.hour << ":" << c.minute);
        // At injects and resets the clock itself. It runs here before the ScopedClock is
        // constructed; a call while one is alive would undo the injected time.
        Engine::ScopedClock clock(At(2026, 12, c.day, c.hour, c.minute));
        Engine::LogCapture log;
        EXPECT_EQ(sdk.LimitCheck(false), c.allowed);
        EXPECT_EQ(log.Contains("屏蔽原因 : 当前工作时间被屏蔽"), !c.allowed);
        // The default release dates lie in 2024, so the working hour is the one limit at play and
        // the query is the exact opposite of the verdict.
        EXPECT_EQ(sdk.IsWorkingHourNoSwitch(), !c.allowed);
    }
    // Switched off, the same moment is never a working hour; the no-switch query still says it is.
    ADSDK::LimitWorkingTimeOpen = false;
    Engine::ScopedClock clock(At(2026, 12, 23, 12, 0));
    EXPECT_FALSE(sdk.IsWorkingHour());
    EXPECT_TRUE(sdk.IsWorkingHourNoSwitch());
    EXPECT_TRUE(sdk.LimitCheck(false));
}

// Before limitTime banners and looping native ads are refused; the treasure follows its own date alone.
TEST_F(LimitCheck, ReleaseDatesGateAdsAndTheTreasureSeparately) {
    Kovra::ADParam::AdParamScriptObject so = DefaultParams();
    // The two dates are apart on purpose: from the 20th until noon on the 24th the treasure is
    // open while ads are still refused.
    so.limitTime = {2026, 12, 24, 12, 0, 0};
    so.limitTime_treasure = {2026, 12, 20, 0, 0, 0};
    ADSDK& sdk = Sdk(so);
    struct Case {
        int64_t now;
        bool ads, treasure;
    };
    // The release second itself counts as reached: 11:59:59 is refused, 12:00:00 is allowed.
    const std::vector<Case> cases = {
        {At(2026, 12, 24, 11, 59, 59), false, true},
        {At(2026, 12, 24, 12, 0, 0), true, true},
        {At(2026, 12, 19, 23, 59, 59), false, false},
        {At(2026, 12, 20, 0, 0, 0), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        Engine::ScopedClock clock(c.now);
        Engine::LogCapture log;
        EXPECT_EQ(sdk.LimitCheck(false), c.ads);
        EXPECT_EQ(log.Contains("屏蔽原因 : 当前时间未到"), !c.ads);
        // The treasure's reason contains the ad reason as a substring, so the ad line is checked
        // first and the log emptied before the treasure is asked.
        log.Clear();
        EXPECT_EQ(sdk.CanOpenTreasure(), c.treasure);
        EXPECT_EQ(log.Contains("宝箱屏蔽原因 : 当前时间未到"), !c.treasure);
        EXPECT_EQ(log.Contains("打开宝箱"), c.treasure);
    }
    // Both dates have passed by the 25th, so this refusal comes from the switch alone.
    ADSDK::HasTreasure = false;
    Engine::ScopedClock clock(At(2026, 12, 25, 0, 0));
    EXPECT_FALSE(sdk.CanOpenTreasure());
}

// The region block with the lookup answered (a blocked city or another), failed in each way, and off.
TEST_F(LimitCheck, TheRegionBlockFollowsTheLookupAndFailsClosed) {
    ADSDK& sdk = Sdk();
    using Engine::HttpOutcome;
    struct Case {
        const char* name;
        bool blockOn;
        HttpOutcome outcome;
        std::string body;
        bool allowed;
        const char* line;  // expected in the log, or ""
    };
    // With the block on, a readable answer is refused for a listed city and allowed otherwise,
    // even when empty. A failed outcome is refused whatever its body says: the HTTP error row
    // carries a blocked city, yet logs the failure reason. Text that is not valid UTF-8 counts as
    // a failure too: 0xff cannot occur in it, and e5 b8 lacks its third byte.
    const std::vector<Case> cases = {
        {"answered, blocked city", true, HttpOutcome::Success, "ip=1.2.3.4 广东省深圳市 电信", false,
         "屏蔽原因 : 当前地区被屏蔽"},
        {"answered, last city", true, HttpOutcome::Success, "江苏省南京市", false, "屏蔽原因 : 当前地区被屏蔽"},
        {"answered, other city", true, HttpOutcome::Success, "四川省成都市", true, ""},
        {"answered, empty", true, HttpOutcome::Success, "", true, ""},
        {"http error", true, HttpOutcome::HttpError, "深圳市", false, "当前地区被屏蔽原因 ： 广告初始化失败"},
        {"timeout", true, HttpOutcome::Timeout, "", false, "当前地区被屏蔽原因 ： 广告初始化失败"},
        {"too large", true, HttpOutcome::BodyTooLarge, "", false, "当前地区被屏蔽原因 ： 广告初始化失败"},
        {"unreachable", true, HttpOutcome::ConnectionError, "", false, "当前地区被屏蔽原因 ： 广告初始化失败"},
        {"not utf-8", true, HttpOutcome::Success, "\xe6\xb7\xb1\xff", false, "当前地区被屏蔽原因 ： 广告初始化失败"},
        {"truncated utf-8", true, HttpOutcome::Success, "abc\xe5\xb8", false, "当前地区被屏蔽原因 ： 广告初始化失败"},
        {"off, blocked city", false, HttpOutcome::Success, "深圳市", true, ""},
        {"off, failed", false, HttpOutcome::ConnectionError, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one ADSDK and its class-wide flags, so the previous row's answer has to
        // be wiped first.
        ADSDK::isAdInit = false;
        ADSDK::isLimitLocation = false;
        ADSDK::LimitLocationOpen = c.blockOn;
        Engine::HttpResponse r;
        r.outcome = c.outcome;
        r.body = c.body;
        r.error = c.outcome == HttpOutcome::Success ? "" : "failed";
        Engine::LogCapture log;
        ADSDK::OnLocationAnswer(r);
        EXPECT_EQ(sdk.LimitCheck(false), c.allowed);
        if (*c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
        EXPECT_EQ(ADSDK::IsLimitLocation(), !c.allowed);
    }
}

TEST_F(LimitCheck, TheWhitePackageBlocksFirst) {
    Kovra::ADParam::AdParamScriptObject so = DefaultParams();
    so.BlackWhiteOpen = false;
    so.LimitWorkingTimeOpen = true;
    so.limitTime = {2030, 1, 1, 0, 0, 0};
    ADSDK& sdk = Sdk(so);
    // Wednesday noon lies inside the working window and before 2030, so three limits apply at
    // once. The white package must be the reason reported, and the working-hour line must not
    // appear.
    Engine::ScopedClock clock(At(2026, 12, 23, 12, 0));
    Engine::LogCapture log;
    EXPECT_FALSE(sdk.LimitCheck(false));
    EXPECT_TRUE(log.Contains("屏蔽原因 : 当前为白包"));
    EXPECT_FALSE(log.Contains("当前工作时间被屏蔽"));
    EXPECT_EQ(ADSDK::lastBlockReason, "屏蔽原因 : 当前为白包");
}

}  // namespace
