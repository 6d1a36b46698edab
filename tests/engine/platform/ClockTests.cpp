/*
 * Checks the conversion between Unix seconds and local calendar time, with an injected clock and
 * with the system clock. A ScopedClock fixes both the moment and the UTC offset while it is in
 * scope, so those tests do not depend on the machine; the last test changes the process time zone
 * instead and puts it back.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using Engine::Clock;
using Engine::LocalDateTime;
using Engine::ScopedClock;
using Engine::Weekday;

TEST(Clock, InjectedMomentsReadBackAsLocalTimeInBothDirections) {
    constexpr int China = 8 * 3600;
    struct Case {
        int64_t unix;
        // Seconds east of UTC, added to the Unix time to get local time: 2147454848 + 28800 =
        // 2147483648, one more than a signed 32-bit integer holds.
        int offset;
        LocalDateTime local;
    } const cases[] = {
        {1797980400, China, {2026, 12, 23, 7, 0, 0, Weekday::Wednesday}},
        {951839999, China, {2000, 2, 29, 23, 59, 59, Weekday::Tuesday}},
        {-32400, China, {1969, 12, 31, 23, 0, 0, Weekday::Wednesday}},
        {2147454848, China, {2038, 1, 19, 3, 14, 8, Weekday::Tuesday}},  // past 32-bit seconds in UTC
        {1711857600, China, {2024, 3, 31, 12, 0, 0, Weekday::Sunday}},
        {0, 0, {1970, 1, 1, 0, 0, 0, Weekday::Thursday}},
        {-1, 0, {1969, 12, 31, 23, 59, 59, Weekday::Wednesday}},
        {1711857600, -5 * 3600, {2024, 3, 30, 23, 0, 0, Weekday::Saturday}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unix);
        ScopedClock clock(c.unix, c.offset);
        const LocalDateTime now = Clock::Now();
        EXPECT_EQ(Clock::UnixSeconds(), c.unix);
        EXPECT_EQ(now.year, c.local.year);
        EXPECT_EQ(now.month, c.local.month);
        EXPECT_EQ(now.day, c.local.day);
        EXPECT_EQ(now.hour, c.local.hour);
        EXPECT_EQ(now.minute, c.local.minute);
        EXPECT_EQ(now.second, c.local.second);
        EXPECT_EQ(now.weekday, c.local.weekday);
        // The way back uses the injected offset too, so it has to run while the ScopedClock is
        // alive.
        EXPECT_EQ(Clock::LocalToUnix(c.local), c.unix);
    }
}

TEST(Clock, AdvanceMovesTheInjectedClockAcrossMidnight) {
    ScopedClock clock(1797980400, 8 * 3600);  // Wednesday 07:00
    // 07:00 plus 17 hours is midnight; one second less stops at 23:59:59, so the next Advance(1)
    // crosses the date line of the day.
    Clock::Advance(17 * 3600 - 1);
    EXPECT_EQ(Clock::Now().hour, 23);
    EXPECT_EQ(Clock::Now().weekday, Weekday::Wednesday);
    Clock::Advance(1);
    EXPECT_EQ(Clock::Now().hour, 0);
    EXPECT_EQ(Clock::Now().day, 24);
    EXPECT_EQ(Clock::Now().weekday, Weekday::Thursday);
}

TEST(Clock, OverflowingFieldsCarryOver) {
    ScopedClock clock(0, 0);
    // 23:61 is one hour and one minute past 23:00, which carries through day, month and year to
    // 00:01 on 1 January 2025.
    LocalDateTime t{2024, 12, 31, 23, 61, 0};
    EXPECT_EQ(Clock::LocalToUnix(t), Clock::LocalToUnix(LocalDateTime{2025, 1, 1, 0, 1, 0}));
    LocalDateTime m{2024, 13, 1, 0, 0, 0};
    EXPECT_EQ(Clock::LocalToUnix(m), Clock::LocalToUnix(LocalDateTime{2025, 1, 1, 0, 0, 0}));
}

TEST(Clock, SystemClockUsesTheProcessTimeZone) {
    // Empty means TZ was not set at all, which is restored with unsetenv rather than with an empty
    // value.
    std::optional<std::string> oldTz;
    if (const char* v = std::getenv("TZ")) oldTz = v;
    setenv("TZ", "UTC+3", 1);  // POSIX form: three hours behind UTC, no database needed
    tzset();
    EXPECT_FALSE(Clock::Injected());
    LocalDateTime epoch = Clock::ToLocal(0);
    EXPECT_EQ(epoch.year, 1969);
    EXPECT_EQ(epoch.hour, 21);
    EXPECT_EQ(epoch.weekday, Weekday::Wednesday);
    EXPECT_EQ(Clock::LocalToUnix(epoch), 0);
    const int64_t now = Clock::UnixSeconds();
    EXPECT_GT(now, 1700000000);
    // The first reading is taken earlier, so the second may already be one second ahead.
    EXPECT_LE(Clock::LocalToUnix(Clock::Now()) - now, 1);
    if (oldTz) setenv("TZ", oldTz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
