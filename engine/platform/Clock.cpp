/*
 * Answers the current time and converts between Unix seconds and local calendar fields in one of
 * two ways. While a moment is injected, the conversions use plain day arithmetic and a fixed
 * offset; otherwise they go through the system clock and the C library's time zone. The choice is
 * read from one static record on each call, so the same Unix second can give different local
 * fields before and after an Inject or Reset.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace Engine {

namespace {

struct Injection {
    bool active = false;
    int64_t now = 0;
    int offset = 0;
};
Injection& Injected_() {
    static Injection i;
    return i;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm); month may be any value.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Month 13 of 2023 becomes month 1 of 2024. Month 0 stays 0 here, since % keeps the sign, and
    // the branch below turns it into month 12 of the year before.
    y += (m - 1) / 12;
    m = (m - 1) % 12 + 1;
    if (m <= 0) {
        m += 12;
        --y;
    }
    // Years are counted from March, so a leap day comes last in its year and does not shift the
    // other months.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDateTime CivilFromSeconds(int64_t secs) {
    // Rounds down, not toward zero: second -1 gives day -1 and rem 86399, which is 23:59:59 on 31
    // December 1969.
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rem = secs - days * 86400;
    LocalDateTime t;
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    // % can give -6 to 6 here; adding 11 keeps the sum positive and shifts day 0 to 4. Day -1
    // gives 10 % 7 = 3, a Wednesday.
    t.weekday = static_cast<Weekday>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    t.year = static_cast<int>(yoe + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    return t;
}

}  // namespace

int64_t Clock::UnixSeconds() {
    if (Injected_().active) return Injected_().now;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime Clock::Now() { return ToLocal(UnixSeconds()); }

LocalDateTime Clock::ToLocal(int64_t unixSeconds) {
    if (Injected_().active) return CivilFromSeconds(unixSeconds + Injected_().offset);
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // A moment the library cannot convert is answered in UTC.
    if (!localtime_r(&t, &tm)) return CivilFromSeconds(unixSeconds);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.weekday = static_cast<Weekday>(tm.tm_wday);
    return out;
}

int64_t Clock::LocalToUnix(const LocalDateTime& l) {
    if (Injected_().active) {
        // The day is added as a plain count, so day 0 is the last day of the month before.
        const int64_t days = DaysFromCivil(l.year, l.month, 1) + (l.day - 1);
        return days * 86400 + int64_t(l.hour) * 3600 + int64_t(l.minute) * 60 + l.second - Injected_().offset;
    }
    std::tm tm{};
    tm.tm_year = l.year - 1900;
    tm.tm_mon = l.month - 1;
    tm.tm_mday = l.day;
    tm.tm_hour = l.hour;
    tm.tm_min = l.minute;
    tm.tm_sec = l.second;
    // Lets the library decide whether daylight saving applies; 0 would read the fields as standard
    // time even in summer.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

void Clock::Inject(int64_t unixSeconds, int utcOffsetSeconds) { Injected_() = {true, unixSeconds, utcOffsetSeconds}; }
void Clock::Advance(int64_t seconds) { Injected_().now += seconds; }
void Clock::Reset() { Injected_() = {}; }
bool Clock::Injected() { return Injected_().active; }

}  // namespace Engine
