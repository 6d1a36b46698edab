#pragma once
// Local date and time of the device, and Unix seconds. Tests inject a fixed moment and a fixed offset
// from UTC (no time-zone database involved) with ScopedClock; otherwise the system clock and the
// process's time zone answer.
#include <cstdint>

namespace Engine {

enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct LocalDateTime {
    int year = 1970;
    int month = 1;                        // 1..12
    int day = 1;                          // 1..31
    int hour = 0;                         // 0..23
    int minute = 0;                       // 0..59
    int second = 0;                       // 0..59 (60 on a leap second from the system)
    Weekday weekday = Weekday::Thursday;  // derived; ignored by LocalToUnix

    bool IsWeekend() const { return weekday == Weekday::Saturday || weekday == Weekday::Sunday; }
};

class Clock {
public:
    static int64_t UnixSeconds();  // now
    static LocalDateTime Now();    // now, local
    static LocalDateTime ToLocal(int64_t unixSeconds);
    // Local date-time to Unix seconds (UTC). Out-of-range fields carry over (minute 61 is the next hour).
    // A local time that a daylight-saving change skips or repeats resolves as the system does.
    static int64_t LocalToUnix(const LocalDateTime& local);

    // Test injection (main thread only): a fixed "now" and a fixed UTC offset in seconds (east positive).
    static void Inject(int64_t unixSeconds, int utcOffsetSeconds);
    static void Advance(int64_t seconds);  // moves an injected clock on
    static void Reset();                   // back to the system clock
    static bool Injected();
};

// Injects a clock for the life of the object.
class ScopedClock {
public:
    ScopedClock(int64_t unixSeconds, int utcOffsetSeconds = 0) { Clock::Inject(unixSeconds, utcOffsetSeconds); }
    ~ScopedClock() { Clock::Reset(); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace Engine
